/*
 * Checks a number in stages (length, characters, birth date, check character) and stops at the
 * first failure with its reason. The result is written only after every stage has passed, so a
 * failed call leaves it unchanged.
 */
#include "IdentityNumber.h"

namespace {

constexpr int kWeights[17] = {7, 9, 10, 5, 8, 4, 2, 1, 6, 3, 7, 9, 10, 5, 8, 4, 2};
// Indexed by the weighted sum modulo 11: remainder 0 gives '1', remainder 2 gives 'X'.
constexpr char kCheckChars[] = "10X98765432";

bool AllDigits(QStringView text) {
  for (const QChar c : text)
    if (c < u'0' || c > u'9') return false;
  return true;
}

}  // namespace

QChar ResidentIdCheckChar(const QString& number) {
  if (number.size() < 17 || !AllDigits(QStringView(number).left(17))) return QLatin1Char('0');
  int sum = 0;
  for (int i = 0; i < 17; ++i) sum += (number[i].unicode() - u'0') * kWeights[i];
  return QLatin1Char(kCheckChars[sum % 11]);
}

bool ParseResidentIdNumber(const QString& number, TResidentIdNumber& result, QString& reason) {
  if (number.size() != 18) {
    reason = QStringLiteral("居民身份证号码应为18位。");
    return false;
  }
  const QChar last = number[17].toUpper();
  if (!AllDigits(QStringView(number).left(17)) || !(AllDigits(QStringView(&last, 1)) || last == u'X')) {
    reason = QStringLiteral("居民身份证号码前17位应为数字，最后一位应为数字或X。");
    return false;
  }
  // Characters 7 to 14 hold the date as yyyyMMdd; they are known to be digits by now.
  const int year = number.mid(6, 4).toInt();
  const int month = number.mid(10, 2).toInt();
  const int day = number.mid(12, 2).toInt();
  TDateTime birth;
  if (year < 1900 || !TryEncodeDate(year, month, day, birth) || static_cast<double>(birth) > Date()) {
    reason = QStringLiteral("居民身份证号码中的出生日期不正确。");
    return false;
  }
  if (last != ResidentIdCheckChar(number)) {
    reason = QStringLiteral("居民身份证号码校验位不正确，请检查。");
    return false;
  }
  result.Birth = birth;
  // An odd seventeenth digit means male: 3 gives 1, 4 gives 2.
  result.Sex = (number[16].unicode() - u'0') % 2 == 1 ? 1 : 2;
  return true;
}
