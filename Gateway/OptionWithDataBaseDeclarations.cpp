// Request kinds 5, 6, 9 and 10: the persons' special additional deductions
// handed to the deduction service, the declaration state of a report
// category, the month's resident declaration file, and the entered
// company's registration number refreshed from the tax office.

#include "OptionWithDataBase.h"

#include "KHDMessages.h"
#include "KHDRequestKinds.h"

#include "Business/NonResident/Categories/f_Kel_FJM_CategoryIntf.h"
#include "Business/NonResident/Declare/f_Kel_FJM_DeclareIntf.h"
#include "Business/Senior/Dunmere/f_DKDJCompanyMgrIntf.h"
#include "Common/Framework/GlobalVarsGetters.h"
#include "Common/Framework/GlobalVarsIntf.h"
#include "Common/Framework/ServiceAccessors.h"
#include "Common/Framework/TraceHelpers.h"
#include "Common/Framework/YKYJTaxItemManagerIntf.h"
#include "Common/Framework/ZXFJKCCategoryManagerIntf.h"

#include <QFile>

#include <functional>

namespace {

// The declaration manager of a report category ("bblb"); none for the
// classified-income category, whose reports this client does not keep.
IntfPtr<IKel_DeclareManager> DeclareManagerOf(int64_t bblb) {
  // Kind 6 passes the request's number, kind 9 a fixed 1. A number without a case gives null,
  // which both callers answer as a missing declaration.
  switch (bblb) {
    case 1:
      return Kel_YKYJ_CategoryManager()->GetDeclareManager();
    case 2:
      return Kel_FLSD_CategoryManager()->GetDeclareManager();
    case 3: {
      // This category has its own manager interface, so it is converted to the common one that the
      // callers work with.
      const IntfPtr<IFJMDeclareManager> manager = Kel_FJM_CategoryManager()->GetDeclareManager();
      return manager ? manager.As<IKel_DeclareManager>() : nullptr;
    }
    default:
      return nullptr;
  }
}

// The answer's failure when "sdyf" names another month than the entered one:
// the records read are always the entered month's.
bool IsEnteredMonth(const TJsonValue& request) {
  // Both sides are compared as "yyyyMM", so "2024-03" matches an entered "202403". A missing or
  // malformed "sdyf" becomes empty and cannot match a month that is set.
  return TOptionWithDataBase::PeriodMonth(request.TextAt(QStringLiteral("sdyf"))) ==
         GetCurrentPeriod()->GetIncomeMonth();
}

// A request's frame: the body fills the answer and tells whether the request
// was done; a failure it raises is logged under the method and answered as
// the component's failure.
bool GuardedAnswer(const QString& method, QString& result, const std::function<void(TJsonValue&, bool&)>& body) {
  const TLogScope scope(method);
  TJsonValue answer = NewKHDAnswer();
  bool done = false;
  // The first function given is the failure handler, the second the work. The handler starts a new
  // answer and resets done, because the body may have filled either of them before it failed.
  Guarded(
      scope, nullptr,
      [&] {
        answer = NewKHDAnswer();
        SetKHDFailure(answer, kmComponent);
        done = false;
      },
      [&] { body(answer, done); });
  // The answer is written after Guarded returns, so the body's result and the handler's failure
  // take the same way out. The database connection is not switched off here; a kind that needs
  // that does it after this call.
  result = answer.ToJson();
  return done;
}

}  // namespace

// --- kind 5

bool TOptionWithDataBase::AddZXFJKCInfos(const QString& request, QString& result) {
  if (!InitParams(request, result)) return false;
  return DoAddZXFJKCInfos(result);
}

