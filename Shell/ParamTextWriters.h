#pragma once

// The shell's writers of parameter texts (";"-separated key=value pairs):
// one for the exports, one for the home page. They differ on purpose in
// how they rebuild the text; callers rely on each as it is.

#include <QString>

// Every "=" of a value becomes "&eq%", then every ";" "&lim%".
QString EscapeParamValue(const QString& text);
// The exports' writer: a replaced pair rebuilds the text with ";" after
// every pair; a new pair is appended without a closing ";".
QString SetParamText(const QString& params, const QString& key, const QString& value);
// The home page's writer: a pair replaced where it stands, the pairs around it kept.
QString SetParamTextEx(const QString& params, const QString& key, const QString& value);
