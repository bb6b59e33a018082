/*
 * Carries out the small services that the rest of the host shares: parameter texts, ids,
 * comparisons, dates, rounding, and work on files. Dates are read by ParseDateText, and the
 * methods differ in what they do with an unreadable one: an empty text, a default, or an
 * exception. The rounding methods all rest on RoundHalfAwayFromZero. The cipher, zip and save-path
 * methods clear FLastError when they start and fill it when they fail, so a caller must fetch the
 * text before the next such call.
 */
#include "BaseFuncs.h"

#include "DateText.h"
#include "HostConfig.h"
#include "InputLimits.h"
#include "MemDataSet.h"
#include "ParamText.h"
#include "SubAppInfo.h"
#include "ZipArchive.h"

#include "Common/Framework/f_VandleDESCryptFile.h"
#include "Platform/DateTimeText.h"
#include "Platform/Exceptions.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QRegularExpression>
#include <QUuid>

#include <arpa/inet.h>
#include <fcntl.h>
#include <ifaddrs.h>
#include <netinet/in.h>
#include <sys/file.h>
#include <unistd.h>

#include <atomic>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

// NaN is neither below nor above zero and gives 0.
int Sign(double d) { return d < 0 ? -1 : (d > 0 ? 1 : 0); }

// Thousands separators are dropped, so "1,234.5" gives 1234.5. A text that is no number counts as
// 0 and therefore compares equal to "0".
double NumberOf(QString text) {
  text = text.trimmed();
  text.remove(QLatin1Char(','));
  bool ok = false;
  const double value = text.toDouble(&ok);
  return ok ? value : 0;
}

// Splits at any run of CR and LF, so both line-end styles work, and drops blank lines.
QStringList ListLines(const QString& list) {
  QStringList lines;
  for (const QString& line : list.split(QRegularExpression(QStringLiteral("[\r\n]+")), Qt::SkipEmptyParts))
    if (!line.trimmed().isEmpty()) lines << line.trimmed();
  return lines;
}

}  // namespace

// Values clearly off a half take the quick arithmetic way; the others are rounded on their decimal
// digits. With 2.675 at 2 digits the double lies just under the half, but its text
// 2.67500000000000e+00 gives the digits 267 followed by a 5, so the result is 2.68.
double RoundHalfAwayFromZero(double value, int digits) {
  // Infinity and NaN must leave here: their text has no exponent, and the search for 'e' below
  // would return null.
  if (!std::isfinite(value) || value == 0) return value;
  // Money rounded to cents, for every row of a computation: away from a half
  // the scaled value decides as its decimal digits would, and n / 10^d is the
  // double nearest that decimal, as the text form below gives it.
  if (digits >= 0 && digits <= 4 && std::fabs(value) < 1e9) {
    // The condition above keeps digits within 0 to 4, the bounds of this table.
    static constexpr double kScales[] = {1, 10, 100, 1000, 10000};
    const double scale = kScales[digits];
    const double scaled = std::fabs(value) * scale;
    const double whole = std::floor(scaled);
    // For 2.344 at 2 digits the scaled value is 234.4, well away from a half, and 234 / 100 is
    // returned. Within the margin the binary error could decide the direction, so the text form
    // takes over.
    if (std::fabs(scaled - whole - 0.5) > 1e-6) {
      const double rounded = (scaled - whole > 0.5 ? whole + 1 : whole) / scale;
      return value < 0 ? -rounded : rounded;
    }
  }
  // The 15 significant digits of the value and where the decimal point goes.
  char buffer[64];
  // One digit before the point and 14 after it. The loop below collects digits only, so the
  // character used as decimal point does not matter.
  std::snprintf(buffer, sizeof buffer, "%.14e", std::fabs(value));
  QByteArray mantissa;
  for (const char* p = buffer; *p && *p != 'e'; ++p)
    if (*p >= '0' && *p <= '9') mantissa += *p;
  const int exponent = std::atoi(std::strchr(buffer, 'e') + 1);
  // 1234.567 at 2 digits has exponent 3, so 6 digits stay: 123456, and the 7 after them decides.
  // Negative digits round before the point: 1250 at -2 keeps 12, and the 5 makes it 1300.
  const int keep = exponent + 1 + digits;  // significant digits that stay
  // All 15 digits stay, so there is nothing to round.
  if (keep >= mantissa.size()) return value;
  // The value is less than a tenth of the rounding unit, as 4 is at -2 digits, and cannot reach a
  // half.
  if (keep < 0) return 0;
  QByteArray kept = mantissa.left(keep);
  if (mantissa[keep] >= '5') {
    // Carries through trailing nines: 999.5 at 0 digits turns 999 into 000 and then puts a 1 in
    // front, giving 1000. When no digit was kept, i starts at -1 and the 1 stands alone: 60 at -2
    // digits gives 1e2.
    int i = static_cast<int>(kept.size()) - 1;
    while (i >= 0 && kept[i] == '9') kept[i--] = '0';
    if (i >= 0)
      ++kept[i];
    else
      kept.prepend('1');
  }
  // No digit was kept and the first one is below 5, as with 40 at -2 digits.
  if (kept.isEmpty()) return 0;
  const QByteArray text = kept + "e" + QByteArray::number(-digits);
  const double rounded = std::strtod(text.constData(), nullptr);
  return value < 0 ? -rounded : rounded;
}

