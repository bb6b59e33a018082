// The operator manager service: the post table, loading and saving the
// operator's row with bound values, the checks of the operator form, and the
// login password's salted form.

#include "f_CZYXXMgrImpl.h"

#include <QVariant>
#include <optional>

#include "Common/Framework/BaseFuncsIntf.h"
#include "Common/Framework/DBMechanismIntf.h"
#include "Common/Framework/GlobalVarsGetters.h"
#include "Common/Framework/HostObjects.h"
#include "Common/Framework/PasswordRule.h"
#include "Common/Framework/ServiceRegistry.h"
#include "Common/Framework/TraceHelpers.h"
#include "GbkText.h"
#include "OperatorPassword.h"
#include "Platform/DateTimeText.h"

namespace {

constexpr int kDatabaseErrorCode = 1000002;
const QString kDatabaseFailure = QStringLiteral("执行数据库操作失败，请联系服务商。");

struct TPost {
  const char16_t* name;
  const char* code;
};

// The posts of the lists, in order; the tax officer's post is known apart.
// clang-format off
const TPost kPosts[] = {
    {u"人事",     "01"},
    {u"财务主管", "03"},
    {u"会计",     "04"},
    {u"企业主",   "05"},
    {u"出纳",     "06"},
    {u"其他",     "99"},
};
// clang-format on
const TPost kTaxOfficerPost = {u"办税员", "02"};

constexpr int kMaxNameBytes = 20;
constexpr int kMobileLength = 11;

// An unknown code gives an empty name, which VerifyUserInfo reports as a missing post.
QString PostName(const QString& code) {
  if (code == QLatin1String(kTaxOfficerPost.code)) return QString::fromUtf16(kTaxOfficerPost.name);
  for (const TPost& post : kPosts)
    if (code == QLatin1String(post.code)) return QString::fromUtf16(post.name);
  return {};
}

// The reverse of PostName. An unknown name gives an empty code, so setting the GW property to such
// a name clears the post.
QString PostCode(const QString& name) {
  if (name == QString::fromUtf16(kTaxOfficerPost.name)) return QLatin1String(kTaxOfficerPost.code);
  for (const TPost& post : kPosts)
    if (name == QString::fromUtf16(post.name)) return QLatin1String(post.code);
  return {};
}

// The names or the codes of the lists, each line ended by a line break.
QString PostList(bool names) {
  // The codes come out as "01\n03\n04\n05\n06\n99\n". The tax officer's "02" is not offered,
  // although PostName and PostCode both translate it.
  QString list;
  for (const TPost& post : kPosts)
    list += (names ? QString::fromUtf16(post.name) : QString(QLatin1String(post.code))) + QLatin1Char('\n');
  return list;
}

QString StoredTime(TDateTime value) { return FormatDateTime(u"yyyy-mm-dd hh:nn:ss", value); }

}  // namespace

TCZYManager::TCZYManager() {
  // The error list is made before loading, because InitCZYXX reports its failures through it.
  CreateErrorInfo(FErrorInfo);
  InitCZYXX();
}

// --- posts

QString TCZYManager::GetGW() { return PostName(FGW); }

// Takes a post's name and gives its code, or an empty text for a name that is not known.
QString TCZYManager::GetGWName(const QString& name) { return PostCode(name); }

QString TCZYManager::GetGWCodeList() { return PostList(false); }

QString TCZYManager::GetGWNameList() { return PostList(true); }

// Switching SFQY on clears SFJZMM; switching it off leaves SFJZMM as it was.
void TCZYManager::SetSFQY(bool value) {
  FSFQY = value;
  if (value) FSFJZMM = false;
}

// --- loading and saving

bool TCZYManager::DatabaseFailure(const QString& where, const QString& reason) {
  // The error list gets a fixed text for the user, while the database's own reason goes only to
  // the log. The result is false on every path, so callers can return it directly.
  FErrorInfo->Add(kDatabaseErrorCode, kDatabaseFailure);
  LogMessage(QStringLiteral("[%1]").arg(where) + reason);
  return false;
}

