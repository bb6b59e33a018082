// The payroll mode of the stand-in: what a payroll program does with the
// client in a month. "sync" hands over a payroll file: the register is
// listed, new employees verified and added, changed ones updated, and the
// month's salary items written and read back; the other commands ask for
// the declaration state, fetch the declaration file, hand over the special
// additional deductions and refresh the registration number.

#include "PayrollDriver.h"

#include "Common/Framework/CipherKeys.h"
#include "Common/Framework/f_VandleDESCryptFile.h"
#include "Platform/Currency.h"
#include "Platform/Json.h"

#include <QFile>
#include <QSet>

namespace {

// Turns the payroll commands into JSON requests to the client and the answers into printed lines
// and an exit status. A command checks its arguments and input first, then WithClient starts the
// client, runs the command's body and stops the client again. The bodies build requests with
// TMonth::Request, send them through Ask and judge the answers with Succeeded. Sync is the long
// one: later steps depend on the register listed first and on the entries refused on the way. The
// values of TExit become the exit status of the program.
enum TExit { keDone = 0, keFailed = 1, keRejected = 2 };

// The members of an employee that describe the person, and those that the
// month's salary item carries.
const char16_t* const kPersonMembers[] = {
    u"name",   u"identificationType", u"identificationNo", u"sex",   u"dateOfBirth", u"nation",
    u"mobile", u"entranceTime",       u"departureTime",    u"hired", u"employeeNo",  u"employStatus"};
// What an update sends for a person already in the register. Name, sex, date of birth and nation
// are not among these, so a change to them in the payroll file is not handed over.
const char16_t* const kChangeMembers[] = {u"identificationType", u"identificationNo", u"employeeNo", u"mobile",
                                          u"entranceTime",       u"departureTime"};
// Holds no identity: Sync adds the name, the document type and the number to each salary item
// itself.
const char16_t* const kPayMembers[] = {u"payment",
                                       u"taxFreeIncome",
                                       u"allowDonations",
                                       u"taxSavings",
                                       u"endowmentInsurance",
                                       u"medicalInsurance",
                                       u"unemploymentInsurance",
                                       u"housingFund",
                                       u"childrenDeduct",
                                       u"educationDeduct",
                                       u"loanDeduct",
                                       u"rentDeduct",
                                       u"maintainDeduct",
                                       u"annuity",
                                       u"healthInsurance",
                                       u"deferredTaxEndowmentInsurance",
                                       u"otherDeductions"};

// A request of a kind for the payroll's company and month.
struct TMonth {
  QString Company;
  QString Month;

