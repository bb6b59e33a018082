/*
 * Turns a computed tax-item row into the figures the calculation view lists, and into a JSON
 * detail on request. The constructor copies the row's amounts once and adds the earlier months'
 * sums where the kind is taxed cumulatively, so a later change to the row does not reach those
 * fields. Detail goes back to the kept row and the kept sums instead, and so gives the month's own
 * amounts beside what came before.
 */
#include "YKYJCalcItem.h"
#include "YKYJTaxItem.h"

#include "Common/Framework/ExactAmount.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

// These names are the keys for reading an item by text: the export passes each column's field name
// to GetValue. GH, XM, ZZLX and ZZHM have no getter in the class.
BREVIK_PROPERTIES(TYKYJCalcItem) {
  Field("KJYWRID", &Self::FKJYWRID);
  Field("NSRID", &Self::FNSRID);
  Field("GH", &Self::FGH);
  Field("XM", &Self::FXM);
  Field("ZZLX", &Self::FZZLX);
  Field("ZZHM", &Self::FZZHM);
  Field("SDYF", &Self::FSDYF);
  Field("SDXM", &Self::FSDXM);
  Field("SRE", &Self::FSRE);
  Field("LJSRE", &Self::FLJSRE);
  Field("MSSD", &Self::FMSSD);
  Field("FY", &Self::FFY);
  Field("JCFY", &Self::FJCFY);
  Field("ZXKC", &Self::FZXKC);
  Field("QTKC", &Self::FQTKC);
  Field("ZXFJKC", &Self::FZXFJKC);
  Field("QT", &Self::FQT);
  Field("ZYKCDJZE", &Self::FZYKCDJZE);
  Field("YNSSDE", &Self::FYNSSDE);
  Field("SL", &Self::FSL);
  Field("SSKCS", &Self::FSSKCS);
  Field("YNSE", &Self::FYNSE);
  Field("JMSE", &Self::FJMSE);
  Field("YINGKJSE", &Self::FYINGKJSE);
  Field("YKJSE", &Self::FYKJSE);
  Field("YBTSE", &Self::FYBTSE);
}

// For a kind that is not cumulative FEarlier stays at zero, so the additions below serve both
// cases. With an earlier SRE of 20000 and 10000 in the row, a cumulative item gets SRE 30000 and
// LJSRE 20000; another gets SRE 10000 and the row's own LJSRE.
TYKYJCalcItem::TYKYJCalcItem(IKel_YKYJ_TaxItem* row, const TYKYJEarlierMonths& earlier, bool cumulative,
                             Currency deduction)
    : FRow(row), FEarlier(cumulative ? earlier : TYKYJEarlierMonths()) {
  // The row must not be null, and a row of another class makes this cast throw std::bad_cast.
  const TKel_YKYJ_TaxItem& item = dynamic_cast<const TKel_YKYJ_TaxItem&>(*row->GetObject());
  const TYKYJEarlierMonths& before = FEarlier;
  FKJYWRID = item.FKJYWRID;
  FNSRID = item.FNSRID;
  FGH = item.FGH;
  FXM = item.FXM;
  FZZLX = item.FZZLX;
  FZZHM = item.FZZHM;
  FSDYF = item.FSDYF;
  FSDXM = item.FSDXM;
  FSRE = before.SRE + item.FSRE;
  // Cumulative kinds keep the earlier months' income in the row's LJSRE as
  // well; the equity incentive keeps the year's earlier exercises there.
  FLJSRE = cumulative ? before.SRE : item.FLJSRE;
  FMSSD = before.MSSD + item.FMSSD;
  FFY = before.FY + item.FFY;
  FJCFY = deduction;
  FZXKC = before.Special + item.FBQZXKC->FBQZXKCHJ;
  FQTKC = before.Other + item.FBQQTKC->FBQQTKCHJ;
  // Unlike the sums above, this total and FQT get no earlier months added: FQT stays the month's
  // amount even where FQTKC covers the year.
  FZXFJKC = item.FLJZXFJKC->FBQZXFJKCHJ;
  FQT = item.FBQQTKC->FQT;
  FZYKCDJZE = before.Donations + item.FZYKCDJZE;
  FYNSSDE = item.FYNSSDE;
  // The row keeps the rate as a fraction; the item gives it in percent.
  FSL = (TExactAmount(item.FSL) * TExactAmount(100)).Stored();
  FSSKCS = item.FSSKCS;
  FYNSE = item.FYNSE;
  FJMSE = item.FJMSE;
  FYINGKJSE = item.FYINGKJSE;
  FYKJSE = item.FYKJSE;
  FYBTSE = item.FYBTSE;
}

IntfPtr<INsrItem> TYKYJCalcItem::GetNsr() { return FRow ? FRow->GetNsr() : nullptr; }

// An item made by the default constructor has no row and gives an empty array; otherwise the array
// holds one object.
QString TYKYJCalcItem::Detail() const {
  QJsonArray detail;
  if (!FRow) return QString::fromLatin1(QJsonDocument(detail).toJson(QJsonDocument::Compact));
  const TKel_YKYJ_TaxItem& item = dynamic_cast<const TKel_YKYJ_TaxItem&>(*FRow->GetObject());
  const TKel_YKYJ_BQZXKC& special = *item.FBQZXKC;
  const TKel_YKYJ_BQQTKC& other = *item.FBQQTKC;
  const TKel_YKYJ_LJZXFJKC& additional = *item.FLJZXFJKC;
  QJsonObject object{{QStringLiteral("SDXM"), item.FSDXM}};
  // LJSRE is read from the item, not the row, so that a cumulative kind shows the earlier months'
  // income as the constructor set it.
  const std::pair<const char*, Currency> amounts[] = {
      {"SRE", item.FSRE},
      {"LJSRE", FLJSRE},
      {"MSSD", item.FMSSD},
      {"LSMSSR", FEarlier.MSSD},
      {"JBYLAOBXF", special.FJBYLAOBXF},
      {"JBYLBXF", special.FJBYLBXF},
      {"SYBXF", special.FSYBXF},
      {"ZFGJJ", special.FZFGJJ},
      {"BQZXKCHJ", special.FBQZXKCHJ},
      {"ZNJYZCLJ", additional.FZNJYZC},
      {"ZFDKLXZCLJ", additional.FZFDKLXZC},
      {"ZFZJZCLJ", additional.FZFZJZC},
      {"SYLRZCLJ", additional.FSYLRZC},
      {"JXJYZCLJ", additional.FJXJYZC},
      {"BQZXFJKCHJLJ", additional.FBQZXFJKCHJ},
      {"NJ", other.FNJ},
      {"SYJKBX", other.FSYJKBX},
      {"SYYLBX", other.FSYYLBX},
      {"QT", other.FQT},
      {"BQQTKCHJ", other.FBQQTKCHJ},
      {"ZYKCDJZE", item.FZYKCDJZE},
      // The bonus is taxed apart from the month's wages, so no shortfall of
      // them below the expense deduction is carried into it.
      {"YGZXJSDYJCFYECE", Currency()},
  };
  for (const auto& [key, amount] : amounts) object.insert(QLatin1String(key), amount.ToDouble());
  detail.append(object);
  return QString::fromUtf8(QJsonDocument(detail).toJson(QJsonDocument::Compact));
}
