// The company download: the three requests, the answer's companies turned
// into records, and the parse of one company shared with the
// assessed-information download.

#include "DKDJCompanyDownLoader.h"

#include "Common/Framework/DefaultProgressView.h"
#include "Common/Framework/GlobalVarsGetters.h"
#include "Common/Framework/HostObjects.h"
#include "Common/Framework/ServiceAccessors.h"
#include "Common/Framework/TraceHelpers.h"

#include <QDateTime>

namespace {

// Asks the tax office for the data of a company being registered and turns the companies of the
// answer into records. DoDownLoad guards the run and closes the progress view; DoSend puts the
// registered code into the current company, has OrganizeRequest build the request for the
// registration type, sends it and hands a successful answer to PhraseResponse, which runs
// PhraseQyxx on the entries in turn. Most members are copied by the two tables below, so a new
// plain member needs just a row. Failures of the download gather in FErrorInfo, and the session
// token is kept in this function's static for the login to read.
QString& SessionToken() {
  static QString token;
  return token;
}

// --- what one company of an answer gives the record

enum class TConversion {
  Text,      // the member's text
  DateTime,  // a date-time; the minimum one when the text is none
  Flag,      // "1" when the text is "1", else "0"
  Integer,   // the number, 0 when the text is none
};

// One copying step: the text of Member in the answer's object, converted, goes to Property of the
// record. Fill takes the rows in table order.
struct TMemberRow {
  const char* Member;
  const char* Property;
  TConversion Conversion;
};

// From jcxx, in order; the taxpayer code, the registered address's region
// and the status name go to properties the store does not keep.
constexpr TMemberRow kJcxx[] = {
    {"djxh", "DJXH", TConversion::Text},
    {"nsrbm", "NSRBM", TConversion::Text},
    {"nsrmc", "KJYWRMC", TConversion::Text},
    {"djrq", "DJRQ", TConversion::DateTime},
    {"kzztdjlx_dm", "KZZTDJLX_DM", TConversion::Text},
    {"kzztdjlx_mc", "KZZTDJLX_MC", TConversion::Text},
    {"bsrxm", "BSRXM", TConversion::Text},
    {"cwfzrxm", "CWFZR", TConversion::Text},
    {"dwlsgx_dm", "DWLSGX_DM", TConversion::Text},
    {"fddbrxm", "FRDB", TConversion::Text},
    {"hy_dm", "HYDM", TConversion::Text},
    {"hy_mc", "HYMC", TConversion::Text},
    {"djzclx_dm", "JJLX", TConversion::Text},
    {"djzclx_mc", "JJLXMC", TConversion::Text},
    {"zcdlxdh", "LXDH", TConversion::Text},
    {"zcdzxzqhsz_dm", "ZCDZXZQHSZ_DM", TConversion::Text},
    {"zcdz", "LXDZ", TConversion::Text},
    {"jdxz_dm", "JDXZDM", TConversion::Text},
    {"ssgly_dm", "SSGLY_DM", TConversion::Text},
    {"scjydyzbm", "YZBM", TConversion::Text},
    {"zgswj_dm", "ZGSWJG", TConversion::Text},
    {"zgswj_mc", "ZGSWJGMC", TConversion::Text},
    {"zgswskfj_dm", "ZGSWSKFJ_DM", TConversion::Text},
    {"zgswskfj_mc", "ZGSWSKFJ_MC", TConversion::Text},
    {"nsrzt_mc", "NSRZT_MC", TConversion::Text},
};

// From kzxx, in order; the annual filing flags follow kznjba (below).
constexpr TMemberRow kKzxx[] = {
    {"sftdhy", "SFTDHY", TConversion::Flag},
    {"sfzdgs", "SFZDGS", TConversion::Flag},
    {"fbmsbbabz", "FBMSBBABZ", TConversion::Integer},
    {"istfdw", "SFTFDW", TConversion::Integer},
};

int64_t IntegerOf(const TJsonValue& object, const char* member) {
  const TJsonValue* value = object.Find(QLatin1String(member));
  return value ? value->ToInt(0) : 0;
}

QString Converted(const TJsonValue& object, const TMemberRow& row) {
  const QString text = object.TextAt(QLatin1String(row.Member));
  switch (row.Conversion) {
    case TConversion::Text:
      return text;
    case TConversion::DateTime: {
      // Two layouts are tried, the full one first: "2021-03-05 08:30:00" is kept as it is,
      // "2021-03-05" becomes "2021-03-05 00:00:00", and empty or unreadable text gives "0100-01-01
      // 00:00:00", so the property holds a well-formed date-time in each case.
      QDateTime value = QDateTime::fromString(text.trimmed(), QStringLiteral("yyyy-MM-dd hh:mm:ss"));
      if (!value.isValid())
        value = QDateTime(QDate::fromString(text.trimmed(), QStringLiteral("yyyy-MM-dd")), QTime(0, 0));
      return value.isValid() ? value.toString(QStringLiteral("yyyy-MM-dd hh:mm:ss"))
                             : QStringLiteral("0100-01-01 00:00:00");
    }
    case TConversion::Flag:
      return text == QLatin1String("1") ? QStringLiteral("1") : QStringLiteral("0");
    case TConversion::Integer:
      return QString::number(IntegerOf(object, row.Member));
  }
  return text;
}

void Fill(IKjywrInfo& company, const TJsonValue& object, const TMemberRow* begin, const TMemberRow* end) {
  for (const TMemberRow* row = begin; row != end; ++row)
    company.SetValue(QLatin1String(row->Property), Converted(object, *row));
}

}  // namespace

