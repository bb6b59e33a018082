/*
 * Both public formatters reduce their value to a sign and a callback that returns the magnitude as
 * text with a requested number of decimals, and Layout does the rest for either. It picks the
 * section by the sign, lets Analyse count the placeholders, and only then calls back, because the
 * decimals to round to are not known earlier. From there on the number is text and no arithmetic
 * touches it again, so double and money share one layout.
 */
#include "FormatFloat.h"

#include "FloatText.h"

#include <QStringList>

#include <algorithm>
#include <cmath>
#include <functional>

// A pattern is cut into its sections, the section for the value chosen, its
// digit placeholders counted, and the digits of the rounded value laid out
// between the section's leading and trailing text.

namespace {

bool IsPlaceholder(QChar c) { return c == u'0' || c == u'#' || c == u'.' || c == u','; }

// The sections of a pattern, split at ";" outside quotes.
QStringList Sections(const QString& format) {
  // Starting with one empty section means that even an empty pattern has a section 0 for Layout to
  // fall back to.
  QStringList sections{QString()};
  QChar quote;
  for (const QChar c : format) {
    if (!quote.isNull()) {
      if (c == quote) quote = QChar();
    } else if (c == u'\'' || c == u'"') {
      quote = c;
    } else if (c == u';') {
      sections.append(QString());
      continue;
    }
    // Quotes are copied along with the text, since Analyse needs them again to tell literals from
    // placeholders: "0;'a;b'" splits into "0" and "'a;b'".
    sections.last().append(c);
  }
  return sections;
}

// What a section asks of the digits, and the text around them.
struct TSection {
  QString Before;
  QString After;
  bool HasDigits = false;
  // The least number of integer digits. A "#" before the point is not counted, as it asks for no
  // digit.
  int IntegerZeros = 0;
  // These decimals are kept even when zero; DecimalHashes come on top and are trimmed when they
  // end in zeros.
  int DecimalZeros = 0;
  int DecimalHashes = 0;
  bool Thousands = false;
};

TSection Analyse(const QString& section) {
  TSection s;
  bool inDecimals = false;
  bool afterDigits = false;
  QChar quote;
  for (const QChar c : section) {
    QString* text = s.HasDigits ? &s.After : &s.Before;
    if (!quote.isNull()) {
      if (c == quote)
        quote = QChar();
      else
        text->append(c);
      continue;
    }
    if (c == u'\'' || c == u'"') {
      quote = c;
      continue;
    }
    if (IsPlaceholder(c) && !afterDigits) {
      s.HasDigits = true;
      if (c == u'.') {
        inDecimals = true;
      } else if (c == u',') {
        if (!inDecimals) s.Thousands = true;
      } else if (inDecimals) {
        (c == u'0' ? s.DecimalZeros : s.DecimalHashes)++;
      } else if (c == u'0') {
        s.IntegerZeros++;
      }
      continue;
    }
    // Text after the digits closes them: later placeholders are text too.
    if (s.HasDigits) afterDigits = true;
    (s.HasDigits ? s.After : s.Before).append(c);
  }
  return s;
}

QString Group(const QString& digits, QChar separator) {
  QString out;
  const qsizetype n = digits.size();
  for (qsizetype i = 0; i < n; ++i) {
    // A separator goes in where the digits left are a multiple of three: with 1234567 at i = 1 (6
    // left) and i = 4 (3 left), giving 1,234,567. The test i > 0 keeps 123 from starting with one.
    if (i > 0 && (n - i) % 3 == 0) out.append(separator);
    out.append(digits[i]);
  }
  return out;
}

// fixed(decimals) is the absolute value with exactly that many decimals.
QString Layout(const QString& format, int sign, const std::function<QString(int)>& fixed,
               const TFormatSettings& settings) {
  const QStringList sections = Sections(format);
  auto usable = [&](int i) { return i < sections.size() && !sections[i].isEmpty(); };
  int index = 0;
  bool writeSign = false;
  // A negative section of its own brings its own sign text, so "-" is added only when the first
  // section stands in.
  if (sign < 0) {
    if (usable(1))
      index = 1;
    else
      writeSign = true;
  } else if (sign == 0 && usable(2)) {
    index = 2;
  }
  const TSection s = Analyse(sections.value(index));
  // A section without placeholders is plain text: the number is never asked for and no sign is
  // written.
  if (!s.HasDigits) return s.Before;

  const QString digits = fixed(s.DecimalZeros + s.DecimalHashes);
  const qsizetype point = digits.indexOf(u'.');
  QString whole = point < 0 ? digits : digits.left(point);
  // Zeros beyond the required decimals are then cut: 3 under "0.0#" arrives as "3.00" and keeps
  // "0", one digit for DecimalZeros = 1.
  QString decimals = point < 0 ? QString() : digits.mid(point + 1);
  while (decimals.size() > s.DecimalZeros && decimals.endsWith(u'0')) decimals.chop(1);
  const auto nonZero = [](const QString& t) {
    return std::any_of(t.begin(), t.end(), [](QChar c) { return c >= u'1' && c <= u'9'; });
  };
  // Judged on the rounded digits, so -0.001 under "0.00" gives "0.00" without a sign. The section
  // was already chosen by the unrounded value.
  const bool zero = !nonZero(whole) && !nonZero(decimals);
  // Without a "0" before the point a lone zero is dropped, so 0.5 under "#.0" becomes ".5".
  if (whole == QStringLiteral("0") && s.IntegerZeros == 0) whole.clear();
  while (whole.size() < s.IntegerZeros) whole.prepend(u'0');
  // Grouping follows the padding so that added zeros are grouped too: 12 under "0,000" becomes
  // "0012" and then "0,012".
  if (s.Thousands) whole = Group(whole, settings.ThousandSeparator);

  QString out = s.Before;
  // The sign goes before the leading text, not next to the digits: -3 under "'MIN='0" gives
  // "-MIN=3".
  if (writeSign && !zero) out.prepend(u'-');
  out += whole;
  // The separator depends on decimals being left, so 5 under "0.##" is "5" with no trailing point.
  if (!decimals.isEmpty()) out += settings.DecimalSeparator + decimals;
  return out + s.After;
}

}  // namespace