void TBaseFuncs::SetParamValue(QString& params, const QString& key, const QString& value) {
  WriteParam(params, key, value);
}

QString TBaseFuncs::GetParamValue(const QString& params, const QString& key) { return ReadParam(params, key); }

bool TBaseFuncs::HasParam(const QString& params, const QString& key) {
  bool found = false;
  // Asks for the found flag instead of looking at the value, since an empty value alone does not
  // tell whether the key is there.
  ReadParam(params, key, &found);
  return found;
}

void TBaseFuncs::DeleteParam(QString& params, const QString& key) { RemoveParam(params, key); }

// 32 hexadecimal digits in upper case, without braces or hyphens.
QString TBaseFuncs::NewID() { return QUuid::createUuid().toString(QUuid::Id128).toUpper(); }

// 17 digits of local time down to the millisecond and 3 of a counter, 20 in all. The atomic
// counter keeps calls from several threads apart within one millisecond; it wraps after 999.
QString TBaseFuncs::NewSerialNo() {
  static std::atomic<unsigned> counter{0};
  const unsigned n = counter.fetch_add(1) % 1000;
  return QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMddhhmmsszzz")) +
         QStringLiteral("%1").arg(n, 3, 10, QLatin1Char('0'));
}

QString TBaseFuncs::GetTempFileName(const QString& extension) { return NewHostTempFile(extension); }

IntfPtr<IDataSet> TBaseFuncs::NewDataSet() { return IntfPtr<IDataSet>(new TMemDataSet()); }

int32_t TBaseFuncs::CompareText(const QString& a, const QString& b) {
  const int c = QString::compare(a, b, Qt::CaseInsensitive);
  return c < 0 ? -1 : (c > 0 ? 1 : 0);
}

int32_t TBaseFuncs::CompareNumber(const QString& a, const QString& b) { return Sign(NumberOf(a) - NumberOf(b)); }

// Numbers compare by value and anything else as text without regard to case: "9" comes before
// "10", "007" equals "7", while "A10" comes before "A9". No conversion to an integer takes place,
// so long numbers cannot overflow.
int32_t TBaseFuncs::CompareGH(const QString& a, const QString& b) {
  static const QRegularExpression whole(QStringLiteral("^\\d+$"));
  const QString x = a.trimmed(), y = b.trimmed();
  if (whole.match(x).hasMatch() && whole.match(y).hasMatch()) {
    // Whole numbers of any length: fewer digits (after leading zeros) first.
    QString sx = x, sy = y;
    while (sx.size() > 1 && sx.startsWith(QLatin1Char('0'))) sx.remove(0, 1);
    while (sy.size() > 1 && sy.startsWith(QLatin1Char('0'))) sy.remove(0, 1);
    if (sx.size() != sy.size()) return sx.size() < sy.size() ? -1 : 1;
    // With equal lengths and digits only, the order of the texts is the order of the numbers.
    const int c = QString::compare(sx, sy);
    return c < 0 ? -1 : (c > 0 ? 1 : 0);
  }
  return CompareText(x, y);
}