  // The members common to the requests; callers add their own to the returned object. The kinds
  // used here are 1 list, 2 update, 3 add, 4 verify, 5 deductions, 6 status, 7 read items, 8 write
  // items, 9 declaration file and 10 refresh. None is 20, so SendRequest passes them all to
  // DKDJEvent.
  TJsonValue Request(int kind) const {
    TJsonValue request = TJsonValue::Object();
    request.Set(QStringLiteral("khdId"), kind);
    request.Set(QStringLiteral("nsrsbh"), Company);
    request.Set(QStringLiteral("sdyf"), Month);
    return request;
  }
};

// An answer that cannot be parsed becomes an empty object. It has no "success" member, so
// Succeeded turns it down and callers need no separate check. SendRequest adds the access key, so
// it is not set here.
TJsonValue Ask(TDriver& driver, const TJsonValue& request) {
  TJsonValue answer;
  QString error;
  if (!TJsonValue::TryParse(SendRequest(driver, request.ToJson()), answer, error)) answer = TJsonValue::Object();
  return answer;
}

// An answer without the member counts as failed.
bool Succeeded(const TJsonValue& answer) {
  const TJsonValue* success = answer.Find(QStringLiteral("success"));
  return success && success->ToBool();
}

QString Reason(const TJsonValue& answer) {
  return answer.TextAt(QStringLiteral("messageCode")) + QLatin1Char(' ') + answer.TextAt(QStringLiteral("message"));
}

// Identifies a person by document type and number together: type A with number 12 gives "A|12",
// which differs from "B|12". The register, the payroll file and the rejected entries are matched
// by this text, so the types must be spelled alike in all three.
QString KeyOf(const TJsonValue& entry) {
  return entry.TextAt(QStringLiteral("identificationType")) + QLatin1Char('|') +
         entry.TextAt(QStringLiteral("identificationNo"));
}

template <size_t N>
TJsonValue Pick(const TJsonValue& from, const char16_t* const (&members)[N]) {
  // Members that the source lacks are left out, not sent as null or empty.
  TJsonValue picked = TJsonValue::Object();
  for (const char16_t* member : members)
    if (const TJsonValue* value = from.Find(QString::fromUtf16(member))) picked.Set(QString::fromUtf16(member), *value);
  return picked;
}

// Prints the rejected entries of an answer; their keys.
QSet<QString> PrintRejected(const QString& step, const TJsonValue& answer) {
  // Stays empty when the answer has no employeeList, which callers read as nothing rejected.
  QSet<QString> keys;
  const TJsonValue* list = answer.FindPath(QStringLiteral("data.employeeList"));
  for (int32_t i = 0; list && i < list->Count(); ++i) {
    const TJsonValue& entry = list->At(i);
    keys.insert(KeyOf(entry));
    // All four texts go in with one arg call, so a "%2" inside a name or an error is not taken for
    // a place marker.
    PrintLine(QStringLiteral("%1: rejected %2 (%3): %4")
                  .arg(step, entry.TextAt(QStringLiteral("name")), entry.TextAt(QStringLiteral("identificationType")),
                       entry.TextAt(QStringLiteral("error"))));
  }
  return keys;
}

bool ReadFile(const QString& path, QByteArray& content) {
  QFile in(path);
  if (!in.open(QIODevice::ReadOnly)) return false;
  content = in.readAll();
  return true;
}

// COMPANY MONTH [FILE]; false with the usage printed.
bool MonthArguments(const QStringList& arguments, int count, TMonth& month) {
  // The count includes FILE, so a caller that passes 3 may read arguments[2] once this has
  // returned true.
  if (arguments.size() != count) {
    // Fail returns 2, which in this mode means rejected entries. Its result is therefore dropped
    // here and in the commands, and keFailed is returned instead.
    Fail(QStringLiteral("expected COMPANY MONTH%1").arg(count == 3 ? QStringLiteral(" FILE") : QString()));
    return false;
  }
  month = {arguments[0], arguments[1]};
  return true;
}

// Runs a command's body with the client started.
template <class Body>
int WithClient(TDriver& driver, Body&& body) {
  // StartClient has already printed the reason.
  if (!StartClient(driver)) return keFailed;
  // The body has to come back by returning, since the manager is released after it.
  const int status = body();
  std::fflush(stdout);
  StopClient(driver);
  return status;
}

// --- sync

int Sync(TDriver& driver, const TJsonValue& payroll) {
  // Company and month come from the payroll file, not from the command line as in the other
  // commands.
  const TMonth month{payroll.TextAt(QStringLiteral("company")), payroll.TextAt(QStringLiteral("month"))};
  const TJsonValue* employees = payroll.Find(QStringLiteral("employees"));
  if (!employees || !employees->IsArray()) {
    Fail(QStringLiteral("the payroll file has no \"employees\" array"));
    return keFailed;
  }
  // Remembers refused entries while the run goes on for the others, and decides the exit status at
  // the end.
  bool rejected = false;

  TJsonValue list = month.Request(1);
  list.Set(QStringLiteral("mode"), QStringLiteral("1"));
  const TJsonValue listed = Ask(driver, list);
  if (!Succeeded(listed)) {
    PrintLine(QStringLiteral("register: failed: ") + Reason(listed));
    return keFailed;
  }
  // A set, so the number printed below counts different persons and not list entries.
  QSet<QString> registered;
  const TJsonValue* persons = listed.FindPath(QStringLiteral("data.employeeList"));
  for (int32_t i = 0; persons && i < persons->Count(); ++i) registered.insert(KeyOf(persons->At(i)));
  PrintLine(QStringLiteral("register: %1 persons").arg(registered.size()));

  // New employees: checked first, so that one refused entry keeps no other out.
  TJsonValue fresh = TJsonValue::Array();
  TJsonValue known = TJsonValue::Array();
  for (int32_t i = 0; i < employees->Count(); ++i) {
    const TJsonValue& employee = employees->At(i);
    // With A|1 in the register and A|1 and A|2 in the payroll, the first goes to known with its
    // six change members and the second to fresh with its twelve person members.
    if (registered.contains(KeyOf(employee)))
      known.Append(Pick(employee, kChangeMembers));
    else
      fresh.Append(Pick(employee, kPersonMembers));
  }
  // Declared outside the block because the salary items must leave these persons out too. It stays
  // empty when nobody is new.
  QSet<QString> refused;
  if (fresh.Count() > 0) {
    TJsonValue verify = month.Request(4);
    verify.Set(QStringLiteral("employeeList"), fresh);
    const TJsonValue verified = Ask(driver, verify);
    if (!Succeeded(verified)) {
      PrintLine(QStringLiteral("verify: failed: ") + Reason(verified));
      return keFailed;
    }
    refused = PrintRejected(QStringLiteral("verify"), verified);
    rejected = rejected || !refused.isEmpty();
    // Of three new employees with one refused, the other two are added. With all refused no add
    // request is sent, and the line below reports 0 persons.
    TJsonValue accepted = TJsonValue::Array();
    for (int32_t i = 0; i < fresh.Count(); ++i)
      if (!refused.contains(KeyOf(fresh.At(i)))) accepted.Append(fresh.At(i));
    if (accepted.Count() > 0) {
      TJsonValue add = month.Request(3);
      add.Set(QStringLiteral("employeeList"), accepted);
      const TJsonValue added = Ask(driver, add);
      // These entries passed the check just before, so a "data" member in the answer counts as a
      // failure even when "success" is true. Its employeeList, if there is one, is printed.
      if (!Succeeded(added) || added.Find(QStringLiteral("data"))) {
        PrintLine(QStringLiteral("add: failed: ") + Reason(added));
        PrintRejected(QStringLiteral("add"), added);
        return keFailed;
      }
    }
    PrintLine(QStringLiteral("add: %1 persons").arg(accepted.Count()));
  }
  if (known.Count() > 0) {
    TJsonValue update = month.Request(2);
    update.Set(QStringLiteral("employeeList"), known);
    const TJsonValue updated = Ask(driver, update);
    if (!Succeeded(updated)) {
      PrintLine(QStringLiteral("update: failed: ") + Reason(updated));
      return keFailed;
    }
    // Rejected updates affect the exit status but are not put into refused: these persons are in
    // the register already, so their salary items are still written.
    const QSet<QString> kept = PrintRejected(QStringLiteral("update"), updated);
    rejected = rejected || !kept.isEmpty();
    PrintLine(QStringLiteral("update: %1 persons checked").arg(known.Count()));
  }

  // The month's wages of everybody in the register now.
  TJsonValue items = TJsonValue::Array();
  // The payment sent for each identification number, as text, for comparison with the items read
  // back.
  QHash<QString, QString> payments;
  for (int32_t i = 0; i < employees->Count(); ++i) {
    const TJsonValue& employee = employees->At(i);
    // A refused person was not added to the register, so no wages are sent for them.
    if (refused.contains(KeyOf(employee))) continue;
    TJsonValue item = Pick(employee, kPayMembers);
    for (const char16_t* member : {u"name", u"identificationType", u"identificationNo"})
      item.Set(QString::fromUtf16(member), employee.TextAt(QString::fromUtf16(member)));
    Currency payment;
    Currency::TryParse(employee.TextAt(QStringLiteral("payment")), payment);
    // Two decimals give both sides one form: 5000 becomes "5000.00" and 5000.5 becomes "5000.50".
    payments.insert(employee.TextAt(QStringLiteral("identificationNo")), payment.ToFixed(2));
    items.Append(std::move(item));
  }
  TJsonValue write = month.Request(8);
  write.Set(QStringLiteral("sdxm"), QStringLiteral("0101"));
  write.Set(QStringLiteral("taxList"), items);
  const TJsonValue written = Ask(driver, write);
  if (!Succeeded(written)) {
    PrintLine(QStringLiteral("salary items: failed: ") + Reason(written));
    return keFailed;
  }
  // Ends before the read-back, because payments still holds the rejected items and the count below
  // would expect them.
  if (!PrintRejected(QStringLiteral("salary items"), written).isEmpty()) return keRejected;
  PrintLine(QStringLiteral("salary items: %1 written").arg(items.Count()));

  TJsonValue read = month.Request(7);
  // Has to be the same sdxm as in the write request, or the read asks for other items than those
  // just written.
  read.Set(QStringLiteral("sdxm"), QStringLiteral("0101"));
  const TJsonValue back = Ask(driver, read);
  const TJsonValue* taxList = back.FindPath(QStringLiteral("data.taxList"));
  // A successful answer without a list is a failure too, as there is nothing to compare.
  if (!Succeeded(back) || !taxList) {
    PrintLine(QStringLiteral("read back: failed: ") + Reason(back));
    return keFailed;
  }
  int matched = 0;
  for (int32_t i = 0; i < taxList->Count(); ++i) {
    const TJsonValue& entry = taxList->At(i);
    const QString number = entry.TextAt(QStringLiteral("identificationNo"));
    // The month may hold items of persons outside this payroll; they are passed over and not
    // counted.
    if (!payments.contains(number)) continue;
    // Compared as text, so an amount that comes back as "5000" would not equal "5000.00".
    if (payments.value(number) != entry.TextAt(QStringLiteral("payment"))) {
      PrintLine(QStringLiteral("read back: %1 has %2, the payroll %3")
                    .arg(entry.TextAt(QStringLiteral("name")), entry.TextAt(QStringLiteral("payment")),
                         payments.value(number)));
      return keFailed;
    }
    ++matched;
  }
  // Catches items that were written but did not come back: with three sent and two found it prints
  // "2 of 3" and fails.
  if (matched != payments.size()) {
    PrintLine(QStringLiteral("read back: %1 of %2 items found").arg(matched).arg(payments.size()));
    return keFailed;
  }
  PrintLine(QStringLiteral("read back: %1 items as written").arg(matched));
  // Rejections from verify and update end up here; a rejected salary item has returned earlier.
  return rejected ? keRejected : keDone;
}

}  // namespace

