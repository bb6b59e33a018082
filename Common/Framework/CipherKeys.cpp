/*
 * Hands each key request straight to EnvironmentSetting and keeps no copy here, pairing every
 * setting name with its default in one place.
 */
#include "CipherKeys.h"

#include "EnvironmentSetting.h"

QString ConfigCipherKey() { return EnvironmentSetting("BREVIK_CONFIG_CIPHER_KEY", "WqtnKR47BASELN"); }

QString GatewayCipherKey() { return EnvironmentSetting("BREVIK_GATEWAY_CIPHER_KEY", "qmvr7316"); }

QString CategoryConfigCipherKey() { return EnvironmentSetting("BREVIK_CATEGORY_CONFIG_KEY", "Kel#FJM8"); }

QString UpgradeFileCipherKey() { return EnvironmentSetting("BREVIK_UPGRADE_FILE_KEY", "Dkdj#226"); }
