/*
 * Checks a tax item's amounts and treaty rate. Breaches go through Fail, which records them under
 * the run's row identifier; passing checks leave the result alone, so an earlier failure stands.
 */
#include "TaxItemChecks.h"

#include "Platform/Format.h"

ISDXMCodeDict& TVerifyRun::Items() {
  if (!FItems) FItems = SDXMDict();
  return *FItems;
}

void TVerifyRun::Fail(const char* propName, const QString& message, bool isHint) {
  FItem.AddErrorInfo(QString::fromLatin1(propName), message, FRowId, isHint ? 1 : 0);
  FResult = -1;
}

void TVerifyRun::NotNegative(const char* propName, Currency value, const QString& caption) {
  if (value < 0) Fail(propName, Format(QStringLiteral("项目[%s]不能小于零！"), {caption}));
}

void TVerifyRun::WithinRange(const char* propName, Currency value, const QString& caption) {
  if (value > MaxAmount()) Fail(propName, OutOfRangeText(caption));
}

QString TVerifyRun::OutOfRangeText(const QString& caption) {
  return Format(QStringLiteral("项目[%s]数据超过了最大范围，请检查！"), {caption});
}

// Equality passes: with income 1000 and expense 200, 800 is accepted and 801 fails.
void TVerifyRun::TaxFreeWithinIncome(Currency income, Currency expense, Currency taxFree) {
  if (taxFree > income - expense) Fail("MSSD", QStringLiteral("免税收入不能大于（收入-费用），请检查。"));
}

void TVerifyRun::ValidTreatyRate(Currency treatyRate) {
  QString list = QStringLiteral("XDSL");
  int32_t defaultIndex = 0;
  if (FItem.GetSLList(list, defaultIndex) != 0) {
    Fail("XDSL", QStringLiteral("加载协定税率列表异常。"));
    return;
  }
  // With no rates offered, any treaty rate passes.
  if (list.isEmpty()) return;
  // Items hold "不享受" as -1, so the swap lets that choice match numerically.
  list.replace(QStringLiteral("不享受"), QStringLiteral("-1"));
  for (const QString& line : list.split(LineBreaks())) {
    Currency rate;
    if (!Currency::TryParse(line.trimmed(), rate)) rate = 0;
    if (rate == treatyRate) return;
  }
  Fail("XDSL", Format(QStringLiteral("【%s】不是有效的协定税率。"), {treatyRate.ToString()}));
}

const QRegularExpression& LineBreaks() {
  // CR LF must come before the single characters, or one such break would split twice and yield an
  // empty line.
  static const QRegularExpression breaks(QStringLiteral("\\r\\n|\\n|\\r"));
  return breaks;
}