// The percent sign is cut off, not applied: "5%" equals "5", and "0.05" is less than "5%".
int32_t TBaseFuncs::CompareRate(const QString& a, const QString& b) {
  QString x = a.trimmed(), y = b.trimmed();
  if (x.endsWith(QLatin1Char('%'))) x.chop(1);
  if (y.endsWith(QLatin1Char('%'))) y.chop(1);
  return CompareNumber(x, y);
}

QString TBaseFuncs::FormatDate(const QString& dateText, const QString& pattern) {
  TDateTime value;
  return ParseDateText(dateText, value) ? FormatDateTime(pattern, value) : QString();
}

TDateTime TBaseFuncs::StrToDateDef(const QString& text, TDateTime defaultValue) {
  TDateTime value;
  return ParseDateText(text, value) ? value : defaultValue;
}

TDateTime TBaseFuncs::ConvertToDate(const QString& text) {
  TDateTime value;
  if (!ParseDateText(text, value)) throw EConvertError(QStringLiteral("“%1”不是有效的日期").arg(text));
  return value;
}

// The six-character test keeps out full dates such as 20240315, which would otherwise pass as a
// month.
TDateTime TBaseFuncs::PeriodStart(const QString& month) {
  const QString text = month.trimmed();
  TDateTime first;
  if (text.size() != 6 || !ParseDateText(text, first))
    throw EConvertError(QStringLiteral("“%1”不是有效的月份").arg(month));
  return first;
}

// A bad month throws from PeriodStart. Leap years are covered by DaysInAMonth: 202402 ends on the
// 29th.
TDateTime TBaseFuncs::PeriodEnd(const QString& month) {
  int year = 0, mon = 0, day = 0;
  DecodeDate(PeriodStart(month), year, mon, day);
  return EncodeDate(year, mon, DaysInAMonth(year, mon));
}

// Gives the month before the calendar month: 202403 becomes 202402, and 202401 becomes 202312. A
// bad text gives an empty result here, where PeriodStart would throw.
QString TBaseFuncs::GetCurrentIncomeMonth(const QString& calendarMonth) {
  TDateTime first;
  if (calendarMonth.trimmed().size() != 6 || !ParseDateText(calendarMonth.trimmed(), first)) return {};
  int year = 0, month = 0, day = 0;
  DecodeDate(first, year, month, day);
  if (--month == 0) {
    month = 12;
    --year;
  }
  return QStringLiteral("%1%2").arg(year, 4, 10, QLatin1Char('0')).arg(month, 2, 10, QLatin1Char('0'));
}

double TBaseFuncs::RoundTo(int32_t digits, double value) { return RoundHalfAwayFromZero(value, digits); }

// Writes no trailing zeros: 2.5 at 2 digits gives "2.5", where FormatFloat gives "2.50". Negative
// digits count as 0 here, though RoundTo accepts them.
QString TBaseFuncs::RoundToText(int32_t digits, double value) {
  const double rounded = RoundHalfAwayFromZero(value, std::max(0, digits));
  // No "-0" for a value that rounds to zero.
  if (rounded == 0) return QStringLiteral("0");
  return QString::number(rounded, 'f', QLocale::FloatingPointShortest);
}

QString TBaseFuncs::FormatFloat(int32_t digits, double value) {
  const int decimals = std::max(0, digits);
  // Rounded before it is formatted, since QString::number goes by the exact binary value and would
  // write 2.675 as "2.67" instead of "2.68".
  QString text = QString::number(RoundHalfAwayFromZero(value, decimals), 'f', decimals);
  // No "-0.00" for a value that rounds to zero.
  static const QRegularExpression negativeZero(QStringLiteral("^-0(\\.0*)?$"));
  if (negativeZero.match(text).hasMatch()) text.remove(0, 1);
  return text;
}

// Case and outer blanks do not matter; any other text, the empty one included, is false.
bool TBaseFuncs::TextToBool(const QString& text) {
  const QString t = text.trimmed().toUpper();
  return t == QLatin1String("1") || t == QLatin1String("TRUE") || t == QLatin1String("Y") || t == QStringLiteral("是");
}

