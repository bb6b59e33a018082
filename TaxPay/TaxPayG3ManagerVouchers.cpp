// The bank-side payment vouchers of the accepted, unpaid declarations of the
// current month: the voucher records (LoadTaxPayYHDJKPZObject), the request
// "6060" for a declaration's vouchers, printing each through the platform's
// report printer, and recording every print in YHDJKPZXXB together with the
// declaration's voucher numbers, in one transaction.

#include "TaxPayErrors.h"
#include "TaxPayFrame.h"
#include "TaxPayG3Manager.h"
#include "TaxPayVoucherAnswer.h"

#include "Common/Framework/DataSetIntf.h"
#include "Common/Framework/DateParsing.h"
#include "Common/Framework/EnvironmentSetting.h"
#include "Common/Framework/GlobalVarsGetters.h"
#include "Common/Framework/HostServiceIntfs.h"
#include "Common/Framework/KjywrInfoIntf.h"
#include "Common/Framework/SqlFormat.h"
#include "Common/Framework/SubAppInfoIntf.h"
#include "Common/Framework/TraceHelpers.h"
#include "Common/Framework/f_ServiceIntf.h"
#include "Platform/Application.h"
#include "Platform/DateTimeText.h"
#include "Platform/Exceptions.h"
#include "Platform/FormatFloat.h"
#include "Platform/XmlDocument.h"

#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

using namespace TaxPayFrame;

namespace {

const QString kCodeVouchers = QStringLiteral("6060");
// A fixed name in the work folder, so every request overwrites the one before it.
const QString kRequestFile = QStringLiteral("SKCX.xml");
// The common base name of the report template (.rav) and its data description (.xml) in the report
// folder.
const QString kVoucherReport = QStringLiteral("rpt_DKDJYHDJKPZ");
// 1,048,576 bytes, checked against the decoded picture and not against its longer Base64 text.
constexpr qint64 kMaxQRPictureBytes = 1024 * 1024;

// Throws instead of returning null, so callers may dereference the result at once.
IntfPtr<IKjywrInfo> Agent() {
  const IntfPtr<IKjywrInfo> agent = GetCurrentKjywr();
  if (!agent) throw Exception(QStringLiteral("没有当前扣缴义务人。"));
  return agent;
}

QString NowText() { return FormatDateTime(QStringLiteral("yyyy-mm-dd hh:nn:ss"), Now()); }

// --- print parameters: what each takes from the voucher, its record and the agent

struct TPrintSource {
  // These are references, so a TPrintSource must not outlive the agent, record and voucher it was
  // made from. InitYHJKPZPrintParams keeps it on the stack for one pass over the table.
  IKjywrInfo& Agent;
  ITaxPayYHDJKPZItem& Item;
  const TVoucher& Voucher;
};
// One row per report parameter. Value is a plain function pointer, so the lambdas in the table
// cannot capture anything and take what they need from TPrintSource. An empty optional means the
// parameter is not set at all, which differs from setting it to an empty text.
struct TPrintParam {
  const char* Name;
  std::optional<QString> (*Value)(const TPrintSource&);
};
// clang-format off
const TPrintParam kPrintParams[] = {
    {"DZSPHM", [](const TPrintSource& s) { return s.Voucher.Dzsphm; }},
    {"DQRQ", [](const TPrintSource&) -> std::optional<QString> { return NowText(); }},
    {"NSRSBH", [](const TPrintSource& s) -> std::optional<QString> { return s.Agent.GetKJYWRBM(); }},
    {"NSRMC", [](const TPrintSource& s) -> std::optional<QString> { return s.Agent.GetNSRMC(); }},
    {"SKSSSWJGDM", [](const TPrintSource& s) -> std::optional<QString> { return s.Agent.GetZGSWJG(); }},
    {"SKSSSWJGMC", [](const TPrintSource& s) -> std::optional<QString> { return s.Agent.GetValue(QStringLiteral("ZGSWJGMC")); }},
    {"SKXJRQ", [](const TPrintSource& s) { return s.Voucher.Jkqx; }},
    {"JEHJDX", [](const TPrintSource& s) { return s.Voucher.Cnyjse; }},
    {"JEHJXX", [](const TPrintSource& s) -> std::optional<QString> {
       // Stops here when there is no amount, since the currency sign alone would otherwise be
       // printed as a total.
       if (!s.Voucher.Yjse) return std::nullopt;
       return QStringLiteral("￥") + VoucherAmountText(*s.Voucher.Yjse);
     }},
    {"DYCS", [](const TPrintSource& s) -> std::optional<QString> {
       // The number of the print being made, one above the recorded count; DoSaveYHDZSPHM stores
       // the same value afterwards.
       return QStringLiteral("第 %1 次打印").arg(s.Item.GetDYCS() + 1);
     }},
};
// The data set's fields: name, size, and the tax line's element.
struct TPrintField {
  // Source is a pointer to a member of TVoucherLine, so one loop can read any column with
  // line.*Source. Amount marks the values that must go through VoucherAmountText first.
  const char* Name;
  int32_t Size;
  const std::optional<QString> TVoucherLine::*Source;
  bool Amount;
};
// Used twice in InitYHJKPZPrintDataSet, to define the fields and to fill them, so a column added
// here appears in both places. The names must match those the report template uses.
const TPrintField kPrintFields[] = {
    {"ZSXMMC", 64, &TVoucherLine::ZsxmMc, false},
    {"ZSPMMC", 64, &TVoucherLine::ZspmMc, false},
    {"YJSE", 32, &TVoucherLine::Sjje, true},
};
// clang-format on

// A declaration number safe to name a file by.
bool IsPlainWYSBH(const QString& wysbh) {
  // At least one character is required, so an empty number fails. A12-3_b passes, while ../x fails
  // on its dots and slash, which keeps the file made from the number inside the work folder.
  static const QRegularExpression plain(QStringLiteral("^[A-Za-z0-9_-]+$"));
  return plain.match(wysbh).hasMatch();
}

}  // namespace

