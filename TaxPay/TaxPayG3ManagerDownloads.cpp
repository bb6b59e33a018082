// What the tax office holds for a payment: the agent's tripartite agreements
// ("6042"), stored in place of the earlier ones, and the owed tax of the
// accepted, unpaid declarations of a month range ("6043"), as payment batches
// with their levy items. A list is empty after any failure, so that nothing
// half downloaded can be paid.

#include "TaxPayErrors.h"
#include "TaxPayFrame.h"
#include "TaxPayG3Manager.h"
#include "TaxPayTables.h"

#include "Common/Framework/DateParsing.h"
#include "Common/Framework/GlobalVarsGetters.h"
#include "Common/Framework/HostServiceIntfs.h"
#include "Common/Framework/ServiceAccessors.h"
#include "Common/Framework/SqlFormat.h"
#include "Common/Framework/TraceHelpers.h"
#include "Platform/Conversions.h"
#include "Platform/XmlDocument.h"

#include <QFileInfo>
#include <QStringList>

#include <cmath>
#include <map>

using namespace TaxPayFrame;
using namespace TaxPayTables;

namespace {

const QString kCodeAgreements = QStringLiteral("6042");
const QString kCodeOwedTax = QStringLiteral("6043");

// The elements of an agreement in the "6042" answer, with the field each fills.
struct TAgreementElement {
  const char* Name;
  // A pointer to the setter lets DoSaveXY fill an agreement in one loop over the table; a further
  // text element needs a row here and no new code there.
  void (ITaxPayG3XYItem::*Set)(const QString&);
};
// clang-format off
const TAgreementElement kAgreementElements[] = {
    {"sfxydjuuid", &ITaxPayG3XYItem::SetSFXYDJUUID}, {"djxh", &ITaxPayG3XYItem::SetDJXH},
    {"skssswjgDm", &ITaxPayG3XYItem::SetSKSSSWJGDM}, {"sfxyh", &ITaxPayG3XYItem::SetSFXYH},
    {"yhhbDm", &ITaxPayG3XYItem::SetYHHBDM},         {"yhhbMc", &ITaxPayG3XYItem::SetYHHBMC},
    {"yhyywdDm", &ITaxPayG3XYItem::SetYHYYWDDM},     {"xzqhszDm", &ITaxPayG3XYItem::SetXZQHSZDM},
    {"qsyhhh", &ITaxPayG3XYItem::SetQSYHHH},         {"khyhhh", &ITaxPayG3XYItem::SetKHYHHH},
    {"jkzh", &ITaxPayG3XYItem::SetJKZH},             {"jkzhmc", &ITaxPayG3XYItem::SetJKZHMC},
    {"sfxyztDm", &ITaxPayG3XYItem::SetSFXYZTDM},     {"sfxyyzxx", &ITaxPayG3XYItem::SetSFXYYZXX},
    {"sfxyyztgRq", &ITaxPayG3XYItem::SetSFXYYZTGRQ}, {"pkbz", &ITaxPayG3XYItem::SetPKBZ},
    {"sjtbSj", &ITaxPayG3XYItem::SetSJTBSJ},         {"skssswjgMc", &ITaxPayG3XYItem::SetSKSSSWJGMC},
};
// The text elements of an owed-tax line in the "6043" answer.
struct TLineText {
  const char* Name;
  void (ITaxPayG3ZSPMItem::*Set)(const QString&);
};
// Only elements copied as plain text belong here. The line number, the amounts and the rate need
// parsing and are set one by one in DoSaveMX.
const TLineText kLineTexts[] = {
    {"yzpzxh", &ITaxPayG3ZSPMItem::SetYZPZXH},         {"zsswjgDm", &ITaxPayG3ZSPMItem::SetZSSWJGDM},
    {"zsxmDm", &ITaxPayG3ZSPMItem::SetZSXMDM},         {"zsxmMc", &ITaxPayG3ZSPMItem::SetZSXMMC},
    {"zspmDm", &ITaxPayG3ZSPMItem::SetZSPMDM},         {"zspmMc", &ITaxPayG3ZSPMItem::SetZSPMMC},
    {"skssswjgDm", &ITaxPayG3ZSPMItem::SetSKSSSWJGDM}, {"skssswjgMc", &ITaxPayG3ZSPMItem::SetSKSSSWJGMC},
};
struct TLineDate {
  const char* Name;
  // Dates have a table of their own because their setters take a TDateTime, which the text
  // setters' pointer type cannot hold.
  void (ITaxPayG3ZSPMItem::*Set)(TDateTime);
};
const TLineDate kLineDates[] = {
    {"skssqq", &ITaxPayG3ZSPMItem::SetSKSSQ_Q}, {"skssqz", &ITaxPayG3ZSPMItem::SetSKSSQ_Z},
    {"jkqx", &ITaxPayG3ZSPMItem::SetJKQX},
};
// clang-format on

// The document's element that holds the rows, when it has at least one row of the name.
TXmlNode RowsOf(const TXmlDocument& document, const char* grid, const char* row) {
  // Names are matched with their case and directly below the root element. A missing grid and a
  // grid without rows both give a null node, so callers need a single test.
  const TXmlNode rows = document.DocumentElement().ChildNode(QLatin1String(grid), Qt::CaseSensitive);
  if (rows.IsNull() || rows.ChildNode(QLatin1String(row), Qt::CaseSensitive).IsNull()) return {};
  return rows;
}

bool Qualifies(IKel_DeclareInfo& info, const QString& from, const QString& to) {
  const int32_t kkfkbz = info.GetKKFKBZ();
  const QString month = info.GetSDYF();
  // A waiting or paid declaration does not qualify, which keeps its tax from being fetched for a
  // second payment. The month bounds are inclusive and compared as text.
  return info.GetSBFKBZ() == SBFKBZ_Accepted && (kkfkbz == KKFKBZ_NotDeducted || kkfkbz == KKFKBZ_Failed) &&
         month >= from && month <= to;
}

}  // namespace