bool TOptionWithDataBase::DoAddZXFJKCInfos(QString& result) {
  const TLogScope scope(QStringLiteral("TOptionWithDataBase.DoAddZXFJKCInfos"));
  // This answer starts as an empty object, unlike the one in GuardedAnswer, so both branches below
  // have to set "success" themselves.
  TJsonValue answer = TJsonValue::Object();
  bool done = false;
  Guarded(scope, nullptr, [&] {
    // Deciphered in memory and handed on as it is; only its length is traced.
    const QString deductions = AnalysisRequestParam(FRequest, QStringLiteral("zxfjkcList"));
    const IntfPtr<IKel_ZXFJKC_CategoryManager> service = Kel_ZXFJKC_CategoryManager();
    // The sense is reversed here: a true or non-zero return is the failure, and the else branch is
    // the saved case.
    if (service->SaveZXFJKCInfos(deductions, nullptr)) {
      answer.Set(QStringLiteral("success"), false);
      // The service's error list is turned into text while the service is still held and before
      // the connection goes off.
      SetKHDFailure(answer, kmDeductions, ErrorText(service->GetErrorInfo().get()));
    } else {
      answer.Set(QStringLiteral("success"), true);
      done = true;
    }
  });
  DisconnectDatabase();
  result = answer.ToJson();
  return done;
}

// --- kind 6

bool TOptionWithDataBase::GetDeclareStateInfo(const QString& request, QString& result) {
  if (!InitParams(request, result)) return false;
  return DoGetDeclareStateInfo(result);
}

bool TOptionWithDataBase::DoGetDeclareStateInfo(QString& result) {
  return GuardedAnswer(QStringLiteral("TOptionWithDataBase.DoGetDeclareStateInfo"), result,
                       [&](TJsonValue& answer, bool& done) {
                         const TJsonValue* bblb = FRequest.Find(QStringLiteral("bblb"));
                         // Only a JSON number counts. A missing "bblb", or the text "2" in quotes,
                         // becomes -1 and fails the range check, while the number 2 passes.
                         const int64_t category = bblb && bblb->Kind() == TJsonValue::jkNumber ? bblb->ToInt(-1) : -1;
                         if (category < 1 || category > 3) {
                           SetKHDFailure(answer, kmParameterNamed, QStringLiteral("bblb"));
                         } else if (!IsEnteredMonth(FRequest)) {
                           // The month is checked before a manager is asked, because
                           // GetDeclareInfo takes no month and could not notice a different one.
                           SetKHDFailure(answer, kmIncomeMonth);
                         } else {
                           const IntfPtr<IKel_DeclareManager> manager = DeclareManagerOf(category);
                           // A missing manager and a missing record both end as null and get the
                           // same answer, which repeats the month as the caller wrote it.
                           const IntfPtr<IKel_DeclareInfo> record = manager ? manager->GetDeclareInfo() : nullptr;
                           if (!record) {
                             SetKHDFailure(answer, kmNoDeclaration, FRequest.TextAt(QStringLiteral("sdyf")));
                           } else {
                             answer.Set(QStringLiteral("success"), true);
                             TJsonValue data = TJsonValue::Object();
                             data.Set(QStringLiteral("batchNumber"), record->GetWYSBH());
                             data.Set(QStringLiteral("declareStatus"), record->GetSBZTText());
                             answer.Set(QStringLiteral("data"), std::move(data));
                             // Set last, once the data is complete; an exception before this point
                             // leaves the request not done.
                             done = true;
                           }
                         }
                       });
}

// --- kind 9

bool TOptionWithDataBase::GetDeclareInfos(const QString& request, QString& result) {
  if (!InitParams(request, result)) return false;
  return DoGetDeclareInfos(result);
}

