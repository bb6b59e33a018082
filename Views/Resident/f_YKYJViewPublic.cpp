// The resident grids' property-value objects.

#include "f_YKYJViewPublic.h"

#include "Common/Framework/YKYJJMXXManagerIntf.h"

#include "Common/Framework/CodeDictGetters.h"
#include "Common/Framework/ServiceAccessors.h"
#include "Common/Framework/TraceHelpers.h"
#include "Common/Framework/YKYJCalcItemIntf.h"
#include "Platform/Json.h"

namespace Wendle {

namespace {

// Turns a grid's row object and a field name into the text of a cell. Each GetPropValue casts the
// row to the kind it serves and returns a null Variant when the cast fails. The lookups then run
// inside Guarded, so that a failing one leaves the cell's text empty and the grid still gets a
// value. Rows that belong to a person go through PersonOf first, and codes go through the two
// caption helpers.
QString SDXMCaption(const QString& code) { return GetSDXMCodeDict()->GetCaption(code); }
QString ZZLXCaption(const QString& code) { return GetZZLXCodeDict()->GetCaption(code); }

// The person a row names: its own, else the register's of its taxpayer id.
IntfPtr<INsrItem> PersonOf(IntfPtr<INsrItem> own, const QString& nsrid) {
  // The row's own person saves the register lookup. With neither a person nor an id the result is
  // null, which callers must test before use.
  if (own) return own;
  IntfPtr<INsrItem> person;
  if (!nsrid.isEmpty()) TaxNsrManager()->FindNsrItem(nsrid, person);
  return person;
}

}  // namespace

// --- tax items of the fill grid

Variant TTaxItemValueObject::GetPropValue(TObject* obj, const QString& propName) {
  auto* item = dynamic_cast<IKel_YKYJ_TaxItem*>(obj);
  // A view without a manager still builds this object, so a missing manager gives a null value
  // instead of a call through a null pointer.
  if (!item || !FManager) return Variant::Null();
  QString text;
  Guarded(TFailureSite(QStringLiteral("TTaxItemValueObject.GetValue")), nullptr,
          [&] { text = FManager->GetItemValueText(item, propName); });
  return Variant(text);
}

void TTaxItemValueObject::SetPropValue(TObject*, const QString&, const Variant&) {
  // Values are written by the grid's editor link.
}

// --- tax items in error

QString TTaxItemBaseErrorValueObject::FormatErrorMsg(IKel_YKYJ_TaxItem* item) {
  QString message;
  Guarded(TFailureSite(QStringLiteral("TTaxItemBaseErrorValueObject.FormatErrorMsg")), nullptr, [&] {
    const QString verify = item->GetVerifyInfo();
    // No verification text means no errors, and the message stays empty.
    if (verify.isEmpty()) return;
    const TJsonValue records = TJsonValue::Parse(verify);
    const IntfPtr<IColumnInfos> columns = FManager ? FManager->GetColumnInfos() : nullptr;
    QString text;
    for (int32_t i = 0; i < records.Count(); ++i) {
      const TJsonValue& record = records.At(i);
      // Records of type "Hint" are advice and do not count as errors, so they are left out of the
      // text.
      if (record.TextAt(QStringLiteral("Type")) == QLatin1String("Hint")) continue;
      const QString field = record.TextAt(QStringLiteral("PropName"));
      QString caption = columns ? columns->GetCaption(field) : QString();
      // Without column information, or for a field that has no caption, the field name itself
      // stands in: PropName "SL" then reads "[SL]错误：" and the message.
      if (caption.isEmpty()) caption = field;
      // The two-argument arg fills both places in one pass, so a "%2" inside a caption is not
      // replaced by the message.
      text += QStringLiteral("[%1]错误：%2").arg(caption, record.TextAt(QStringLiteral("ErrorMsg")));
    }
    // Handed over only after the last record, so a failure halfway returns an empty message and
    // not a partial list.
    message = text;
  });
  return message;
}

Variant TTaxItemBaseErrorValueObject::GetPropValue(TObject* obj, const QString& propName) {
  auto* item = dynamic_cast<IKel_YKYJ_TaxItem*>(obj);
  if (!item) return Variant::Null();
  // The upper-case copy serves the comparisons only; GetValue below gets the name as the grid
  // passed it.
  const QString field = propName.toUpper();
  if (field == QLatin1String("ERRORMSG")) return Variant(FormatErrorMsg(item));
  QString text;
  Guarded(TFailureSite(QStringLiteral("TTaxItemBaseErrorValueObject.GetValue")), nullptr, [&] {
    if (field == QLatin1String("SDXM"))
      text = SDXMCaption(item->GetValue(QStringLiteral("SDXM")));
    else if (field == QLatin1String("ZZLX"))
      text = ZZLXCaption(item->GetValue(QStringLiteral("ZZLX")));
    else
      text = item->GetValue(propName);
  });
  return Variant(text);
}

// --- relief summaries in error

Variant TJMSXItemBaseErrorValueObject::GetPropValue(TObject* obj, const QString& propName) {
  auto* summary = dynamic_cast<::IKel_YKYJ_JMSummary*>(obj);
  if (!summary) return Variant::Null();
  QString text;
  Guarded(TFailureSite(QStringLiteral("TJMSXItemBaseErrorValueObject.GetValue")), nullptr, [&] {
    const IntfPtr<INsrItem> person = PersonOf(summary->GetNsr(), summary->GetNSRID());
    const QString field = propName.toUpper();
    if (field == QLatin1String("ERRORMSG")) {
      // Tested before the reason is chosen: without a person the missing register entry is the
      // error to show, whatever GetJMLX says.
      if (!person) {
        text = QStringLiteral("无此人信息:NSRID[%1]").arg(summary->GetNSRID());
        return;
      }
      switch (summary->GetJMLX()) {
        case 0:
          text = QStringLiteral("未填写减税收入，无需填写减免事项附表");
          break;
        case 1:
          text = QStringLiteral("未填写免税收入，无需填写减免事项附表");
          break;
        default:
          text = QStringLiteral("未知");
      }
      return;
    }
    // Without a person the summary's own value is shown. With one, the four fields below come from
    // the person, and another field name leaves the text empty.
    if (!person)
      text = summary->GetValue(propName);
    else if (field == QLatin1String("ZZLX"))
      text = ZZLXCaption(person->GetZZLX());
    else if (field == QLatin1String("XM"))
      text = person->GetXM();
    else if (field == QLatin1String("ZZHM"))
      text = person->GetZZHM();
    else if (field == QLatin1String("GH"))
      text = person->GetGH();
  });
  return Variant(text);
}

// --- computed items

Variant TTaxCalcItemValueObject::GetPropValue(TObject* obj, const QString& propName) {
  auto* item = dynamic_cast<IYKYJCalcItem*>(obj);
  if (!item) return Variant::Null();
  QString text;
  Guarded(TFailureSite(QStringLiteral("TTaxCalcItemValueObject.GetValue")), nullptr, [&] {
    const IntfPtr<INsrItem> person = PersonOf(item->GetNsr(), item->GetNSRID());
    const QString field = propName.toUpper();
    if (field == QLatin1String("SDXM")) {
      text = SDXMCaption(item->GetSDXM());
    } else if (field == QLatin1String("GH")) {
      // GH has no fallback on the item, unlike XM, ZZHM and ZZLX, which read the item's own value
      // when no person is found.
      text = person ? person->GetGH() : QString();
    } else if (field == QLatin1String("XM")) {
      text = person ? person->GetXM() : item->GetValue(QStringLiteral("XM"));
    } else if (field == QLatin1String("ZZHM")) {
      text = person ? person->GetZZHM() : item->GetValue(QStringLiteral("ZZHM"));
    } else if (field == QLatin1String("ZZLX")) {
      const QString code = person ? person->GetZZLX() : item->GetValue(QStringLiteral("ZZLX"));
      // An empty code is not looked up and leaves the cell empty.
      if (!code.isEmpty()) text = ZZLXCaption(code);
    } else {
      text = item->GetValue(propName);
    }
  });
  return Variant(text);
}

}  // namespace Wendle