int32_t TCZYManager::InitCZYXX() {
  const TLogScope scope(QStringLiteral("TCZYManager.InitCZYXX"));
  return Guarded(scope, FErrorInfo.get(), int32_t{-1}, [&] {
    const IntfPtr<IDBQuery> query = GetDBMechanism()->NewQuery();
    // The table is treated as holding a single operator: the query has no condition and only the
    // first row is read.
    if (!query->OpenSQL(QStringLiteral("SELECT * FROM CZYXXB"))) {
      DatabaseFailure(scope.MethodName(), query->GetLastError());
      return int32_t{-1};
    }
    // This flag decides later whether saving updates the row or inserts one.
    FRowExists = !query->IsEmpty();
    // An empty table is no failure: the fields keep their initial values and the first save
    // creates the row.
    if (!FRowExists) return int32_t{0};
    const IntfPtr<IBaseFuncs> funcs = GetBaseFuncs();
    const auto text = [&](const char* name) { return query->FieldByName(QLatin1String(name))->AsString(); };
    FXM = text("XM");
    FSJ = text("SJ");
    FGDDH = text("GDDH");
    FGW = text("GW");
    FLXDZ = text("LXDZ");
    FMM = text("MM");
    FWYSBH = text("WYSBH");
    FSFQY = funcs->TextToBool(text("SFQY"));
    FSFJZMM = funcs->TextToBool(text("SFJZMM"));
    FGXBZ = query->FieldByName(QStringLiteral("GXBZ"))->AsInteger();
    FGXSJ = query->FieldByName(QStringLiteral("GXSJ"))->AsDateTime();
    return int32_t{0};
  });
}

// Binds the columns that both saving methods share. MM and WYSBH are left to the callers, because
// the INSERT of StorePasswordForm has no WYSBH and the statements of SaveUserInfo have no MM
// parameter.
void TCZYManager::BindRecord(IDBParams& params) {
  params.SetTextParam(QStringLiteral("XM"), FXM);
  params.SetTextParam(QStringLiteral("SJ"), FSJ);
  params.SetTextParam(QStringLiteral("GDDH"), FGDDH);
  params.SetTextParam(QStringLiteral("GW"), FGW);
  params.SetTextParam(QStringLiteral("LXDZ"), FLXDZ);
  params.SetParam(QStringLiteral("SFQY"), FSFQY ? 1 : 0);
  params.SetParam(QStringLiteral("SFJZMM"), FSFJZMM ? 1 : 0);
  params.SetParam(QStringLiteral("GXBZ"), FGXBZ);
  params.SetTextParam(QStringLiteral("GXSJ"), StoredTime(FGXSJ));
}

// Writes only the password when the row exists, so unsaved edits of the other fields stay out of
// the database. Without a row it has to insert the whole record as it stands in memory.
bool TCZYManager::StorePasswordForm(const QString& form) {
  const IntfPtr<IDBCommand> command = GetDBMechanism()->NewCommand();
  const IntfPtr<IDBParams> params = command->GetParams();
  // An empty form clears the password.
  const QVariant mm = form.isEmpty() ? QVariant() : QVariant(form);
  if (FRowExists) {
    command->SetSQL(QStringLiteral("UPDATE CZYXXB SET MM=:MM"));
    params->SetParam(QStringLiteral("MM"), mm);
  } else {
    command->SetSQL(
        QStringLiteral("INSERT INTO CZYXXB(XM, SJ, GDDH, GW, LXDZ, MM, SFQY, SFJZMM, GXBZ, GXSJ) "
                       "VALUES(:XM, :SJ, :GDDH, :GW, :LXDZ, :MM, :SFQY, :SFJZMM, :GXBZ, :GXSJ)"));
    BindRecord(*params);
    params->SetParam(QStringLiteral("MM"), mm);
  }
  if (!command->Execute()) return DatabaseFailure(QStringLiteral("TCZYManager.SavePassword"), command->GetLastError());
  // The members change only after the statement has succeeded, so after a failure FMM still equals
  // what the database holds.
  FRowExists = true;
  FMM = form;
  return true;
}