bool TOptionWithDataBase::DoGetDeclareInfos(QString& result) {
  return GuardedAnswer(
      QStringLiteral("TOptionWithDataBase.DoGetDeclareInfos"), result, [&](TJsonValue& answer, bool& done) {
        const QString sdyf = FRequest.TextAt(QStringLiteral("sdyf"));
        const bool entered = IsEnteredMonth(FRequest);
        // The category is fixed at 1, so this is the manager that kind 6 uses for "bblb" 1; the
        // request has no say in it.
        const IntfPtr<IKel_DeclareManager> manager = DeclareManagerOf(1);
        // For another month the record is not even requested. It stays null, but the month's
        // failure is tested first and is the one answered.
        const IntfPtr<IKel_DeclareInfo> record = manager && entered ? manager->GetDeclareInfo() : nullptr;
        QString file;
        if (!entered) {
          SetKHDFailure(answer, kmIncomeMonth);
        } else if (!record) {
          SetKHDFailure(answer, kmNoDeclaration, sdyf);
        } else if (!manager->GenerateQueryFile(record.get(), file, 0)) {
          // GenerateQueryFile gives true on success, and only then is the path in file used for
          // reading and removal.
          SetKHDFailure(answer, kmDeclarationFile);
        } else {
          QFile in(file);
          const QByteArray content = in.open(QIODevice::ReadOnly) ? in.readAll() : QByteArray();
          // The file is closed before it is removed, because Windows does not delete a file that
          // QFile still holds open.
          in.close();
          // The persons' data leaves the query folder once it is encoded.
          QFile::remove(file);
          TJsonValue data = TJsonValue::Object();
          // The bytes are in memory by now, so the removal does not affect them. Base64 is plain
          // ASCII, which fromLatin1 takes over character by character: 5 bytes become 8
          // characters.
          data.Set(QStringLiteral("gt3Xml"), QString::fromLatin1(content.toBase64()));
          // The company and operator identifiers are handed back as the request gave them; nothing
          // here compares them with the entered company.
          data.Set(QStringLiteral("companyId"), FRequest.TextAt(QStringLiteral("companyId")));
          data.Set(QStringLiteral("operatorId"), FRequest.TextAt(QStringLiteral("operatorId")));
          data.Set(QStringLiteral("batchNumber"), record->GetWYSBH());
          // The month goes back in the caller's own form: "2024-03" stays "2024-03", although
          // "202403" was compared.
          data.Set(QStringLiteral("declareMonth"), sdyf);
          data.Set(QStringLiteral("declareStatus"), record->GetSBZTText());
          answer.Set(QStringLiteral("success"), true);
          answer.Set(QStringLiteral("data"), std::move(data));
          done = true;
        }
      });
}

// --- kind 10

bool TOptionWithDataBase::UpdateDJXH(const QString& request, QString& result) {
  if (!InitParams(request, result)) return false;
  return DoUpdateDJXH(result);
}

bool TOptionWithDataBase::DoUpdateDJXH(QString& result) {
  // The outcome is kept in a variable so that the connection can be switched off after the frame
  // has finished, whether the body succeeded, refused or raised an exception.
  const bool answered =
      GuardedAnswer(QStringLiteral("TOptionWithDataBase.DoUpdateDJXH"), result, [&](TJsonValue& answer, bool& done) {
        // Trimmed as in DoEnterCompany, since the number is compared exactly, here and in
        // FindValidCompany.
        const QString nsrsbh = FRequest.TextAt(QStringLiteral("nsrsbh")).trimmed();
        const IntfPtr<IKjywrInfo> entered = GetCurrentKjywr();
        // Only the company entered with its key: another would become current without one.
        if (!entered || nsrsbh.isEmpty() || nsrsbh != entered->GetNSRSBH()) {
          SetKHDFailure(answer, kmTaxpayerNumber);
        } else {
          const IntfPtr<IDKDJCompanyManager> manager = DKDJCompanyManager();
          // The company is looked up again although one is entered, so one that is no longer in
          // the valid list is refused before the tax office is asked.
          const IntfPtr<IKjywrInfo> company = FindValidCompany(nsrsbh);
          if (!company) {
            SetKHDFailure(answer, ExecDeviceConfigured() ? kmNotRegisteredDevice : kmNotRegistered);
          } else if (manager->UpdateDJXH(company.get(), nullptr) != 0) {
            // Zero is success here, unlike the true of GenerateQueryFile in kind 9.
            SetKHDFailure(answer, kmRegistrationUpdate);
          } else {
            // The object just refreshed becomes the current company in place of the one read at
            // the start, so later requests work with the object that UpdateDJXH was given.
            GlobalVars()->SetCurrentKjywr(company.get());
            TJsonValue data = TJsonValue::Object();
            // Read after the update, so the answer carries the number that the company object
            // holds then.
            data.Set(QStringLiteral("djxh"), company->GetDJXH());
            answer.Set(QStringLiteral("success"), true);
            answer.Set(QStringLiteral("data"), std::move(data));
            done = true;
          }
        }
      });
  DisconnectDatabase();
  return answered;
}