// --- voucher records

int32_t TTaxPayG3Manager::LoadTaxPayYHDJKPZObject(ITaxPayYHDJKPZItems* items) {
  const TLogScope scope(StepName("LoadTaxPayYHDJKPZObject"));
  return Guarded(scope, FErrorInfo.get(), -1, [&] {
    if (!items) throw Exception(QStringLiteral("没有传入银行端缴税凭证列表。"));
    // The list is emptied before anything is loaded, so after a failure it holds nothing or just
    // the records read up to that point, never those of an earlier load.
    items->Clear();
    IntfPtr<IKel_DeclareInfos> infos;
    if (LoadDeclareInfos(infos) != 0) return -1;
    const IntfPtr<IKjywrInfo> agent = Agent();
    // The hyphen is removed here and from each SDYF below, so 2024-03 and 202403 are the same
    // month.
    const QString month = GetCurrentPeriod()->GetIncomeMonth().remove(QLatin1Char('-'));
    for (int i = 0; i < infos->GetCount(); ++i) {
      const IntfPtr<IKel_DeclareInfo> info = InfoAt(*infos, i);
      const int32_t kkfkbz = info->GetKKFKBZ();
      // Keeps declarations of this month that are accepted and whose deduction has either not
      // happened or has failed. The others have no voucher left to pay.
      if (QString(info->GetSDYF()).remove(QLatin1Char('-')) != month || info->GetSBFKBZ() != SBFKBZ_Accepted ||
          (kkfkbz != KKFKBZ_NotDeducted && kkfkbz != KKFKBZ_Failed))
        continue;
      // Picks the row of the latest print, the one with the highest DYCS. The key stands in both
      // the subquery and the outer query because DYCS is counted per declaration: without the
      // outer test, another declaration's row with the same count would match too.
      const QString sql = FormatSQL(QStringLiteral(" select * from YHDJKPZXXB where  DYCS = (select Max(DYCS) from "
                                                   "YHDJKPZXXB where WYSBH = %q and KJYWRID = %d)  and WYSBH = %q and "
                                                   "KJYWRID = %d "),
                                    {info->GetWYSBH(), agent->GetKJYWRID(), info->GetWYSBH(), agent->GetKJYWRID()});
      const IntfPtr<IDBQuery> query = GetDBMechanism()->NewQuery();
      TraceSQL(sql);
      if (!query->OpenSQL(sql)) {
        FErrorInfo->Add(TaxPayErrors::kNoRecord, QString::fromUtf16(TaxPayErrors::kQueryFailedText));
        return -1;
      }
      // Added before the row is examined, so a declaration that was never printed is listed as
      // well and can be printed for the first time.
      const IntfPtr<ITaxPayYHDJKPZItem> item = items->NewItem();
      items->Add(item.get());
      item->SetDeclareInfo(info.get());
      // Without a print on record the item has its declaration and DYSJ at MinDateTime, but its
      // own WYSBH is not set. Later steps therefore take the number from the declaration.
      if (query->Eof()) {
        item->SetDYSJ(MinDateTime);
        continue;
      }
      item->SetWYSBH(query->FieldByName(QStringLiteral("WYSBH"))->AsString());
      item->SetYHDZSPHM(query->FieldByName(QStringLiteral("YHDZSPHM"))->AsString());
      item->SetDYCS(query->FieldByName(QStringLiteral("DYCS"))->AsInteger());
      // A stored time that cannot be parsed becomes MinDateTime, the same value as for a voucher
      // never printed, and does not fail the whole load.
      item->SetDYSJ(StrToDateTimeDefEx(query->FieldByName(QStringLiteral("DYSJ"))->AsString(), MinDateTime));
      item->SetSJJE(query->FieldByName(QStringLiteral("SJJE"))->AsCurrency());
    }
    return 0;
  });
}

