#pragma once

// Parameter texts: pairs "KEY=value;", in which a value writes "=" as "&eq%"
// and ";" as "&lim%". Keys are compared without regard to case.

#include <QString>

QString EscapeParamValue(const QString& value);
QString UnescapeParamValue(const QString& value);

// The key's value with the escapes undone; empty when absent.
QString ReadParam(const QString& params, const QString& key, bool* found = nullptr);
// Replaces the key's value in place, or appends the pair.
void WriteParam(QString& params, const QString& key, const QString& value);
void RemoveParam(QString& params, const QString& key);