QString DKDJSessionToken() { return SessionToken(); }

// --- the current company during a download

TDKDJCurrentCompanySwap::TDKDJCurrentCompanySwap(const QString& code, std::optional<QString> djxh)
    : FCurrent(GetCurrentKjywr()) {
  if (!FCurrent) return;
  FKJYWRBM = FCurrent->GetKJYWRBM();
  FSWDJZH = FCurrent->GetSWDJZH();
  FCurrent->SetKJYWRBM(code);
  FCurrent->SetSWDJZH(code);
  // Without a number DJXH stays untouched and FDJXH stays unset. A given number is swapped in even
  // when it is an empty string, because the test is on the optional, not on the text.
  if (!djxh) return;
  FDJXH = FCurrent->GetDJXH();
  FCurrent->SetDJXH(*djxh);
}

TDKDJCurrentCompanySwap::~TDKDJCurrentCompanySwap() {
  // The values go back into the very record the constructor changed, held by FCurrent, even if
  // another record has become the current one since. FDJXH tells whether the number was swapped
  // and needs restoring.
  if (!FCurrent) return;
  FCurrent->SetKJYWRBM(FKJYWRBM);
  FCurrent->SetSWDJZH(FSWDJZH);
  if (FDJXH) FCurrent->SetDJXH(*FDJXH);
}

// --- one company of an answer

int32_t TDKDJCompanyDownLoader::PhraseQyxx(const TJsonValue& element, IKjywrInfo& company) {
  const TLogScope scope(QStringLiteral("TDKDJCompanyDownLoader.PhraseQyxx"));
  return Guarded(scope, nullptr, -1, [&] {
    // Both objects are required: without either, the throw ends in Guarded and the caller gets -1.
    // Fields are written as they are reached, so after a later failure the record may be partly
    // filled and should be dropped, as PhraseResponse does.
    const TJsonValue* jcxx = element.Find(QStringLiteral("jcxx"));
    const TJsonValue* kzxx = element.Find(QStringLiteral("kzxx"));
    if (!jcxx || !jcxx->IsObject() || !kzxx || !kzxx->IsObject())
      throw Exception(QStringLiteral("企业信息缺少jcxx或kzxx。"));

    const QString shxydm = jcxx->TextAt(QStringLiteral("shxydm"));
    // The shxydm code wins and nsrsbh stands in when it is empty; the result becomes both KJYWRBM
    // and SWDJZH, the two fields TDKDJCurrentCompanySwap also sets together.
    const QString code = shxydm.isEmpty() ? jcxx->TextAt(QStringLiteral("nsrsbh")) : shxydm;
    company.SetKJYWRBM(code);
    company.SetSWDJZH(code);
    Fill(company, *jcxx, std::begin(kJcxx), std::end(kJcxx));
    company.SetValue(QStringLiteral("XZBZ"), QStringLiteral("1"));
    // Follows Fill because DJXH comes from the jcxx table: computed earlier, the flag would
    // describe the record's previous number.
    company.SetValue(QStringLiteral("XJHZBZ"), company.GetDJXH().isEmpty() ? QStringLiteral("N") : QStringLiteral("Y"));

    Fill(company, *kzxx, std::begin(kKzxx), std::end(kKzxx));
    // Unless the annual filing is asked about (kznjba 1), it counts as done.
    const bool asked = IntegerOf(*kzxx, "kznjba") == 1;
    // With kznjba 1 the office's own value is taken, and an absent njbabz gives "0". With kznjba 0
    // or absent, a njbabz of 0 is passed over and "1" is stored. NJLQBABZ follows the same rule.
    company.SetValue(QStringLiteral("NJBABZ"), QString::number(asked ? IntegerOf(*kzxx, "njbabz") : 1));
    company.SetValue(QStringLiteral("NJLQBABZ"), QString::number(asked ? IntegerOf(*kzxx, "njlqbabz") : 1));

    // Entries with djxh 11 and 12 give "11,12". An empty array still counts and writes an empty
    // text, whereas an absent list leaves the variable and the property as they were.
    if (const TJsonValue* list = kzxx->Find(QStringLiteral("btfdwlist")); list && list->IsArray()) {
      QStringList numbers;
      for (int32_t i = 0; i < list->Count(); ++i) numbers << list->At(i).TextAt(QStringLiteral("djxh"));
      const QString joined = numbers.join(QLatin1Char(','));
      IntfPtr<IVariables> variables;
      IntfPtr<IServiceFactory> factory;
      GetServiceFactory(factory);
      if (factory) factory->GetVariables(variables);
      // There is one variable for all companies, so when an answer holds several, the last one
      // with a btfdwlist decides it, while each record keeps its own list in BTFDWLIST.
      if (variables) {
        variables->Remove(QStringLiteral("BTFDWDJXHLIST"));
        variables->SetValue(QStringLiteral("BTFDWDJXHLIST"), joined);
      }
      company.SetValue(QStringLiteral("BTFDWLIST"), joined);
    }
    return 0;
  });
}

