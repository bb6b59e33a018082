#pragma once

// The per-kind edit dialogs: one dialog class over a layout table. A row
// says what the kind changes on the base form (captions, hidden and shown
// controls, added fields with the properties they are registered for, the
// labels with help hints) and which of the few kind behaviours it has. The
// documented dialog classes are the table's classes, each bound to its row.
//
// Rows and behaviours: FJMEditKinds.cpp; the dialogs that choose the row's
// income item among the kind's items (labour, interest and dividends,
// incidental income): FJMEditSubItems.cpp.

#include "f_FrmFJMEditBase.h"

#include "Common/Framework/CodeDictIntf.h"

#include <initializer_list>

class TKelRadioButton;
class TImage;

// What only some kinds do besides binding their fields.
enum class TEditBehaviour {
  None,
  Compensation,     // the tax-free cap of three annual average wages, SJGZNXS
  EquityIncentive,  // the prescribed month count GDYFS, the year's tax paid editable
  Author,           // the single-entry deduction, MSSD written back on exit
  Royalty,          // the treaty rate XDSL, the single-entry deduction
  Lease,            // the single-entry deduction
  Auction,          // the voucher of the acquisition value
  Labour,           // income items by the person's employment type
  Interest,         // treaty rate, reduction ratio, tax-free income following the income
  Incidental,       // tax-free income following the income for the first four items
};

enum class TAddedKind { Number, ReadOnlyNumber, Combo, Voucher };

// A field the kind adds: its label, its input, the property it is
// registered for (none: shown only), the section it stands in.
struct TEditAddedField {
  const char* Label;
  const char* Caption;  // UTF-8
  const char* Control;
  TAddedKind Kind;
  const char* Property = nullptr;
  TEditSection Section = TEditSection::Deduction;
  bool Hidden = false;
  const char* Unit = nullptr;  // a text behind the input ("%")
};

struct TEditCaption {
  const char* Control;
  const char* Caption;  // UTF-8
};

// One dialog of the table. Rows of more than a handful of fields are written
// with designated initializers.
struct TEditKindLayout {
  const char* ClassName = nullptr;
  TSDXMMember Member = smWJRZCGZXJ;  // the kind's income-item code
  std::initializer_list<TEditCaption> Captions = {};
  std::initializer_list<const char*> Hidden = {};
  std::initializer_list<const char*> Shown = {};
  // Fields in the person panel come first; registrations follow the base's in this order.
  std::initializer_list<TEditAddedField> Added = {};
  std::initializer_list<const char*> HintLabels = {};
  TEditBehaviour Behaviour = TEditBehaviour::None;
  int TipsHeight = 25;
  bool GreyTips = false;
  // A label that takes over an input of the base ("edtQT" under "lblQTHJ").
  TEditCaption NewLabel = {nullptr, nullptr};
  const char* NewLabelFor = nullptr;
  // The kind's income items, in dictionary order (the first is the kind's own).
  std::initializer_list<TSDXMMember> Items = {};
};

// The table's row of a dialog class; raises for a name it lacks.
const TEditKindLayout& EditKindLayout(const char* className);

class TfrmFJMEditKind : public TfrmFJMEditBase {
 public:
  TfrmFJMEditKind(TComponent* owner, const TEditKindLayout& layout);

  const TEditKindLayout& Layout() const { return FLayout; }

  void SetData(IKel_FJM_TaxItemManager* manager, IKel_FJM_TaxItem* item) override;
  void RegisterControls() override;
  void InitControls(int mode, const QString& kindName) override;
  void ReadDataFromKelComboBox(TControl* control) override;
  void WriteDataToKelComboBox(TControl* control) override;
  void SetUserChangeColumn(const QString& name) override;
  void AfterShowData() override;

  // --- published handlers
  void FormShow(TObject* sender);
  void edtEdtMSSDExit(TObject* sender);
  void rbYESClick(TObject* sender);
  void rbNOClick(TObject* sender);

  // The compensation's tax-free cap and the installation's region prefix.
  Currency MSSDCap() const { return FMSSDCap; }
  const QString& RegionPrefix() const { return FRegionPrefix; }

  TKelRadioButton* rbYES = nullptr;
  TKelRadioButton* rbNO = nullptr;
  TImage* imgMSSDHint = nullptr;

 protected:
  // The names of the kind's income items, in order, and the code of a name.
  QString ItemCode(int number) const;
  QString ItemName(int number) const;
  QString CodeOfName(const QString& name) const;
  int ItemNumberOf(const QString& code) const;
  // The income-item change of the dialogs with sub-items (reading SDXM).
  void ChangeIncomeItem();
  void InitSubItemControls(int mode);
  void WriteSingleEntryJCFY(TKelComboBox* combo);
  void WriteSubItemCombo(TKelComboBox* combo, const QString& property);
  void ReadSubItemCombo(TKelComboBox* combo, const QString& property);
  void LabourPersonSelected();
  void LabourItemInited(IKel_FJM_TaxItem* item);
  void InterestDataChanging(TObject* control);
  void IncidentalDataChanging(TObject* control);

 private:
  void ApplyLayout();
  void CheckVoucher(bool provided);
  void SetUpCompensation();

  const TEditKindLayout& FLayout;
  Currency FMSSDCap;
  QString FRegionPrefix;
};

// The documented dialog classes, each the table's dialog of its row.
#define BREVIK_FJM_EDIT_DIALOGS(X)                                                                                 \
  X(TfrmEditWJRZCGZXJ)                                                                                             \
  X(TfrmFJMEditWJRYSYJJ)                                                                                           \
  X(TfrmEditJCLDHTYCXBC) X(TfrmEditGPQQXQSR) X(TfrmEditGCSD) X(TfrmEditTXQSYFSD) X(TfrmEditQTCCZL) X(TfrmEditPMSD) \
      X(TfrmEditGQZR) X(TfrmEditCCZR) X(TfrmFJMEditQNJ) X(TfrmEditLWBC) X(TfrmEditLGH) X(TfrmEditORSD)

#define BREVIK_DECLARE_EDIT_DIALOG(name)      \
  class name final : public TfrmFJMEditKind { \
   public:                                    \
    explicit name(TComponent* owner);         \
  };
BREVIK_FJM_EDIT_DIALOGS(BREVIK_DECLARE_EDIT_DIALOG)
#undef BREVIK_DECLARE_EDIT_DIALOG