int32_t TCZYManager::SavePassword(const QString& password) {
  const TLogScope scope(QStringLiteral("TCZYManager.SavePassword"));
  return Guarded(scope, FErrorInfo.get(), int32_t{-1}, [&] {
    // An empty password is passed on as an empty form, which clears the column; MakePasswordForm
    // would turn it into a salted form that looks like a real password.
    return StorePasswordForm(password.isEmpty() ? QString() : MakePasswordForm(password)) ? int32_t{0} : int32_t{-1};
  });
}

int32_t TCZYManager::SaveUserInfo() {
  const TLogScope scope(QStringLiteral("TCZYManager.SaveUserInfo"));
  return Guarded(scope, FErrorInfo.get(), int32_t{-1}, [&] {
    // The time is taken before BindRecord runs, since that is where FGXSJ is written into the
    // statement.
    FGXSJ = Now();
    const IntfPtr<IDBCommand> command = GetDBMechanism()->NewCommand();
    // The UPDATE leaves MM out, so saving the operator's data cannot alter the password, and the
    // INSERT sets it to NULL.
    command->SetSQL(
        FRowExists ? QStringLiteral("UPDATE CZYXXB SET XM=:XM, SJ=:SJ, GDDH=:GDDH, GW=:GW, LXDZ=:LXDZ, "
                                    "SFQY=:SFQY, SFJZMM=:SFJZMM, GXBZ=:GXBZ, GXSJ=:GXSJ, WYSBH=:WYSBH")
                   : QStringLiteral("INSERT INTO CZYXXB(XM, SJ, GDDH, GW, LXDZ, MM, SFQY, SFJZMM, GXBZ, GXSJ, WYSBH) "
                                    "VALUES(:XM, :SJ, :GDDH, :GW, :LXDZ, NULL, :SFQY, :SFJZMM, :GXBZ, :GXSJ, :WYSBH)"));
    const IntfPtr<IDBParams> params = command->GetParams();
    BindRecord(*params);
    params->SetTextParam(QStringLiteral("WYSBH"), FWYSBH);
    if (!command->Execute()) {
      DatabaseFailure(scope.MethodName(), command->GetLastError());
      return int32_t{-1};
    }
    // A new row has no password.
    if (!FRowExists) FMM.clear();
    // The flag is set after the test above, which still needs to know whether this save created
    // the row.
    FRowExists = true;
    return int32_t{0};
  });
}

// --- checks

int32_t TCZYManager::CheckPassword(const QString& password) {
  const TLogScope scope(QStringLiteral("TCZYManager.CheckPassword"));
  return Guarded(scope, FErrorInfo.get(), int32_t{-1}, [&] {
    // The salted form is tried first. When no password is stored, neither this test nor the next
    // one matches, so the check gives -1 even for an empty password.
    if (MatchesPasswordForm(password, FMM)) return int32_t{0};
    if (MatchesEarlierForm(password, FMM)) {
      // An earlier version's form is replaced by the salted one as soon as it
      // has been shown to hold; the login goes on should that fail.
      if (!StorePasswordForm(MakePasswordForm(password)))
        LogMessage(QStringLiteral("TCZYManager.CheckPassword 密码未能转存为新格式。"));
      return int32_t{0};
    }
    FErrorInfo->Add(kMessageErrorCode, QStringLiteral("密码错误！"));
    return int32_t{-1};
  });
}

int32_t TCZYManager::CheckPasswordRule(const QString& password) {
  if (FollowsPasswordRule(password)) return 0;
  FErrorInfo->Add(kMessageErrorCode, PasswordRuleMessage());
  return -1;
}

