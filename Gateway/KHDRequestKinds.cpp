/*
 * Maps a request's "khdId" and operation to the handler that carries it out, and deciphers the
 * encoded fields of a request. FindKHDRequestKind searches a table built on first use and hands
 * back a row whose handler the caller then runs. The database rows forward to a member of the
 * TOptionWithDataBase they are given, while the pass-through row ignores that object.
 * AnalysisRequestParam uses neither the table nor any other state of its own.
 */
#include "KHDRequestKinds.h"

#include "OptionWithDataBase.h"
#include "OptionWithNoDataBase.h"

#include "Common/Framework/CipherKeys.h"
#include "Common/Framework/TraceHelpers.h"
#include "Common/Framework/f_VandleDESCryptFile.h"

#include <QByteArray>

#include <vector>

namespace {

// clang-format off
// One row per request kind served; the persons, salary items, declarations
// and the pass-through add theirs here.
const std::vector<TKHDRequestKind>& Kinds() {
  // The lambdas capture nothing, which lets them convert to the plain function pointer
  // TKHDRequestHandler; one with a capture would not compile here. The vector is const and static,
  // so row pointers handed out stay valid between requests.
  static const std::vector<TKHDRequestKind> kinds = {
    {1, koDatabase, u"查询人员信息", [](TOptionWithDataBase& db, const QString& request, QString& result) { return db.QueryPersonInfos(request, result); }},
    {2, koDatabase, u"更新人员信息", [](TOptionWithDataBase& db, const QString& request, QString& result) { return db.UpdatePersonInfos(request, result); }},
    {3, koDatabase, u"添加人员信息", [](TOptionWithDataBase& db, const QString& request, QString& result) { return db.AddPersonInfos(request, result); }},
    {4, koDatabase, u"校验人员信息", [](TOptionWithDataBase& db, const QString& request, QString& result) { return db.VerifyPersonInfos(request, result); }},
    {5, koDatabase, u"专项附加扣除", [](TOptionWithDataBase& db, const QString& request, QString& result) { return db.AddZXFJKCInfos(request, result); }},
    {6, koDatabase, u"查询申报状态", [](TOptionWithDataBase& db, const QString& request, QString& result) { return db.GetDeclareStateInfo(request, result); }},
    {7, koDatabase, u"查询工资明细", [](TOptionWithDataBase& db, const QString& request, QString& result) { return db.GetSDXMInfos(request, result); }},
    {8, koDatabase, u"写入工资明细", [](TOptionWithDataBase& db, const QString& request, QString& result) { return db.AddGZXJInfos(request, result); }},
    {9, koDatabase, u"获取申报报文", [](TOptionWithDataBase& db, const QString& request, QString& result) { return db.GetDeclareInfos(request, result); }},
    {10, koDatabase, u"更新登记序号", [](TOptionWithDataBase& db, const QString& request, QString& result) { return db.UpdateDJXH(request, result); }},
    // The pass-through starts and stops the service library on its own.
    {20, koHttp, u"转发网络请求", [](TOptionWithDataBase&, const QString& request, QString& result) { return TOptionWithNoDataBase::HttpPost(request, result); }},
  };
  return kinds;
}
// clang-format on

}  // namespace

// Id and operation must both match: 20 with koHttp finds the pass-through, 20 with koDatabase
// gives null.
const TKHDRequestKind* FindKHDRequestKind(TKHDOperation operation, int64_t khdId) {
  for (const TKHDRequestKind& kind : Kinds())
    if (kind.KhdId == khdId && kind.Operation == operation) return &kind;
  return nullptr;
}

// --- encoded request fields

QString AnalysisRequestParam(const TJsonValue& request, const QString& fieldName) {
  // An absent member and one that is not a string count as empty, so neither reaches the decoding.
  const TJsonValue* member = request.Find(fieldName);
  const QString value = member && member->IsString() ? member->Text() : QString();
  QString text;
  if (!value.isEmpty()) {
    // Deciphered in memory: the persons' data never reaches a file.
    try {
      // Strict decoding gives no value on a malformed character instead of skipping it, so damaged
      // base64 never reaches the cipher.
      const auto decoded = QByteArray::fromBase64Encoding(value.toLatin1(), QByteArray::AbortOnBase64DecodingErrors);
      QByteArray plain;
      if (decoded && DecryptTextDES(*decoded, GatewayCipherKey(), plain)) text = QString::fromUtf8(plain);
    } catch (...) {
      text.clear();
    }
  }
  // Only the length is traced, which keeps the persons' data out of the trace; 0 stands for an
  // empty field and for one that did not decode.
  TraceMsg(QStringLiteral("请求内容：") + QString::number(text.size()));
  return text;
}