// --- printing

int32_t TTaxPayG3Manager::PrintYHJKPZ(ITaxPayYHDJKPZItems* items, IProgressView* progress) {
  const TLogScope scope(StepName("PrintYHJKPZ"));
  FErrorInfo->Clear();
  if (!items || items->GetCount() == 0) return -1;
  TProgress bar(progress, QStringLiteral("正在获取银行端缴税凭证"));
  return Guarded(scope, FErrorInfo.get(), -1, [&] {
    bar.Move(0);
    // The check above guarantees at least one item. Four items give steps of 25; the division
    // drops any remainder.
    const int step = 100 / items->GetCount();
    for (int i = 0; i < items->GetCount(); ++i) {
      const IntfPtr<ITaxPayYHDJKPZItem> item = items->GetItem(i);
      bar.Move(step * (i + 1), QStringLiteral("正在生成银行端缴税凭证打印预览"));
      // Download, print and record follow one another for one record before the next begins.
      // Recording is last, so a failed print does not raise the count. Records finished before a
      // failure stay recorded.
      QString answer;
      if (DoDownLoadYHJKPZ(answer, *item, progress) != 0 || DoPrintYHJKPZ(answer, *item) != 0 ||
          DoSaveYHDZSPHM(answer, *item) != 0)
        return -1;
    }
    return 0;
  });
}

// Writes the request XML for one declaration and returns its path. The file name is fixed, so the
// request must be sent before the next one is built; DoDownLoadYHJKPZ does both in one call.
int32_t TTaxPayG3Manager::BuildYHJKPZFile(ITaxPayYHDJKPZItem& item, QString& path) {
  const TLogScope scope(StepName("BuildYHJKPZFile"));
  return Guarded(scope, FErrorInfo.get(), -1, [&] {
    const IntfPtr<IKjywrInfo> agent = Agent();
    const IntfPtr<IKel_DeclareInfo> info = item.GetDeclareInfo();
    if (!info) throw Exception(QStringLiteral("银行端缴税凭证没有对应的申报记录。"));
    // One value serves both xmlns and the schema location, so the two cannot drift apart when the
    // setting changes.
    const QString space = EnvironmentSetting("BREVIK_TAXML_DATASPEC_NAMESPACE", "http://www.quillon.tax/dataspec/");
    // The document writer escapes every value.
    TXmlDocument document;
    TXmlNode root = document.CreateDocumentElement(QStringLiteral("taxML"));
    root.SetAttribute(QStringLiteral("xsi:type"), QStringLiteral("HXZGZS10007Request"));
    root.SetAttribute(QStringLiteral("xmlbh"), QStringLiteral("String"));
    root.SetAttribute(QStringLiteral("bbh"), QStringLiteral("String"));
    root.SetAttribute(QStringLiteral("xmlmc"), QStringLiteral("String"));
    root.SetAttribute(QStringLiteral("xsi:schemaLocation"),
                      space + QStringLiteral(" TaxMLBw_HXZG_ZS_10007_Request_V1.0.xsd"));
    root.SetAttribute(QStringLiteral("xmlns"), space);
    root.SetAttribute(QStringLiteral("xmlns:xsi"), QStringLiteral("http://www.w3.org/2001/XMLSchema-instance"));
    root.AddChild(QStringLiteral("djxh")).SetText(agent->GetDJXH());
    root.AddChild(QStringLiteral("swjgdm")).SetText(agent->GetZGSWJG());
    root.AddChild(QStringLiteral("nsrsbh")).SetText(agent->GetKJYWRBM());
    root.AddChild(QStringLiteral("wysbh")).SetText(info->GetWYSBH());
    path = GetSubAppInfo()->GetWorkPath() + kRequestFile;
    QFile file(path);
    // Truncate matters because the file is reused: the tail of a longer earlier request would
    // otherwise remain after the new document.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(document.SaveToBuffer("UTF-8")) < 0)
      throw Exception(QStringLiteral("写入文件[%1]失败。").arg(path));
    return 0;
  });
}

