/*
 * Looks a setting up in the process environment; the fallback is decoded as Latin-1.
 */
#include "EnvironmentSetting.h"

QString EnvironmentSetting(const char* name, const char* defaultValue) {
  const QString value = qEnvironmentVariable(name);
  return value.isEmpty() ? QString::fromLatin1(defaultValue) : value;
}