// --- agreements

int32_t TTaxPayG3Manager::DownLoadXY(IntfPtr<ITaxPayG3XYItems>& items, IProgressView* progress) {
  const TLogScope scope(StepName("DownLoadXY"));
  FErrorInfo->Clear();
  if (!items) items = NewXYItems();
  TProgress bar(progress, QStringLiteral("正在获取三方协议信息"));
  const int32_t result = Guarded(scope, FErrorInfo.get(), -1, [&] {
    bar.Move(0);
    items->Clear();
    QString answer;
    // The download runs before the transaction is opened, so the database is not held while the
    // network is waited for.
    if (const int32_t downloaded = DoDownLoadXY(answer); downloaded != 0) return downloaded;
    bar.Move(50, QStringLiteral("正在保存三方协议信息"));
    TTransaction transaction;
    const int32_t saved = DoSaveXY(answer, *items);
    // End is called in either case and is told whether saving succeeded. If saving worked but the
    // end of the transaction did not, saved is 0 and the result must still be a failure, hence -1.
    if (!transaction.End(saved == 0, *FErrorInfo) || saved != 0) return saved != 0 ? saved : -1;
    GlobalVars()->WriteOperLog(QStringLiteral("下载三方协议成功。"));
    bar.Move(100, QStringLiteral("成功获取三方协议信息"));
    return 0;
  });
  // Placed outside the guarded part, so it also empties the list when an exception ended the work
  // halfway.
  if (result != 0) items->Clear();
  return result;
}

int32_t TTaxPayG3Manager::DoDownLoadXY(QString& answerPath) {
  const TLogScope scope(StepName("DoDownLoadXY"));
  return Guarded(scope, FErrorInfo.get(), -1, [&] {
    const IntfPtr<INetRequest> request = GetNetManager()->NewRequest(kCodeAgreements);
    const bool c4 = GetPlatform()->GetPlatformType() == QLatin1String("C4");
    // Only the parameter's letter depends on the platform: Y on "C4", N on any other.
    request->GetHead()->SetParams(QStringLiteral("sfcztf=%1;").arg(c4 ? QLatin1Char('Y') : QLatin1Char('N')));
    const int32_t sent = Send(*request, *FErrorInfo);
    // Only results without a usable answer end here. Another result that is not 0 goes on, because
    // the office may have answered with a refusal that explains itself.
    if (IsSendFailure(sent)) return -1;
    const TAnswer answer = ReadAnswer(*request);
    answerPath = answer.BusinessFile;
    // A complete answer is accepted even when the send result was not 0; the messages below are
    // for answers that lack something.
    if (answer.Complete()) return 0;
    // An office that refused says why.
    if (sent != 0) FErrorInfo->AddErrors(GetNetManager()->GetErrorInfo().get());
    FErrorInfo->Add(TaxPayErrors::kNoAgreement, QString::fromUtf16(TaxPayErrors::kNoAgreementText));
    return -1;
  });
}

