#pragma once

// Settings given in the environment, each with a built-in default.

#include <QString>

// The environment variable's value, or the default when it is unset or empty.
QString EnvironmentSetting(const char* name, const char* defaultValue);