// Sends request 6060 and hands back the path of the business file in the answer. The return code
// decides, not the path: an incomplete answer may set answerPath and still give -1.
int32_t TTaxPayG3Manager::DoDownLoadYHJKPZ(QString& answerPath, ITaxPayYHDJKPZItem& item, IProgressView*) {
  const TLogScope scope(StepName("DoDownLoadYHJKPZ"));
  // Emptied outside the guarded part, so a failure before the answer arrives cannot leave the
  // previous record's path in it.
  answerPath.clear();
  return Guarded(scope, FErrorInfo.get(), -1, [&] {
    QString requestFile;
    if (BuildYHJKPZFile(item, requestFile) != 0) return -1;
    const IntfPtr<INetRequest> request = GetNetManager()->NewRequest(kCodeVouchers);
    const IntfPtr<INetFileItems> uploads = request->GetUploadFiles();
    const IntfPtr<INetFileItem> upload = uploads->NewItem();
    // The name sent carries a new serial number for each upload, although the local file is the
    // same one every time.
    upload->SetName(QStringLiteral("CompressedFile_") + GetBaseFuncs()->NewSerialNo() + QStringLiteral(".zip"));
    upload->SetLocalPath(requestFile);
    uploads->Add(upload.get());
    // There are three outcomes. A send failure ends here, 0 goes on normally, and any other code
    // still has its answer read, because the office may have returned files along with it.
    const int32_t sent = Send(*request, *FErrorInfo);
    if (IsSendFailure(sent)) return -1;
    const TAnswer answer = ReadAnswer(*request);
    // An office that refused says why.
    if (sent != 0 && !answer.Complete()) FErrorInfo->AddErrors(GetNetManager()->GetErrorInfo().get());
    // An answer without files is reported as a failed download, while one that has files but is
    // not complete gets the separate message further down.
    if (answer.FileCount == 0) {
      FErrorInfo->Add(
          2006006, QStringLiteral("下载【银行端查询缴税凭证】失败，可能是网络不稳定导致，请检查您的网络后重新尝试。"));
      return -1;
    }
    answerPath = answer.BusinessFile;
    if (answer.Complete()) return 0;
    FErrorInfo->Add(2006006, QStringLiteral("获取扣款反馈文件失败！"));
    return -1;
  });
}

// Prints one report per voucher of the answer. It stops at the first report that fails, with
// earlier vouchers already printed; the caller then skips the recording for the whole record.
int32_t TTaxPayG3Manager::DoPrintYHJKPZ(const QString& answerPath, ITaxPayYHDJKPZItem& item) {
  const TLogScope scope(StepName("DoPrintYHJKPZ"));
  return Guarded(scope, FErrorInfo.get(), -1, [&] {
    if (answerPath.isEmpty() || !QFileInfo(answerPath).isFile()) {
      FErrorInfo->Add(TaxPayErrors::kAgreementFileMissing, QString::fromUtf16(TaxPayErrors::kAgreementFileMissingText));
      return -1;
    }
    const TVoucherAnswer answer = ReadVoucherAnswer(answerPath);
    if (!answer.Loaded) {
      FErrorInfo->Add(TaxPayErrors::kAgreementFileInvalid, QString::fromUtf16(TaxPayErrors::kAgreementFileInvalidText));
      return -1;
    }
    // The file was read but has no voucher grid, so it is reported differently from a file that
    // could not be loaded at all.
    if (!answer.HasGrid) throw Exception(QStringLiteral("银行端缴税凭证文件中没有凭证信息（jkxxGrid）。"));
    const QString reports = GetSubAppInfo()->GetReportPath();
    const QString templatePath = reports + kVoucherReport + QStringLiteral(".rav");
    const QString dataPath = reports + kVoucherReport + QStringLiteral(".xml");
    const QString printerPath = reports + QStringLiteral("PrinterSet.xml");
    IntfPtr<IListService> lists;
    GetListService(lists);
    for (const TVoucher& voucher : answer.Vouchers) {
      // Created anew for every voucher, so a parameter the next voucher lacks cannot keep the
      // value of the one before.
      IntfPtr<IStringList> pictures, params;
      lists->NewStringList(pictures);
      lists->NewStringList(params);
      // The result is left unused on purpose: a voucher without a usable QR picture is still
      // printed. Parameters and data set, in contrast, must succeed.
      InitYHJKPZPrintQRCode(*pictures, item, voucher);
      if (InitYHJKPZPrintParams(*params, item, voucher) != 0) return -1;
      const IntfPtr<IDataSet> data = GetBaseFuncs()->NewDataSet();
      if (InitYHJKPZPrintDataSet(*data, voucher) != 0) return -1;
      QString message;
      // message is filled by the printer on both paths: it becomes the error text on failure and
      // goes into the trace on success.
      if (!GetPlatform()->PrintReport(templatePath, dataPath, printerPath, true, false,
                                      static_cast<intptr_t>(Application().Handle()), data.get(), params.get(), message,
                                      pictures.get())) {
        FErrorInfo->Add(2002024, message);
        return -1;
      }
      TraceMsg(QStringLiteral("银行端缴税凭证已打印：") + message);
    }
    return 0;
  });
}