// Gives the fault's message, or an empty text when the number is acceptable. A blank number is
// acceptable, since the fixed line is optional.
QString TCZYManager::FixedLineFault(const QString& number) {
  if (number.trimmed().isEmpty()) return {};
  const QByteArray narrow = GbkBytes(number);
  // The test runs over GBK bytes, so Chinese characters and full-width digits are refused along
  // with letters and blanks.
  for (const char c : narrow)
    if (!(c >= '0' && c <= '9') && c != '-') return QStringLiteral("固定电话只能由数字和'-'组成");
  if (!narrow.startsWith('0')) return QStringLiteral("固定电话开头应为0");
  // The position of the first dash is also the length of the area code: "010-12345678" has it at
  // 3, which leaves 12 - 3 - 1 = 8 characters for the local part. Without a dash only the whole
  // length counts.
  const qsizetype dash = narrow.indexOf('-');
  if (dash < 0)
    return narrow.size() >= 10 && narrow.size() <= 16 ? QString() : QStringLiteral("固定电话号码长度应介于10-16位");
  if (dash < 3 || dash > 4) return QStringLiteral("固定电话区号只能由3-4位数字组成");
  // Further dashes count towards the local part, so "010-12345678-01" has 11 characters there and
  // passes.
  const qsizetype rest = narrow.size() - dash - 1;
  return rest >= 7 && rest <= 12 ? QString() : QStringLiteral("固定电话地区号码只能由7-12位数字组成");
}

// Reports only the first fault, in the order name, mobile, fixed line, post. The field name is set
// only when there is a fault; otherwise the caller's text stays as it was.
int32_t TCZYManager::VerifyUserInfo(QString& field) {
  struct TFault {
    const char* field;
    QString message;
  };
  std::optional<TFault> fault;
  // The limit counts GBK bytes: a Chinese character takes two, so ten of them fit and eleven, at
  // 22 bytes, are refused.
  if (GbkBytes(FXM).size() > kMaxNameBytes)
    fault = TFault{"XM", QStringLiteral("姓名长度大于20位")};
  else if (GbkBytes(FSJ).size() != kMobileLength)
    fault = TFault{"SJ", QStringLiteral("请填写正确的手机号码")};
  else if (const QString line = FixedLineFault(FGDDH); !line.isEmpty())
    fault = TFault{"GDDH", line};
  else if (GetGW().isEmpty())
    fault = TFault{"GW", QStringLiteral("岗位不能为空！")};
  if (!fault) return 0;
  field = QLatin1String(fault->field);
  FErrorInfo->Add(kMessageErrorCode, fault->message);
  return -1;
}

BREVIK_PROPERTIES(TCZYManager) {
  Field("XM", &Self::FXM);
  Field("SJ", &Self::FSJ);
  Field("GDDH", &Self::FGDDH);
  // Outside the class the post is read and set by its name, while the member and the database
  // column hold the code.
  Property(
      "GW", [](const Self& self) { return PostName(self.FGW); },
      [](Self& self, const QString& name) { self.FGW = PostCode(name); });
  Field("LXDZ", &Self::FLXDZ);
  // The stored form can be read but not set here, so a new password has to go through
  // SavePassword, which salts it.
  ReadOnly("MM", [](const Self& self) { return self.FMM; });
  Field("SFQY", &Self::FSFQY);
  Field("SFJZMM", &Self::FSFJZMM);
  ReadOnly("GWNameList", [](const Self&) { return PostList(true); });
  ReadOnly("GWCodeList", [](const Self&) { return PostList(false); });
  Field("GXBZ", &Self::FGXBZ);
  Field("GXSJ", &Self::FGXSJ);
  Field("WYSBH", &Self::FWYSBH);
  Field("YHM", &Self::FYHM);
}

namespace {

void RegisterCZYManager() { RegisterServiceClass(ICZYManager::IID, BREVIK_CLASS_REF(TCZYManager)); }

void UnregisterCZYManager() { UnregisterServiceClass(ICZYManager::IID); }

// As an object at namespace scope it is constructed during static initialisation and hands over
// both functions, which use the same IID so that the removal addresses the class that was
// registered.
const TUnitRegistration gRegistration(&RegisterCZYManager, &UnregisterCZYManager);

}  // namespace