// One pass over the source, so the ampersands of the entities it writes are not escaped again.
QString TBaseFuncs::XmlEscape(const QString& text) {
  QString out;
  out.reserve(text.size());
  for (const QChar c : text) {
    switch (c.unicode()) {
      case u'&':
        out += QLatin1String("&amp;");
        break;
      case u'<':
        out += QLatin1String("&lt;");
        break;
      case u'>':
        out += QLatin1String("&gt;");
        break;
      case u'"':
        out += QLatin1String("&quot;");
        break;
      case u'\'':
        out += QLatin1String("&apos;");
        break;
      default:
        out += c;
    }
  }
  return out;
}

bool TBaseFuncs::RunCipher(TFileCipher cipher, const QString& source, const QString& target, int32_t mode,
                           const QString& key, const char* failure) {
  FLastError.clear();
  try {
    // Mode 1 asks the cipher to delete the source; any other mode keeps it.
    if (cipher(source, target, key, mode == 1)) return true;
    FLastError = QString::fromUtf8(failure).arg(source);
  } catch (...) {
    // Exceptions end here: callers see false and find the message in FLastError, as with an
    // ordinary failure.
    FLastError = ExceptionMessage(std::current_exception());
  }
  return false;
}

bool TBaseFuncs::EncryptFile(const QString& source, const QString& target, int32_t mode, const QString& key) {
  return RunCipher(&EncryptFileEx, source, target, mode, key, "加密文件%1失败");
}

bool TBaseFuncs::DecryptFile(const QString& source, const QString& target, int32_t mode, const QString& key) {
  return RunCipher(&DecryptFileEx, source, target, mode, key, "解密文件%1失败");
}

bool TBaseFuncs::CompressFile(const QString& fileList, const QString& zipPath) {
  FLastError.clear();
  const QStringList files = ListLines(fileList);
  // A list of blank lines ends up empty too and is refused before any archive is begun.
  if (files.isEmpty()) {
    FLastError = QStringLiteral("没有要压缩的文件");
    return false;
  }
  return ZipFiles(files, zipPath, FLastError);
}

bool TBaseFuncs::DecompressFile(const QString& zipPath, const QString& targetFolder, QString& fileList) {
  FLastError.clear();
  QStringList written;
  const bool ok = UnzipFiles(zipPath, targetFolder, written, FLastError, ConfiguredUnzipLimits());
  // Filled on failure as well, with whatever UnzipFiles had put into the list by then.
  fileList = written.join(QLatin1String("\r\n"));
  return ok;
}

// Makes the path free for a new file. The name may be changed on return, so the caller must write
// to the name it gets back, not to the one it passed.
bool TBaseFuncs::PrepareFilePath(QString& fileName) {
  FLastError.clear();
  const QFileInfo file(fileName);
  if (!QFileInfo(file.absolutePath()).isDir()) {
    FLastError = QStringLiteral("文件夹%1不存在").arg(file.absolutePath());
    return false;
  }
  if (!file.exists()) return true;
  // The existing file moves aside under a name of its own; when it cannot,
  // the new file takes the first free name "name(n).ext".
  const QString stem = file.absolutePath() + QLatin1Char('/') + file.completeBaseName();
  const QString ext = file.suffix().isEmpty() ? QString() : QLatin1Char('.') + file.suffix();
  // report.xlsx moves to a name such as report_20240315101530123.xlsx in the same folder, so the
  // rename stays within one file system.
  const QString aside =
      stem + QLatin1Char('_') + QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMddhhmmsszzz")) + ext;
  // The lock is asked about first because a rename on this platform succeeds even while another
  // program has the file open.
  if (!IsFileInUse(fileName) && QFile::rename(fileName, aside)) return true;
  for (int n = 1; n < 1000; ++n) {
    const QString candidate = QStringLiteral("%1(%2)%3").arg(stem).arg(n).arg(ext);
    if (!QFileInfo::exists(candidate)) {
      fileName = candidate;
      return true;
    }
  }
  FLastError = QStringLiteral("重命名已存在文件%1失败").arg(fileName);
  return false;
}