int32_t TTaxPayG3Manager::InitYHJKPZPrintQRCode(IStringList& pictures, ITaxPayYHDJKPZItem& item,
                                                const TVoucher& voucher) {
  const TLogScope scope(StepName("InitYHJKPZPrintQRCode"));
  return Guarded(scope, FErrorInfo.get(), -1, [&] {
    const QString folder = GetSubAppInfo()->GetWorkPath();
    // Set first to the bare folder, so the report parameter exists even when a check below fails.
    // The last step replaces it with the picture's path.
    pictures.SetValue(QStringLiteral("BmpQRCode"), folder);
    if (!voucher.QrCode || voucher.QrCode->isEmpty()) {
      LogMessage(QStringLiteral("[TTaxPayG3Manager.InitYHJKPZPrintQRCode]没有返回二维码字符串"));
      return -1;
    }
    const QString wysbh = item.GetDeclareInfo() ? item.GetDeclareInfo()->GetWYSBH() : QString();
    // The strict option makes a stray character an error; without it Qt would skip the character
    // and return damaged bytes. The result converts to false in that case, which the check below
    // relies on.
    const QByteArray::FromBase64Result decoded =
        QByteArray::fromBase64Encoding(voucher.QrCode->toLatin1(), QByteArray::AbortOnBase64DecodingErrors);
    // Only a picture of the declaration's plain number, decoded strictly, of
    // bitmap form and bounded size reaches the disk.
    if (!IsPlainWYSBH(wysbh) || !decoded || decoded.decoded.size() > kMaxQRPictureBytes ||
        !decoded.decoded.startsWith("BM")) {
      LogMessage(QStringLiteral("[TTaxPayG3Manager.InitYHJKPZPrintQRCode]二维码图片不正确"));
      return -1;
    }
    // Named after the declaration, so the next voucher of the same declaration overwrites this
    // picture. DoPrintYHJKPZ therefore prepares and prints one voucher before it starts on
    // another.
    const QString path = folder + wysbh + QStringLiteral(".bmp");
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(decoded.decoded) != decoded.decoded.size())
      throw Exception(QStringLiteral("写入文件[%1]失败。").arg(path));
    pictures.SetValue(QStringLiteral("BmpQRCode"), path);
    return 0;
  });
}

int32_t TTaxPayG3Manager::InitYHJKPZPrintParams(IStringList& params, ITaxPayYHDJKPZItem& item,
                                                const TVoucher& voucher) {
  const TLogScope scope(StepName("InitYHJKPZPrintParams"));
  return Guarded(scope, FErrorInfo.get(), -1, [&] {
    const IntfPtr<IKjywrInfo> agent = Agent();
    // Holds a reference to the agent, which the local pointer above keeps alive until the loop is
    // done.
    const TPrintSource source{*agent, item, voucher};
    for (const TPrintParam& param : kPrintParams)
      if (const std::optional<QString> value = param.Value(source)) params.SetValue(QLatin1String(param.Name), *value);
    return 0;
  });
}