QString FormatFloat(const QString& format, double value, const TFormatSettings& settings) {
  // NaN and the infinities have no digits to lay out, so they bypass the pattern.
  if (std::isnan(value) || std::isinf(value)) return FormatFloatFixed(value, 0);
  const int sign = value < 0 ? -1 : (value > 0 ? 1 : 0);
  return Layout(
      format, sign, [&](int decimals) { return FormatFloatFixed(std::fabs(value), decimals); }, settings);
}

QString FormatCurr(const QString& format, Currency value, const TFormatSettings& settings) {
  const int sign = value < Currency() ? -1 : (value > Currency() ? 1 : 0);
  const Currency magnitude = sign < 0 ? -value : value;
  // Money has four decimals: more asked for are zeros.
  return Layout(
      format, sign,
      [&](int decimals) {
        QString text = magnitude.ToFixed(std::min(decimals, 4));
        if (decimals > 4) text += QString(decimals - 4, u'0');
        return text;
      },
      settings);
}

QString CurrencyFormatPattern(const TFormatSettings& settings) {
  QString symbol = settings.CurrencyString;
  // Unquoted, a "." in a leading symbol would start the decimals early: "kr.,0.00" would count
  // three decimal zeros and no grouping.
  if (symbol.contains(u',') || symbol.contains(u'.')) symbol = u'"' + symbol + u'"';
  const QString number = settings.CurrencyDecimals > 0
                             ? QStringLiteral(",0.") + QString(settings.CurrencyDecimals, u'0')
                             : QStringLiteral(",0");
  switch (settings.CurrencyFormat) {
    case 1:
      return number + symbol;
    case 2:
      return symbol + u' ' + number;
    case 3:
      return number + u' ' + symbol;
    default:
      return symbol + number;
  }
}