// --- the download

TDKDJCompanyDownLoader::TDKDJCompanyDownLoader() { CreateErrorInfo(FErrorInfo); }

int32_t TDKDJCompanyDownLoader::DoDownLoad(IDKDJRegisteInfo* info, IntfPtr<IKjywrInfos>& companies,
                                           IProgressView* progress) {
  const TLogScope scope(QStringLiteral("TDKDJCompanyDownLoader.DoDownLoad"));
  const IntfPtr<IProgressView> view(progress ? progress : new TDefaultProgressView());
  const int32_t result = Guarded(scope, FErrorInfo.get(), int32_t{drFailed}, [&] {
    view->Start(QStringLiteral("正在下载企业信息"), 100, QStringLiteral("进度"));
    if (!info) throw Exception(QStringLiteral("未指定注册信息。"));
    return DoSend(*info, companies);
  });
  // Stands outside Guarded so that the view is closed after a failure too, exceptions being turned
  // into drFailed above.
  view->Finish();
  return result;
}

int32_t TDKDJCompanyDownLoader::DoSend(IDKDJRegisteInfo& info, IntfPtr<IKjywrInfos>& companies) {
  // Must precede building and sending, since the channel names the company by the current record.
  // It lives to the end of DoSend, so the answer is parsed under the swapped code as well.
  const TDKDJCurrentCompanySwap swap(info.GetKJYWRBM());
  const IntfPtr<INetRequest> request = OrganizeRequest(info);
  if (!request) return drFailed;
  const IntfPtr<INetManager> channel = GetJsonNetManager();
  const int32_t sent = channel->Send(request.get());
  // The request may carry a password: it is not kept beyond the sending.
  request->SetRequestText(QString());
  // A success without a body is counted here too: nrSuccess with an empty response gives
  // drNoAnswer. The other codes with a body fall through to the next test, so a timeout that left
  // some text is reported as drFailed with the channel's errors.
  const bool unreached = sent == nrSuccess || sent == nrNoConnection || sent == nrTimeout || sent == nrBadAnswer ||
                         sent == nrUnexpected || sent == nrFailed;
  if (request->GetResponseText().isEmpty() && unreached) {
    FErrorInfo->Add(kMessageErrorCode, QStringLiteral("网络异常，未收到反馈信息。"));
    return drNoAnswer;
  }
  // A refusal of the tax office (its own code) comes with its reason.
  if (sent != nrSuccess) {
    FErrorInfo->AddErrors(channel->GetErrorInfo().get());
    return drFailed;
  }
  return PhraseResponse(info, *request, companies);
}

IntfPtr<INetRequest> TDKDJCompanyDownLoader::OrganizeRequest(IDKDJRegisteInfo& info) {
  TLogScope scope(QStringLiteral("TDKDJCompanyDownLoader.OrganizeRequest"));
  // A null result for an unknown type makes DoSend stop with drFailed; the reason is already in
  // FErrorInfo.
  switch (info.GetRegisteType()) {
    case rtByCode:
      return OrganizeRequest_Qyxxxz(info);
    case rtByStartParam:
      return OrganizeRequest_Bjdddl(info);
    case rtByNetAccount:
      return OrganizeRequest_Zjyhrz(info);
    default:
      FErrorInfo->Add(kMessageErrorCode, QStringLiteral("注册失败，不支持的注册类型。"));
      return nullptr;
  }
}

