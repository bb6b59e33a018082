/*
 * Builds SQL text in two passes: FormatSQL first writes the token's arguments into the format as
 * quoted literals and collects the remaining arguments in order, then Format fills the
 * placeholders left over. Both kinds draw on one running argument index, so arguments must follow
 * the order of the format.
 */
#include "SqlFormat.h"

#include "Platform/Exceptions.h"

#include <vector>

namespace {

// The length of the placeholder "%[-][width][.precision]type" at format[pos].
qsizetype PlaceholderLength(const QString& format, qsizetype pos) {
  qsizetype end = pos + 1;
  const auto skipDigits = [&]() {
    while (end < format.size() && format[end].isDigit()) ++end;
  };
  if (end < format.size() && format[end] == QLatin1Char('-')) ++end;
  skipDigits();
  if (end < format.size() && format[end] == QLatin1Char('.')) {
    ++end;
    skipDigits();
  }
  // Counts the type letter too, but stays within the text when the format breaks off early.
  return std::min(end + 1, format.size()) - pos;
}

}  // namespace

QString QuotedSQLText(const QString& text) {
  QString quoted = text;
  quoted.replace(QLatin1Char('\''), QStringLiteral("''"));
  return QLatin1Char('\'') + quoted + QLatin1Char('\'');
}

// The token's values go into the format as literal text; the rest is left to Format.
QString FormatSQL(const QString& format, TFormatArgs args, const QString& token) {
  QString rewritten;
  rewritten.reserve(format.size());
  std::vector<TFormatArg> rest;
  rest.reserve(args.size());
  std::size_t next = 0;
  qsizetype pos = 0;
  while (pos < format.size()) {
    // An escaped percent takes no argument, and copying both characters keeps "%%q" from being
    // read as a token.
    if (format[pos] == QLatin1Char('%') && pos + 1 < format.size() && format[pos + 1] == QLatin1Char('%')) {
      rewritten += QStringLiteral("%%");
      pos += 2;
    } else if (!token.isEmpty() && QStringView(format).mid(pos).startsWith(token, Qt::CaseInsensitive)) {
      if (next >= args.size()) throw EConvertError(QStringLiteral("No argument for format '%1'").arg(format));
      QString literal = QuotedSQLText(args[next++].ToString());
      // Format will read this text again, so a value 5% is written as '5%%' and comes out as '5%'.
      literal.replace(QLatin1Char('%'), QStringLiteral("%%"));
      rewritten += literal;
      pos += token.size();
    } else if (format[pos] == QLatin1Char('%')) {
      const qsizetype length = PlaceholderLength(format, pos);
      rewritten += QStringView(format).mid(pos, length);
      // A missing argument is not raised here; Format finds the list too short.
      if (next < args.size()) rest.push_back(args[next++]);
      pos += length;
    } else {
      rewritten += format[pos++];
    }
  }
  try {
    return Format(rewritten, rest);
  } catch (const EConvertError& e) {
    // Name the caller's format, not the rewritten one that holds the values.
    const bool missing = e.Message().startsWith(QLatin1String("No argument"));
    throw EConvertError((missing ? QStringLiteral("No argument for format '%1'")
                                 : QStringLiteral("Format '%1' invalid or incompatible with argument"))
                            .arg(format));
  }
}

double StoredAmount(Currency value) {
  const int64_t raw = value.Raw();
  // Raw counts ten-thousandths: 12350 (1.235) gives 12400 / 100 = 124, so 1.24. Division truncates
  // toward zero, so negatives subtract 50 and -12350 gives -1.24.
  const int64_t cents = (raw >= 0 ? raw + 50 : raw - 50) / 100;
  return static_cast<double>(cents) / 100.0;
}
