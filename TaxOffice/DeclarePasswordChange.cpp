// The tax office's change of a company's declaration password ("6029"):
// the old password's digest checked against the register's, the new one
// kept in its place. Neither digest is kept with the request or logged.

#include "TaxOffice.h"

#include "TaxOfficeProtocol.h"

namespace {

bool IsDigest(const QString& text) {
  if (text.size() != 32) return false;
  for (const QChar c : text)
    if (!((c >= QLatin1Char('0') && c <= QLatin1Char('9')) || (c >= QLatin1Char('a') && c <= QLatin1Char('f'))))
      return false;
  return true;
}

}  // namespace

TTaxAnswer TTaxOffice::ChangeDeclarePassword(const TTaxRequest& request) {
  const QString nsrsbh = request.head.value(QLatin1String(kHeadNsrsbh)).trimmed();
  const std::vector<TRegisteredCompany> companies = FRegistry.CompaniesByCode(nsrsbh);
  if (nsrsbh.isEmpty() || companies.empty())
    return {kTaxOfficeRefused, QStringLiteral("税务机关没有纳税人识别号为【%1】的企业。").arg(nsrsbh.left(64)), {}, {}};
  const QString oldDigest = request.head.value(QLatin1String(kHeadOldPasswordDigest));
  const QString newDigest = request.head.value(QLatin1String(kHeadNewPasswordDigest));
  if (!IsDigest(oldDigest) || !IsDigest(newDigest))
    return {kTaxOfficeRefused, QStringLiteral("申报密码修改请求缺少密码摘要。"), {}, {}};
  const QString& djxh = companies.front().djxh;
  if (!FRegistry.CheckDeclarePassword(djxh, oldDigest))
    return {kOldDeclarePasswordWrong, QStringLiteral("原申报密码不正确。"), {}, {}};
  FRegistry.SetDeclarePassword(djxh, newDigest);
  return {0, QStringLiteral("申报密码修改成功。"), {}, {}};
}
