/*
 * Turns a message number into the code and text of an answer. The enumerator is used directly as
 * the index into the table, so a new message needs its row at the same position as its enumerator.
 * SetKHDFailure builds on the code and text lookups, and the ready-made answers build on it.
 */
#include "KHDMessages.h"

namespace {

// In the order of TKHDMessage.
// clang-format off
const TKHDMessageRow kMessages[kmCount] = {
  {"10000001", u"当前系统参数异常，请重启软件再试或联系软件服务商协助解决。"},
  {"10000002", u"当前纳税人识别号异常，请重启软件再试或联系软件服务商协助解决。"},
  {"10000003", u"当前所得月份异常，请重启软件再试或联系软件服务商协助解决。"},
  {"10000004", u"当前参数【%s】异常，请重启软件再试或联系软件服务商协助解决。"},
  {"10000101", u""},
  {"10000201", u"申报软件中还未注册当前企业，请确认是否插入正确的安全U盾。如需将企业注册至申报软件中请点击【自动注册】。"},
  {"10000202", u"申报软件中还未注册当前企业，如需将企业注册至申报软件中请点击【自动注册】。"},
  {"10000203", u"该企业初始化业务信息失败，请稍候再试或联系软件服务商协助解决。"},
  {"10000204", u"更新企业[%s]信息失败，请稍候再试或联系软件服务商协助解决。"},
  {"10000205", u"单位登记信息更新失败，请检查网络并重新登录系统进行重试。"},
  // Our own: the caller holds no pairing key of the company.
  {"10000206", u"外部程序未获授权，请在申报软件【外部程序接入】中为当前企业生成接入密钥。"},
  {"10000301", u"工资表中人员添加至个税申报软件异常，请稍候再试或联系软件服务商协助解决。"},
  {"10000401", u"创建工资明细数据失败，请稍候再试或联系软件服务商协助解决。"},
  {"10000402", u"工资表导入个税申报软件异常，请稍候再试或联系软件服务商协助解决。"},
  {"10000404", u"您本月【%s】数据已经申报，不能修改明细数据。"},
  {"10000501", u"未查询到当前月份[%s]的申报信息"},
  {"10000502", u"综合所得申报报文生成失败，请稍候再试或联系软件服务商协助解决。"},
  {"10000701", u""},
  {"10000801", u"发送请求异常，请稍候再试或联系软件服务商协助解决！"},
  {"10000802", u"返回参数解析失败，请稍候再试或联系软件服务商协助解决。"},
  {"10000901", u""},
  {"10009999", u"申报软件组件异常，请稍候再试或联系软件服务商协助解决。"},
};
// clang-format on

}  // namespace

// The index is not checked: the message must be below kmCount.
const TKHDMessageRow& KHDMessage(TKHDMessage message) { return kMessages[message]; }

QString KHDMessageCode(TKHDMessage message) { return QString::fromLatin1(kMessages[message].Code); }

// A row with an empty text, such as kmDeductions, returns the argument itself. kmMonthDeclared
// puts it in place of "%s", and a row without "%s" ignores it.
QString KHDMessageText(TKHDMessage message, const QString& argument) {
  const QString text = QString::fromUtf16(kMessages[message].Text);
  if (text.isEmpty()) return argument;
  return text.contains(QLatin1String("%s")) ? QString(text).replace(QLatin1String("%s"), argument) : text;
}

// Leaves "success" alone, so the answer must already hold false there.
void SetKHDFailure(TJsonValue& answer, TKHDMessage message, const QString& argument) {
  answer.Set(QStringLiteral("messageCode"), KHDMessageCode(message));
  answer.Set(QStringLiteral("message"), KHDMessageText(message, argument));
}

// Starting from false means that an answer abandoned halfway still reads as a failure.
TJsonValue NewKHDAnswer() {
  TJsonValue answer = TJsonValue::Object();
  answer.Set(QStringLiteral("success"), false);
  return answer;
}

TJsonValue KHDParameterError() {
  TJsonValue answer = TJsonValue::Object();
  answer.Set(QStringLiteral("data"), TJsonValue::Object());
  answer.Set(QStringLiteral("success"), false);
  SetKHDFailure(answer, kmParameter);
  return answer;
}