namespace {

IntfPtr<INetRequest> JsonRequest(const char* businessCode, const TJsonValue& text) {
  const IntfPtr<INetRequest> request = GetJsonNetManager()->NewRequest(QLatin1String(businessCode));
  request->SetRequestText(text.ToJson());
  return request;
}

}  // namespace

IntfPtr<INetRequest> TDKDJCompanyDownLoader::OrganizeRequest_Qyxxxz(IDKDJRegisteInfo& info) {
  TLogScope scope(QStringLiteral("TDKDJCompanyDownLoader.OrganizeRequest_Qyxxxz"));
  TJsonValue text = TJsonValue::Object();
  text.Set(QStringLiteral("nsrsbh"), info.GetKJYWRBM());
  text.Set(QStringLiteral("djxh"), QString());
  text.Set(QStringLiteral("hqkzxx"), QStringLiteral("Y"));
  return JsonRequest("J034", text);
}

IntfPtr<INetRequest> TDKDJCompanyDownLoader::OrganizeRequest_Bjdddl(IDKDJRegisteInfo& info) {
  TLogScope scope(QStringLiteral("TDKDJCompanyDownLoader.OrganizeRequest_Bjdddl"));
  TJsonValue text = TJsonValue::Object();
  text.Set(QStringLiteral("nsrsbh"), info.GetKJYWRBM());
  text.Set(QStringLiteral("ticket"), info.GetAccount());
  return JsonRequest("J035", text);
}

IntfPtr<INetRequest> TDKDJCompanyDownLoader::OrganizeRequest_Zjyhrz(IDKDJRegisteInfo& info) {
  TLogScope scope(QStringLiteral("TDKDJCompanyDownLoader.OrganizeRequest_Zjyhrz"));
  TJsonValue text = TJsonValue::Object();
  text.Set(QStringLiteral("name"), info.GetAccount());
  // The password is part of the request text from here until DoSend blanks it after the send.
  text.Set(QStringLiteral("password"), info.GetPassword());
  text.Set(QStringLiteral("mobile"), QString());
  return JsonRequest("J036", text);
}

int32_t TDKDJCompanyDownLoader::PhraseResponse(IDKDJRegisteInfo& info, INetRequest& request,
                                               IntfPtr<IKjywrInfos>& companies) {
  TLogScope scope(QStringLiteral("TDKDJCompanyDownLoader.PhraseResponse"));
  const TJsonValue answer = TJsonValue::Parse(request.GetResponseText());
  // Without a list from the caller the global company list is used, so Clear then empties the
  // program's own records. Clearing comes before the checks: an answer without qylist, or with an
  // empty one, leaves an empty list and not the companies of an earlier download.
  if (!companies) companies = GlobalVars()->GetKjywrInfos();
  companies->Clear();
  const TJsonValue* list = answer.FindPath(QStringLiteral("data.qylist"));
  if (!list || !list->IsArray()) throw Exception(QStringLiteral("反馈报文缺少企业列表qylist。"));
  if (list->Count() == 0) {
    // A registration by account may carry no code, so the message then names the account.
    const QString code = info.GetKJYWRBM().isEmpty() ? info.GetAccount() : info.GetKJYWRBM();
    FErrorInfo->Add(kMessageErrorCode, QStringLiteral("税务机关未查询到纳税人识别号【%1】的企业信息。").arg(code));
    return drNoCompany;
  }
  const QString token = answer.TextAt(QStringLiteral("data.token"));
  for (int32_t i = 0; i < list->Count(); ++i) {
    const IntfPtr<IKjywrInfo> company = GlobalVars()->NewKjywrInfo();
    if (PhraseQyxx(list->At(i), *company) != 0) {
      FErrorInfo->Add(kMessageErrorCode, QStringLiteral("解析企业信息报文出错。"));
      return drFailed;
    }
    // DoLogin later compares this stored code with the company logging in before it hands over the
    // session token. Each company overwrites the key, so after a list of A and B it holds B.
    if (info.GetRegisteType() == rtByStartParam) {
      GetUserConfig()->WriteValue(QStringLiteral("CurrentNsrsbh_BJ"), QStringLiteral("CurrentNsrsbh"),
                                  company->GetKJYWRBM());
      if (SessionToken().isEmpty()) SessionToken() = token;
    }
    company->SetValue(QStringLiteral("SBMS"), QString::number(info.GetSBMS()));
    companies->Add(company.get());
  }
  return drDownloaded;
}
