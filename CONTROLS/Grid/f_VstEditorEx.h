#pragma once

// Editor links that write the edited value straight into the row's business
// object: a text link, a money link and a combo-box link of display items
// and values.

#include "f_VstEditor.h"

#include "Common/Framework/BusinessObject.h"

#include <QStringList>

class TPropertyEditLinkEx : public f_VstEditor::TPropertyEditLink {
 public:
  TPropertyEditLinkEx(uint8_t kind, IntfPtr<IBusinessObject> object, QString propName);

  IBusinessObject* BusinessObject() const { return FObject.get(); }
  const QString& PropName() const { return FPropName; }
  // Runs after the object took a new value; does nothing here.
  virtual void Changed() {}

 protected:
  bool HasProperty() const { return FObject && !FPropName.isEmpty() && FObject->HasProperty(FPropName); }
  // Sets the property and repaints the row: the cell shows what the object
  // holds, also when it refused the text. Failures are not raised.
  void Store(const QString& value);

 private:
  IntfPtr<IBusinessObject> FObject;
  QString FPropName;
};

// A text cell: the object takes the edited text when it differs, letter case counting.
class TEditLink : public TPropertyEditLinkEx {
 public:
  TEditLink(IntfPtr<IBusinessObject> object, QString propName);
  bool PrepareEdit(TVirtualStringTree* tree, TVirtualNode* node, int column) override;
  bool EndEdit() override;

 protected:
  TEditLink(uint8_t kind, IntfPtr<IBusinessObject> object, QString propName);
};

// A money cell: numeric input with the decimals, starting at the cell's number (0 when none).
class TCurrencyEditLink : public TEditLink {
 public:
  TCurrencyEditLink(IntfPtr<IBusinessObject> object, int decimals, QString propName);
  bool PrepareEdit(TVirtualStringTree* tree, TVirtualNode* node, int column) override;

 private:
  int FDecimals;
};

// A choice of display items standing for values, with an optional prompt line
// "－请选择－"; a change clears the related property.
class TComboBoxEditLink : public TPropertyEditLinkEx {
 public:
  TComboBoxEditLink(IntfPtr<IBusinessObject> object, bool prompt, const QString& items, const QString& values,
                    QString relatedProp, QString propName);
  bool BeginEdit() override;
  bool EndEdit() override;

 private:
  bool FPrompt;
  QStringList FItems;
  QStringList FValues;
  QString FRelatedProp;
};