int32_t TTaxPayG3Manager::DoSaveXY(const QString& answerPath, ITaxPayG3XYItems& items) {
  const TLogScope scope(StepName("DoSaveXY"));
  return Guarded(scope, FErrorInfo.get(), -1, [&] {
    if (answerPath.isEmpty() || !QFileInfo::exists(answerPath)) {
      FErrorInfo->Add(TaxPayErrors::kAgreementFileMissing, QString::fromUtf16(TaxPayErrors::kAgreementFileMissingText));
      return -1;
    }
    TXmlDocument document;
    document.LoadFromFile(answerPath);
    const TXmlNode rows = RowsOf(document, "sfxyxxGrid", "sfxyxxGridlb");
    if (rows.IsNull()) {
      FErrorInfo->Add(TaxPayErrors::kAgreementFileInvalid, QString::fromUtf16(TaxPayErrors::kAgreementFileInvalidText));
      return -1;
    }
    items.Clear();
    // Taken once before the loop, so all agreements of one download carry the same update time.
    const TDateTime now = Now();
    for (int i = 0; i < rows.ChildCount(); ++i) {
      const TXmlNode row = rows.Child(i);
      const IntfPtr<ITaxPayG3XYItem> item = items.Add();
      for (const TAgreementElement& element : kAgreementElements)
        (item.get()->*element.Set)(ChildText(row, element.Name));
      item->SetGXSJ(now);
    }
    // One agreement per number: the latest verified; of equal dates, the later in the answer.
    std::map<QString, int> kept;
    // The map holds, for each agreement number, the index of the row to keep. If rows 0 and 2
    // share a number and row 2 was verified later, the entry moves from 0 to 2. Rows without a
    // number count as one agreement.
    for (int i = 0; i < items.GetCount(); ++i) {
      const QString number = items.GetItem(i)->GetSFXYH();
      const auto it = kept.find(number);
      if (it == kept.end()) {
        kept.emplace(number, i);
        continue;
      }
      const auto verified = [&](int index) {
        // A verification date that is missing or unreadable counts as the earliest possible one,
        // so such a row loses to a dated one.
        return StrToDateDefEx(items.GetItem(index)->GetSFXYYZTGRQ(), MinDateTime);
      };
      if (verified(i) >= verified(it->second)) it->second = i;
    }
    // Runs from the end because a deletion shifts the rows behind it. The indexes in the map that
    // are still to be compared lie before the gap and stay right; a forward loop would compare
    // shifted rows with old indexes.
    for (int i = items.GetCount() - 1; i >= 0; --i)
      if (kept.at(items.GetItem(i)->GetSFXYH()) != i) items.Delete(i);
    return UpdateSFXY(items) == 0 ? 0 : -1;
  });
}

// --- owed tax

IntfPtr<IKel_DeclareInfos> TTaxPayG3Manager::QualifyingDeclarations(ITaxPayG3PCQueryCondition& condition,
                                                                    bool& loaded) {
  IntfPtr<IKel_DeclareInfos> infos;
  // "loaded" tells a failed load from a load without matches, as both return an empty list.
  // Callers test it before they conclude that nothing qualifies.
  loaded = LoadDeclareInfos(infos) == 0;
  const IntfPtr<IKel_DeclareInfos> qualifying(new TKel_DeclareInfos());
  for (int i = 0; loaded && i < infos->GetCount(); ++i)
    if (const IntfPtr<IKel_DeclareInfo> info = InfoAt(*infos, i);
        Qualifies(*info, condition.GetSDYF_Q(), condition.GetSDYF_Z()))
      qualifying->Add(info.get());
  return qualifying;
}

