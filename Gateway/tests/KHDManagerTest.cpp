// The client manager's dispatch where no start-up is needed, its answers on
// system strings, and the decoding of encoded request fields.

#include "Gateway/KHDManager.h"
#include "Gateway/KHDMessages.h"
#include "Gateway/KHDRequestKinds.h"
#include "Gateway/OptionWithDataBase.h"

#include "Common/Framework/CipherKeys.h"
#include "Common/Framework/f_VandleDESCryptFile.h"
#include "Platform/IntfPtr.h"

#include <gtest/gtest.h>

namespace {

// Uses EXPECT because ASSERT needs a function that returns void. A text that does not parse marks
// the test as failed, and the value is still returned.
TJsonValue Parsed(const QString& text) {
  TJsonValue value;
  QString error;
  EXPECT_TRUE(TJsonValue::TryParse(text, value, error)) << text.toStdString();
  return value;
}

TEST(KHDManager, KindsNoOperationServesGetTheParameterError) {
  const IntfPtr<TKel_KHD_Manager> manager(new TKel_KHD_Manager());
  struct Case {
    const char* request;
    bool hasData;  // the dispatcher's own answer carries an empty data object
  };
  const Case cases[] = {
      {"{\"khdId\":1}", true},       // a database kind sent to the pass-through
      {"{}", true},                  // no kind at all
      {"{\"khdId\":\"20\"}", true},  // a kind must be a number
      {"abc", false},                // no JSON: the parsing step's answer
      {"[1,2]", false},              // JSON, but no object
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.request);
    QString result;
    EXPECT_FALSE(manager->Http(QString::fromUtf8(c.request), result));
    const TJsonValue answer = Parsed(result);
    EXPECT_EQ(answer.TextAt(QStringLiteral("messageCode")), QStringLiteral("10000001"));
    EXPECT_EQ(answer.TextAt(QStringLiteral("message")), KHDMessageText(kmParameter));
    EXPECT_FALSE(answer.Find(QStringLiteral("success"))->ToBool());
    // The data object tells the two sources of the same error code apart: the first three rows
    // parse to an object and reach the dispatcher, the last two stop at the parsing step.
    EXPECT_EQ(answer.Find(QStringLiteral("data")) != nullptr, c.hasData);
  }
  QString result;
  // Database operations need a start-up, but the text is checked before that, so a bad request
  // must not trigger one.
  EXPECT_FALSE(manager->Database(QStringLiteral("abc"), result));
  EXPECT_FALSE(manager->Started()) << "no start-up for a text that is no JSON";
}

TEST(KHDManager, AnswersReplaceTheResultStringAndExceptionsLeaveItAlone) {
  const IntfPtr<TKel_KHD_Manager> manager(new TKel_KHD_Manager());
  BSTR request = nullptr;
  SysAssignString(request, QStringLiteral("{\"khdId\":3}"));
  BSTR result = nullptr;
  // The result starts as an allocated string, because HttpEvent gets its address and has to
  // replace what is already there.
  SysAssignString(result, QStringLiteral("old"));
  EXPECT_FALSE(manager->HttpEvent(request, &result));
  EXPECT_EQ(Parsed(SysStringToQString(result)).TextAt(QStringLiteral("messageCode")), QStringLiteral("10000001"));
  // The caller still owns whatever string the pointer holds after the call, so it is freed here
  // and not the "old" one that was assigned first.
  SysFreeString(result);
  SysFreeString(request);
}

TEST(KHDMessages, TextsTakeTheirArgument) {
  // Here the argument goes between the brackets of a fixed sentence; for kmStartUp below it is the
  // whole text.
  EXPECT_EQ(KHDMessageText(kmCompanyUpdate, QStringLiteral("110108")),
            QStringLiteral("更新企业[110108]信息失败，请稍候再试或联系软件服务商协助解决。"));
  EXPECT_EQ(KHDMessageText(kmStartUp, QStringLiteral("服务配置文件不存在。")), QStringLiteral("服务配置文件不存在。"));
  EXPECT_EQ(KHDMessageCode(kmNotAuthorised), QStringLiteral("10000206"));
  // Walks the enumeration from 0 up to kmCount, so a message added without an eight-character code
  // fails here, with its number in the output.
  for (int m = 0; m < kmCount; ++m) EXPECT_EQ(KHDMessageCode(TKHDMessage(m)).size(), 8) << m;
}

