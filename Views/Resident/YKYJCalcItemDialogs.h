#pragma once

// The seven calculation detail dialogs without grids, one form filled from
// a row of a table each (YKYJCalcItemDialogs.cpp): the title, the detail
// keys it loads, its income and deduction fields with their source (the
// computed item or the detail's last object), hidden fields and a disabled
// rate. The classes keep their names; the early-retirement dialog also
// spreads the taxable income over the years of its deduction.

#include "YKYJCalcItemDlgBase.h"

#include <QHash>
#include <QMap>

#include <vector>

namespace Wendle {

struct TCalcItemDialogRow;
struct TCalcFieldRow;

class TCalcItemFieldsDlg : public TCalcItemDlgBase {
 public:
  TCalcItemFieldsDlg(TComponent* owner, const TCalcItemDialogRow& row);

  void DoLoadData() override;
  void InitUIData() override;

  // A field by its name; none when the dialog has no such field.
  TKelEdit* Field(const QString& name) const { return FFields.value(name); }
  // The detail values loaded, the last object's of each key.
  const QHash<QString, Currency>& Detail() const { return FDetail; }
  // Keeps the listed keys of the detail's objects, each object's values over the one's before.
  void LoadDetailText(const QString& text) override;
  // The years an early-retirement deduction of expenses covers: / 60000, truncated.
  static int Years(const Currency& jcfy);
  // The taxable income of one of those years, "0.00"; "--" for no whole year.
  static QString PerYearText(const Currency& ynssde, const Currency& jcfy);

 private:
  QString FieldText(int source, const char* key) const;
  // The fields that show, in rows of three from the slot first; hidden ones take no place.
  void AddFields(TPanel* block, const std::vector<TCalcFieldRow>& fields, int first);

  const TCalcItemDialogRow& FRow;
  QMap<QString, TKelEdit*> FFields;
  QHash<QString, Currency> FDetail;
};

class Tfrm_CalcItem_TQTXMX : public TCalcItemFieldsDlg {
 public:
  explicit Tfrm_CalcItem_TQTXMX(TComponent* owner);
};
class Tfrm_CalcItem_LWBCMX : public TCalcItemFieldsDlg {
 public:
  explicit Tfrm_CalcItem_LWBCMX(TComponent* owner);
};
class Tfrm_CalcItem_QTMX : public TCalcItemFieldsDlg {
 public:
  explicit Tfrm_CalcItem_QTMX(TComponent* owner);
};
class Tfrm_CalcItem_QNJ : public TCalcItemFieldsDlg {
 public:
  explicit Tfrm_CalcItem_QNJ(TComponent* owner);
};
class Tfrm_CalcItem_NJLQMX : public TCalcItemFieldsDlg {
 public:
  explicit Tfrm_CalcItem_NJLQMX(TComponent* owner);
};
class Tfrm_CalcItem_JCHTMX : public TCalcItemFieldsDlg {
 public:
  explicit Tfrm_CalcItem_JCHTMX(TComponent* owner);
};
class Tfrm_CalcItem_GQJL : public TCalcItemFieldsDlg {
 public:
  explicit Tfrm_CalcItem_GQJL(TComponent* owner);
};

// The show routines: 0, or -1 (logged as the routine's name in square brackets).
int32_t ShowYKYJCalcItemMX_TQTX(IYKYJCalcItem* item);
int32_t ShowYKYJCalcItemMX_LWBC(IYKYJCalcItem* item);
int32_t ShowYKYJCalcItemMX_QT(IYKYJCalcItem* item);
int32_t ShowYKYJCalcItemMX_QNJ(IYKYJCalcItem* item);
int32_t ShowYKYJCalcItemMX_NJLQ(IYKYJCalcItem* item);
int32_t ShowYKYJCalcItemMX_JCHT(IYKYJCalcItem* item);
int32_t ShowYKYJCalcItemMX_GQJL(IYKYJCalcItem* item);

}  // namespace Wendle