void TTaxPayG3Manager::AddMonthMessage(ITaxPayG3PCQueryCondition& condition) {
  const QString from = MonthCaption(condition.GetSDYF_Q());
  const QString to = MonthCaption(condition.GetSDYF_Z());
  // The captions are compared, not the raw values, so the range text appears only when the two
  // months would read differently.
  if (from != to)
    FErrorInfo->AddFmt(TaxPayErrors::kOwedTaxRange, QString::fromUtf16(TaxPayErrors::kOwedTaxRangeFormat), {from, to});
  else
    FErrorInfo->AddFmt(TaxPayErrors::kOwedTaxMonth, QString::fromUtf16(TaxPayErrors::kOwedTaxMonthFormat), {from});
}

int32_t TTaxPayG3Manager::DownLoadMX(IntfPtr<ITaxPayG3PCItems>& items, ITaxPayG3PCQueryCondition* condition,
                                     IProgressView* progress) {
  const TLogScope scope(StepName("DownLoadMX"));
  FErrorInfo->Clear();
  if (!items) items = NewPCItems();
  items->Clear();
  TProgress bar(progress, QStringLiteral("正在获取欠税明细信息"));
  const int32_t result = Guarded(scope, FErrorInfo.get(), -1, [&] {
    bar.Move(0);
    // Without a condition a new one is used, so the steps below can take a reference and need no
    // null test.
    const IntfPtr<ITaxPayG3PCQueryCondition> query = condition ? condition : NewPCQueryCondition();
    QString answer;
    const int32_t downloaded = DoDownLoadMX(*query, answer);
    // DoDownLoadMX returns 0 with an answer, 1 when no declaration qualified, 2 when the channel
    // gave nrUnexpected and -1 on other failures. Of the three that are not 0, only 2 can still
    // lead to a list.
    if (downloaded == -1 || downloaded == 1) return -1;
    if (downloaded == 2) {
      // The office is busy: what is stored for the bank is shown, with the channel's messages.
      LoadYHDObjects(*query, *items);
      // Stored batches turn the failed request into a success. With none found the call fails, and
      // the channel's messages explain why.
      return items->GetCount() > 0 ? 0 : -1;
    }
    bar.Move(50, QStringLiteral("正在保存欠税明细信息"));
    TTransaction transaction;
    const int32_t saved = DoSaveMX(*query, answer, *items);
    if (!transaction.End(saved == 0, *FErrorInfo) || saved != 0) return -1;
    // Runs after the transaction has ended. It returns no result, so trouble in reading the stored
    // batches adds messages but does not undo the successful download.
    LoadYHDObjects(*query, *items);
    GlobalVars()->WriteOperLog(QStringLiteral("获取欠税信息成功。"));
    bar.Move(100, QStringLiteral("成功保存欠税明细信息"));
    return 0;
  });
  // Makes sure that a failure does not reach the caller with an empty error list, for example when
  // a step returned without adding a message.
  if (result != 0 && FErrorInfo->GetCount() == 0)
    FErrorInfo->Add(kMessageErrorCode, QStringLiteral("获取欠税信息失败。"));
  if (result != 0) items->Clear();
  return result;
}