TEST(KHDRequestParam, AnEncodedFieldIsDecipheredAndAnythingElseGivesNothing) {
  QByteArray cipher = QByteArrayLiteral("[{\"xm\":\"张三\"}]");
  // Enciphers in place, so from here on the array holds the cipher bytes and no longer the JSON
  // text.
  TDes(GatewayCipherKey()).CryptBytes(cipher, false);
  TJsonValue request = TJsonValue::Object();
  // Base64 is plain ASCII, so the Latin-1 conversion loses nothing. Decoding has to undo the steps
  // in reverse: Base64, then the cipher, then UTF-8.
  request.Set(QStringLiteral("good"), QString::fromLatin1(cipher.toBase64()));
  request.Set(QStringLiteral("notBase64"), QStringLiteral("***"));
  request.Set(QStringLiteral("empty"), QString());
  EXPECT_EQ(AnalysisRequestParam(request, QStringLiteral("good")), QStringLiteral("[{\"xm\":\"张三\"}]"));
  // Three ways to have no usable field: characters outside the Base64 alphabet, an empty text, and
  // a name the request does not hold. All three give an empty text, so a caller cannot tell them
  // apart.
  for (const char* name : {"notBase64", "empty", "absent"})
    EXPECT_TRUE(AnalysisRequestParam(request, QString::fromLatin1(name)).isEmpty()) << name;
}

TEST(OptionWithDataBase, TheIncomeMonthIsAMonthInEitherForm) {
  struct Case {
    const char* sdyf;
    const char* period;
  };
  // "2024-13" and "2024-00" have the right shape but a month outside 1 to 12. The other refused
  // texts fail on their shape: a wrong separator, a short year, a month of one digit, or nothing
  // at all.
  const Case cases[] = {{"2024-02", "202402"}, {"202402", "202402"}, {"2024-13", ""}, {"2024-00", ""},
                        {"2024/02", ""},       {"24-02", ""},        {"", ""},        {"2024-2", ""}};
  for (const Case& c : cases)
    EXPECT_EQ(TOptionWithDataBase::PeriodMonth(QString::fromLatin1(c.sdyf)), QString::fromLatin1(c.period)) << c.sdyf;
}

TEST(OptionWithDataBase, TheRootIsTheLibraryFolderWithoutASubApplicationFolder) {
  EXPECT_EQ(TOptionWithDataBase(QStringLiteral("/opt/brevik/"), {}).ClientRoot(), QStringLiteral("/opt/brevik/"));
  // The last two folders, AppModules/KelKHD, are taken off, and the trailing separator stays.
  EXPECT_EQ(TOptionWithDataBase(QStringLiteral("/opt/c/AppModules/KelKHD/"), {}).ClientRoot(),
            QStringLiteral("/opt/c/"));
}

TEST(OptionWithDataBase, AStartUpWithoutTheServiceLibraryAnswersTheLoadFailure) {
  // The folder does not exist, so the service library cannot be loaded from it and the start-up
  // stops at that step.
  TOptionWithDataBase database(QStringLiteral("/nonexistent/"), {});
  QString result;
  EXPECT_FALSE(database.InitDKDJEnvironment(QStringLiteral("{\"nsrsbh\":\"1\"}"), result));
  const TJsonValue answer = Parsed(result);
  EXPECT_EQ(answer.TextAt(QStringLiteral("messageCode")), QStringLiteral("10000101"));
  EXPECT_EQ(answer.TextAt(QStringLiteral("message")),
            QStringLiteral("加载服务组件失败，请检查代扣代缴系统是否正确安装。"));
  EXPECT_FALSE(answer.Find(QStringLiteral("data")));
  // The failed start-up must leave nothing half started, so the stop has no work and says so with
  // false.
  EXPECT_FALSE(database.FinalDKDJEnvironment()) << "nothing to stop";
}

}  // namespace