bool TBaseFuncs::IsFileInUse(const QString& fileName) {
  const QByteArray path = QFile::encodeName(fileName);
  const int fd = ::open(path.constData(), O_RDONLY | O_CLOEXEC);
  // A file that is missing or cannot be opened counts as not in use.
  if (fd < 0) return false;
  // Another program that holds the file keeps a lock on it, by either kind.
  bool inUse = ::flock(fd, LOCK_EX | LOCK_NB) != 0;
  if (!inUse) ::flock(fd, LOCK_UN);
  struct flock probe {};
  // Asking for a read lock finds only a conflicting write lock. The length left at zero covers the
  // file to its end.
  probe.l_type = F_RDLCK;
  probe.l_whence = SEEK_SET;
  if (!inUse && ::fcntl(fd, F_GETLK, &probe) == 0 && probe.l_type != F_UNLCK) inUse = true;
  ::close(fd);
  return inUse;
}

bool TBaseFuncs::CanWriteFile(const QString& fileName) {
  const QFileInfo file(fileName);
  const QFileInfo folder(file.absolutePath());
  // The folder must be writable even when the file exists already.
  if (!folder.isDir() || !folder.isWritable()) return false;
  if (!file.exists()) return true;
  // Whether another program holds the file is IsFileInUse's to say, so that
  // the caller can tell the user why.
  return file.isFile() && file.isWritable();
}

// Checks the folder and the name first and changes nothing until PrepareFilePath, which may move
// an existing file aside or give fileName another name.
bool TBaseFuncs::ConfirmSaveFile(QString& fileName) {
  FLastError.clear();
  const QFileInfo folder(QFileInfo(fileName).absolutePath());
  if (fileName.trimmed().isEmpty() || !folder.isDir()) {
    FLastError = QStringLiteral("文件夹%1不存在").arg(folder.absoluteFilePath());
    return false;
  }
  if (!folder.isWritable()) {
    FLastError = QStringLiteral("文件夹%1不能写入").arg(folder.absoluteFilePath());
    return false;
  }
  // Must come before PrepareFilePath, which takes anything that exists for the old file and would
  // rename the folder.
  if (QFileInfo(fileName).isDir()) {
    FLastError = QStringLiteral("%1是文件夹").arg(fileName);
    return false;
  }
  return PrepareFilePath(fileName);
}

QString TBaseFuncs::ReadIniValue(const QString& fileName, const QString& section, const QString& key,
                                 const QString& defaultValue) {
  return ReadIniText(fileName, section, key, defaultValue);
}

void TBaseFuncs::WriteIniValue(const QString& fileName, const QString& section, const QString& key,
                               const QString& value) {
  WriteIniText(fileName, section, key, value);
}

// Eleven digits beginning with 13 to 19, with outer blanks ignored.
bool TBaseFuncs::IsMobileNumber(const QString& text) {
  static const QRegularExpression mobile(QStringLiteral("^1[3-9]\\d{9}$"));
  return mobile.match(text.trimmed()).hasMatch();
}

// Unlike its neighbours it does not trim, so an outer blank makes the text fail. The empty text
// fails too.
bool TBaseFuncs::IsAlphaNumeric(const QString& text) {
  static const QRegularExpression alnum(QStringLiteral("^[0-9A-Za-z]+$"));
  return alnum.match(text).hasMatch();
}

bool TBaseFuncs::IsDepartmentCode(const QString& text) {
  static const QRegularExpression code(QStringLiteral("^\\d{1,3}$"));
  return code.match(text.trimmed()).hasMatch();
}

QString TBaseFuncs::GetIPAddress() {
  QStringList addresses;
  ifaddrs* list = nullptr;
  if (::getifaddrs(&list) == 0) {
    for (const ifaddrs* a = list; a; a = a->ifa_next) {
      // An interface may have no address at all, so the pointer is tested before the family is
      // read.
      if (!a->ifa_addr || a->ifa_addr->sa_family != AF_INET) continue;
      char text[INET_ADDRSTRLEN] = {};
      const auto* in = reinterpret_cast<const sockaddr_in*>(a->ifa_addr);
      if (::inet_ntop(AF_INET, &in->sin_addr, text, sizeof text) && std::strncmp(text, "127.", 4) != 0)
        addresses << QString::fromLatin1(text);
    }
    ::freeifaddrs(list);
  }
  // Several addresses are joined with commas. The loopback address is returned only when no other
  // was found or the system call failed.
  return addresses.isEmpty() ? QStringLiteral("127.0.0.1") : addresses.join(QLatin1Char(','));
}