int32_t TTaxPayG3Manager::DoDownLoadMX(ITaxPayG3PCQueryCondition& condition, QString& answerPath) {
  const TLogScope scope(StepName("DoDownLoadMX"));
  return Guarded(scope, FErrorInfo.get(), -1, [&] {
    bool loaded = false;
    const IntfPtr<IKel_DeclareInfos> qualifying = QualifyingDeclarations(condition, loaded);
    if (!loaded) return -1;
    if (qualifying->GetCount() == 0) {
      // Nothing is sent: no network failure happened.
      FErrorInfo->Add(TaxPayErrors::kNoRecord, FormatPeriodText(condition.GetSDYF_Q(), condition.GetSDYF_Z()) +
                                                   QStringLiteral("没有申报成功且未缴款的申报，无需查询欠税。"));
      return 1;
    }
    QStringList numbers;
    // The declarations' identifiers go into the request head as one comma-separated text, so a
    // single request covers all of them.
    for (int i = 0; i < qualifying->GetCount(); ++i) numbers << InfoAt(*qualifying, i)->GetWYSBH();
    const IntfPtr<INetRequest> request = GetNetManager()->NewRequest(kCodeOwedTax);
    request->GetHead()->SetWYSBH(numbers.join(u','));
    TraceMsg(QStringLiteral("WYSBH:") + numbers.join(u','));
    const int32_t sent = Send(*request, *FErrorInfo);
    // Tested ahead of the general failure check so that this result reaches DownLoadMX as 2 and
    // the stored batches can be shown; the month message is not added for it.
    if (sent == nrUnexpected) return 2;
    if (IsSendFailure(sent)) {
      // The network failure the month message speaks of.
      AddMonthMessage(condition);
      return -1;
    }
    const TAnswer answer = ReadAnswer(*request);
    answerPath = answer.BusinessFile;
    if (answer.Complete()) return 0;
    // The channel's own messages come first and the month message after them, so the office's
    // reason is read before the general text.
    if (sent != 0) FErrorInfo->AddErrors(GetNetManager()->GetErrorInfo().get());
    AddMonthMessage(condition);
    return -1;
  });
}

int32_t TTaxPayG3Manager::DoSaveMX(ITaxPayG3PCQueryCondition& condition, const QString& answerPath,
                                   ITaxPayG3PCItems& items) {
  const TLogScope scope(StepName("DoSaveMX"));
  return Guarded(scope, FErrorInfo.get(), -1, [&] {
    TXmlDocument document;
    // A missing file is not loaded, and the document then has no root element. The next test thus
    // handles a missing file and an empty document with the same message.
    if (!answerPath.isEmpty() && QFileInfo::exists(answerPath)) document.LoadFromFile(answerPath);
    if (document.DocumentElement().IsNull()) {
      FErrorInfo->Add(TaxPayErrors::kOwedTaxFileMissing, QString::fromUtf16(TaxPayErrors::kOwedTaxFileMissingText));
      return -1;
    }
    const TXmlNode rows = RowsOf(document, "yzxxGrid", "yzxxGridlb");
    if (rows.IsNull()) {
      FErrorInfo->Add(TaxPayErrors::kOwedTaxFileInvalid, QString::fromUtf16(TaxPayErrors::kOwedTaxFileInvalidText));
      return -1;
    }
    bool loaded = false;
    // Selected again with the filter that chose the declarations for the request, so the lines can
    // be checked against what was asked.
    const IntfPtr<IKel_DeclareInfos> asked = QualifyingDeclarations(condition, loaded);
    if (!loaded) return -1;
    items.Clear();
    for (int i = 0; i < rows.ChildCount(); ++i) {
      const TXmlNode row = rows.Child(i);
      const QString wysbh = ChildText(row, "wysbh");
      if (wysbh.isEmpty()) continue;
      // Lines of one declaration share a batch: the first creates it and later ones find it. Lines
      // of 100 and 50 for W1 and 30 for W2 give two batches, with 150 and 30 owed.
      int index = items.IndexOfWYSBH(wysbh);
      if (index < 0) {
        // A line of a declaration that was not asked about (or that the
        // client does not know) is left out; the others are kept.
        const int found = asked->IndexOfWYSBH(wysbh);
        if (found < 0) {
          FErrorInfo->AddFmt(kMessageErrorCode, QStringLiteral("欠税明细所属的申报[%s]不是本次查询的申报，已跳过。"),
                             {wysbh});
          continue;
        }
        const IntfPtr<IKel_DeclareInfo> info = InfoAt(*asked, found);
        const IntfPtr<ITaxPayG3PCItem> batch = items.NewItem();
        batch->SetWYSBH(wysbh);
        batch->SetSDYF(info->GetSDYF());
        batch->SetBBLB(info->GetBBLB());
        // Taken from the first line of the declaration only, while each levy item keeps the
        // voucher number of its own line.
        batch->SetYZPZXH(ChildText(row, "yzpzxh"));
        batch->SetJKZT(info->GetKKFKBZ());
        batch->SetJKRQ(Now());
        // This amount comes from the client's declaration; the total of the lines' "yjse" values
        // is gathered separately in SJSEHZ below.
        batch->SetSJSE(info->GetYKJSE());
        index = items.Add(batch.get());
      }
      const IntfPtr<ITaxPayG3PCItem> batch = items.GetItem(index);
      const IntfPtr<ITaxPayG3ZSPMItem> item = batch->GetZSPMItems()->Add();
      item->SetWYSBH(wysbh);
      for (const TLineText& text : kLineTexts) (item.get()->*text.Set)(ChildText(row, text.Name));
      for (const TLineDate& date : kLineDates)
        (item.get()->*date.Set)(StrToDateTimeDefEx(ChildText(row, date.Name), MinDateTime));
      int32_t line = -1;
      // A line number that is not an integer becomes -1 instead of stopping the import. The result
      // of the conversion is tested, not the variable, so a value left by a failed attempt is not
      // used.
      item->SetYZPZMXXH(TryStrToInt(ChildText(row, "yzpzmxxh"), line) ? line : -1);
      item->SetYBTSE(Amount(ChildText(row, "ybtse")));
      item->SetSJSE(Amount(ChildText(row, "yjse")));
      double rate = 0;
      // The rate arrives as a fraction and is kept as a percentage: "0.03" becomes 3. Text that is
      // not a number gives zero.
      item->SetSL(TryStrToFloat(ChildText(row, "sl1"), rate) ? Currency(rate * 100.0) : Currency());

      batch->SetYBTSE(batch->GetYBTSE() + item->GetYBTSE());
      batch->SetYBTSEHZ(batch->GetYBTSEHZ() + item->GetYBTSE());
      batch->SetSJSEHZ(batch->GetSJSEHZ() + item->GetSJSE());
      // Assigned for each line, not compared, so the batch ends with the due date of its last
      // line.
      batch->SetJKQX(item->GetJKQX());
      batch->SetKKFKTBBZ(0);
    }
    return 0;
  });
}