QString PayrollUsage() {
  // Continues the usage text that the driver prints, so the first lines are indented to stand
  // below its "usage:" lines.
  return QStringLiteral(
      "       payroll-driver INSTALL_DIR [--key-file FILE] sync PAYROLL.json\n"
      "       payroll-driver INSTALL_DIR [--key-file FILE] status COMPANY MONTH\n"
      "       payroll-driver INSTALL_DIR [--key-file FILE] declaration-file COMPANY MONTH OUT\n"
      "       payroll-driver INSTALL_DIR [--key-file FILE] deductions COMPANY MONTH FILE\n"
      "       payroll-driver INSTALL_DIR [--key-file FILE] refresh-djxh COMPANY MONTH\n"
      "A payroll file is a JSON object: \"company\" (the taxpayer number), \"month\"\n"
      "(yyyy-MM) and \"employees\", an array of objects with the person's\n"
      "\"identificationType\" (the document type's caption), \"identificationNo\",\n"
      "\"name\", \"sex\" (\"1\" male, \"0\" female), \"dateOfBirth\", \"nation\",\n"
      "\"employeeNo\", \"entranceTime\", \"departureTime\", \"mobile\", \"hired\", and the\n"
      "month's pay as numbers: \"payment\", \"taxFreeIncome\", \"allowDonations\",\n"
      "\"taxSavings\", \"endowmentInsurance\", \"medicalInsurance\",\n"
      "\"unemploymentInsurance\", \"housingFund\", \"childrenDeduct\", \"educationDeduct\",\n"
      "\"loanDeduct\", \"rentDeduct\", \"maintainDeduct\", \"annuity\", \"healthInsurance\",\n"
      "\"deferredTaxEndowmentInsurance\", \"otherDeductions\". The deductions FILE is\n"
      "the list the special-deduction service takes (a JSON array), sent enciphered.\n"
      "Exit status: 0 when all was done, 2 with rejected entries, 1 on a failure.\n");
}