// The fields are defined first, then the data set is opened, and then one row is added per tax
// line. A voucher without lines gives an open data set with no rows.
int32_t TTaxPayG3Manager::InitYHJKPZPrintDataSet(IDataSet& data, const TVoucher& voucher) {
  const TLogScope scope(StepName("InitYHJKPZPrintDataSet"));
  return Guarded(scope, FErrorInfo.get(), -1, [&] {
    for (const TPrintField& field : kPrintFields)
      data.AddField(QLatin1String(field.Name), kDataSetFieldText, field.Size);
    data.Open();
    for (const TVoucherLine& line : voucher.Lines) {
      // A row starts here and ends with Post. A value the line lacks is not set, so the field
      // keeps whatever a new row starts with.
      data.Append();
      for (const TPrintField& field : kPrintFields)
        if (const std::optional<QString>& value = line.*field.Source)
          data.SetFieldText(QLatin1String(field.Name), field.Amount ? VoucherAmountText(*value) : *value);
      data.Post();
    }
    return 0;
  });
}

// --- recording

int32_t TTaxPayG3Manager::DoSaveYHDZSPHM(const QString& answerPath, ITaxPayYHDJKPZItem& item) {
  const TLogScope scope(StepName("DoSaveYHDZSPHM"));
  return Guarded(scope, FErrorInfo.get(), -1, [&] {
    // Reads the answer file again, so it must still be there after the print or export. The
    // numbers are thus taken from the same file the voucher was made from.
    const TVoucherAnswer answer = ReadVoucherAnswer(answerPath);
    if (!answer.HasGrid) throw Exception(QStringLiteral("银行端缴税凭证文件中没有凭证信息（jkxxGrid）。"));
    const IntfPtr<IKel_DeclareInfo> info = item.GetDeclareInfo();
    if (!info) throw Exception(QStringLiteral("银行端缴税凭证没有对应的申报记录。"));
    QStringList numbers;
    // Adds up the vouchers of one answer: 100.50 and 20.25 are recorded as a single SJJE of
    // 120.75.
    Currency total;
    for (const TVoucher& voucher : answer.Vouchers) {
      // A voucher without its own number would record another's twice.
      if (!voucher.Dzsphm || voucher.Dzsphm->isEmpty()) {
        FErrorInfo->Add(kMessageErrorCode, QStringLiteral("银行端缴款凭证解析出错"));
        return -1;
      }
      // Thrown before anything is written, so one voucher without an amount prevents the recording
      // of the whole answer.
      if (!voucher.Yjse) throw Exception(QStringLiteral("银行端缴税凭证[%1]没有金额。").arg(*voucher.Dzsphm));
      numbers << *voucher.Dzsphm;
      total += VoucherAmount(*voucher.Yjse);
    }
    // An answer with a grid but no vouchers is a success that adds no row and leaves the print
    // count alone.
    if (numbers.isEmpty()) return 0;
    // Every print counts, also one of the same vouchers again.
    const QString joined = numbers.join(QLatin1Char(','));
    // A record never printed goes from 0 to 1. The item gets the new count only after the commit,
    // so a failed attempt does not use up a number.
    const int32_t count = item.GetDYCS() + 1;
    // Taken once, so the table row and the item show the same time.
    const TDateTime printed = Now();
    const QString sql = FormatSQL(
        QStringLiteral("INSERT INTO YHDJKPZXXB(KJYWRID, WYSBH, YHDZSPHM, DYCS, DYSJ, SJJE)  values(%d, %q, "
                       "%q, %d, %q, %s)"),
        {Agent()->GetKJYWRID(), info->GetWYSBH(), joined, count,
         FormatDateTime(QStringLiteral("yyyy-mm-dd hh:nn:ss"), printed), FormatCurr(QStringLiteral("0.00"), total)});
    // The row and the declaration's numbers are stored together or not at all.
    const QString before = info->GetYHDZSPHM();
    TTransaction transaction;
    info->SetYHDZSPHM(joined);
    // If the INSERT fails, the declaration is not saved at all.
    const bool stored = Execute(sql, QStringLiteral("DoSaveYHDZSPHM")) && SaveDeclareInfo(info.get()) == 0;
    if (!transaction.End(stored, *FErrorInfo) || !stored) {
      info->SetYHDZSPHM(before);
      // The general message is added only if no step has reported anything, so a more specific
      // error is not followed by a vague one.
      if (FErrorInfo->GetCount() == 0)
        FErrorInfo->Add(TaxPayErrors::kDatabase, QString::fromUtf16(TaxPayErrors::kDatabaseText));
      return -1;
    }
    // The item is updated last and so always matches a committed row. DoDeleteYHJKPZ depends on
    // this, since it finds the row by the item's joined numbers.
    item.SetWYSBH(info->GetWYSBH());
    item.SetYHDZSPHM(joined);
    item.SetDYCS(count);
    item.SetDYSJ(printed);
    item.SetSJJE(total);
    return 0;
  });
}
