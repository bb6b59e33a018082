#pragma once

#include <QString>

// The key with which the client enciphers its files: the setting
// BREVIK_FILE_CRYPT_KEY, else the key kept in config/FileCrypt.key under the
// data root (readable by its owner only), made from a secure random source
// the first time it is needed. Never logged or shown.
QString HostFileCryptKey();