int RunSync(TDriver& driver, const QStringList& arguments) {
  QByteArray content;
  // The count is tested first, so arguments[0] is not touched when no file was given.
  if (arguments.size() != 1 || !ReadFile(arguments[0], content)) {
    Fail(QStringLiteral("sync: a readable payroll file is expected"));
    return keFailed;
  }
  TJsonValue payroll;
  QString error;
  if (!TJsonValue::TryParse(QString::fromUtf8(content), payroll, error) || !payroll.IsObject()) {
    Fail(QStringLiteral("sync: the payroll file is no JSON object: ") + error);
    return keFailed;
  }
  // Reached with a parsed object, so an unusable payroll file does not start the client.
  return WithClient(driver, [&] { return Sync(driver, payroll); });
}

int RunStatus(TDriver& driver, const QStringList& arguments) {
  TMonth month;
  if (!MonthArguments(arguments, 2, month)) return keFailed;
  return WithClient(driver, [&] {
    // Asks once for each bblb from 1 to 3 and prints the answers whole, as JSON. One that could
    // not be parsed shows as an empty object.
    for (int bblb = 1; bblb <= 3; ++bblb) {
      TJsonValue request = month.Request(6);
      request.Set(QStringLiteral("bblb"), bblb);
      PrintLine(QStringLiteral("bblb %1: %2").arg(bblb).arg(Ask(driver, request).ToJson()));
    }
    return static_cast<int>(keDone);
  });
}

