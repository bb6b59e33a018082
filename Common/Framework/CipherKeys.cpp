#include "CipherKeys.h"

namespace {

QString Setting(const char* name, const char* defaultValue) {
  const QString value = qEnvironmentVariable(name);
  return value.isEmpty() ? QString::fromLatin1(defaultValue) : value;
}

}  // namespace

QString ConfigCipherKey() { return Setting("BREVIK_CONFIG_CIPHER_KEY", "WqtnKR47BASELN"); }

QString GatewayCipherKey() { return Setting("BREVIK_GATEWAY_CIPHER_KEY", "qmvr7316"); }

QString CategoryConfigCipherKey() { return Setting("BREVIK_CATEGORY_CONFIG_KEY", "Kel#FJM8"); }