void TTaxPayG3Manager::LoadYHDObjects(ITaxPayG3PCQueryCondition& condition, ITaxPayG3PCItems& items) {
  const TLogScope scope(StepName("LoadYHDObjects"));
  Guarded(scope, FErrorInfo.get(), [&] {
    // Stored bank batches belong to the other payment mode. With agreements in use the list keeps
    // only what the office answered.
    if (GetPayTaxModel() == QLatin1String("SFXY")) return;
    bool loaded = false;
    const IntfPtr<IKel_DeclareInfos> qualifying = QualifyingDeclarations(condition, loaded);
    if (!loaded || qualifying->GetCount() == 0) return;
    QStringList numbers;
    // Each identifier is quoted here because the joined list enters the statement through %s,
    // which adds no quotes. The return above for an empty selection means that the IN list has at
    // least one entry.
    for (int i = 0; i < qualifying->GetCount(); ++i) numbers << QuotedSQLText(InfoAt(*qualifying, i)->GetWYSBH());
    const IntfPtr<IDBQuery> query = GetDBMechanism()->NewQuery();
    if (!OpenQuery(*query,
                   FormatSQL(QStringLiteral("SELECT * FROM JKZB WHERE KJYWRID=%d AND WYSBH IN (%s)"),
                             {GetCurrentKjywr()->GetKJYWRID(), numbers.join(u',')}),
                   *FErrorInfo))
      return;
    for (; !query->Eof(); query->Next()) {
      // A declaration already in the list is not added again, so the office's figures win over the
      // stored ones and the tax cannot appear twice.
      if (items.IndexOfWYSBH(query->FieldByName(QStringLiteral("WYSBH"))->AsString()) >= 0) continue;
      const IntfPtr<ITaxPayG3PCItem> batch = ReadBatchRow(*query);
      // A batch whose levy items cannot be read is not added, and the loop ends; batches added
      // before it remain in the list.
      if (GetZSPMs(*batch) != 0) return;
      Currency total;
      const IntfPtr<ITaxPayG3ZSPMItems> levies = batch->GetZSPMItems();
      // The owed amount is summed again from the levy items and replaces what the row gave: items
      // of 60 and 40 make 100, and a batch without items gets zero.
      for (int i = 0; i < levies->GetCount(); ++i) total = total + levies->GetItem(i)->GetYBTSE();
      batch->SetYBTSE(total);
      items.Add(batch.get());
    }
  });
}