int RunDeclarationFile(TDriver& driver, const QStringList& arguments) {
  TMonth month;
  if (!MonthArguments(arguments, 3, month)) return keFailed;
  return WithClient(driver, [&] {
    const TJsonValue answer = Ask(driver, month.Request(9));
    if (!Succeeded(answer)) {
      PrintLine(QStringLiteral("declaration file: failed: ") + Reason(answer));
      return static_cast<int>(keFailed);
    }
    // The file holds the persons' data: its owner alone reads it.
    QFile out(arguments[2]);
    // The file travels as Base64 inside the JSON answer. The decoded length is what the write is
    // checked against and what is printed.
    const QByteArray file = QByteArray::fromBase64(answer.TextAt(QStringLiteral("data.gt3Xml")).toLatin1());
    // A short write counts as a failure, and Truncate keeps no tail of a longer file from an
    // earlier run.
    if (!out.open(QIODevice::WriteOnly | QIODevice::Truncate) || out.write(file) != file.size()) {
      Fail(QStringLiteral("%1 cannot be written").arg(arguments[2]));
      return static_cast<int>(keFailed);
    }
    out.setPermissions(QFile::ReadOwner | QFile::WriteOwner);
    // The size fills %1 first; the second arg call then takes the lowest markers left, %2 and %3.
    PrintLine(QStringLiteral("declaration file: %1 bytes, declaration %2, %3")
                  .arg(file.size())
                  .arg(answer.TextAt(QStringLiteral("data.batchNumber")),
                       answer.TextAt(QStringLiteral("data.declareStatus"))));
    return static_cast<int>(keDone);
  });
}

int RunDeductions(TDriver& driver, const QStringList& arguments) {
  TMonth month;
  QByteArray list;
  if (!MonthArguments(arguments, 3, month)) return keFailed;
  // Read before the client starts, so an unreadable list sends nothing.
  if (!ReadFile(arguments[2], list)) {
    Fail(QStringLiteral("%1 cannot be read").arg(arguments[2]));
    return keFailed;
  }
  return WithClient(driver, [&] {
    // Works in place: from here on list holds the enciphered bytes and no longer the JSON text.
    // They are not valid text, hence the Base64 before they go into the request.
    TDes(GatewayCipherKey()).CryptBytes(list, false);
    TJsonValue request = month.Request(5);
    request.Set(QStringLiteral("zxfjkcList"), QString::fromLatin1(list.toBase64()));
    const TJsonValue answer = Ask(driver, request);
    PrintLine(Succeeded(answer) ? QStringLiteral("deductions: handed over")
                                : QStringLiteral("deductions: failed: ") + Reason(answer));
    return static_cast<int>(Succeeded(answer) ? keDone : keFailed);
  });
}

int RunRefreshDjxh(TDriver& driver, const QStringList& arguments) {
  TMonth month;
  if (!MonthArguments(arguments, 2, month)) return keFailed;
  return WithClient(driver, [&] {
    // Company and month are all this request needs. The new number is read from the same answer,
    // so no second request follows.
    const TJsonValue answer = Ask(driver, month.Request(10));
    PrintLine(Succeeded(answer) ? QStringLiteral("djxh: ") + answer.TextAt(QStringLiteral("data.djxh"))
                                : QStringLiteral("djxh: failed: ") + Reason(answer));
    return static_cast<int>(Succeeded(answer) ? keDone : keFailed);
  });
}
