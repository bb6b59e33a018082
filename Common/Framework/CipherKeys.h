#pragma once

// The keys of the client's enciphered files. Each is a setting, read from the
// environment, whose default is the key that shipped files and peers use.
// Neither is ever logged or shown.

#include <QString>

// BREVIK_CONFIG_CIPHER_KEY: the configuration key of the enciphered database
// connection files.
QString ConfigCipherKey();
// BREVIK_GATEWAY_CIPHER_KEY: the key of the request gateway's enciphered
// request and answer fields and of its configuration file.
QString GatewayCipherKey();
// BREVIK_CATEGORY_CONFIG_KEY: the key of the shipped report-category
// configuration, with which the build enciphers it.
QString CategoryConfigCipherKey();
// BREVIK_UPGRADE_FILE_KEY: the key of the shipped database upgrade file,
// with which the build enciphers it.
QString UpgradeFileCipherKey();
