// The shared helpers of the non-resident views, and the centre's way of
// opening another host function.

#include "f_FJMPublic.h"

#include "f_FrmFJMMgr.h"

#include "Business/NonResident/Categories/f_Kel_FJM_CategoryIntf.h"
#include "Business/Senior/Dunmere/MenuManagerIntf.h"
#include "CONTROLS/Grid/f_VstGridView.h"
#include "Common/Framework/BaseFuncsIntf.h"
#include "Common/Framework/CodeDictGetters.h"
#include "Common/Framework/CodeDictIntf.h"
#include "Common/Framework/GlobalVarsGetters.h"
#include "Common/Framework/ServiceAccessors.h"
#include "Common/Framework/SubAppInfoIntf.h"
#include "Common/Framework/TraceHelpers.h"
#include "Common/Framework/UIServiceIntf.h"
#include "Platform/Exceptions.h"
#include "Platform/UI/Classes.h"
#include "Platform/UI/Form.h"
#include "Platform/UI/Menus.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

// --- opening host functions

void TFrmFJMMgr::CallFunc(const QString& functionCode, const QString& params, HWND handle) {
  const TLogScope scope(QStringLiteral("TFrmFJMMgr.CallFunc"));
  Guarded(scope, nullptr, [&] {
    const QString fullCode = MenuManager()->AddCodePrefix(functionCode);
    // A working copy, since the text travels both ways: the window handle goes in, and after a
    // failed run the message comes out of it.
    QString text = params;
    GetBaseFuncs()->SetParamValue(text, QStringLiteral("Handle"), QString::number(handle));
    if (GetPlatform()->RunFunction(0, fullCode, text)) return;
    // The host left its reason in the parameter text.
    GetUIService()->ShowInfo(GetBaseFuncs()->GetParamValue(text, QStringLiteral("ExecuteMsg")), QString());
  });
}

// --- result lists

bool IsHostResultFile(const QString& fileName) {
  const IntfPtr<ISubAppInfo> app = GetSubAppInfo();
  const QString file = QFileInfo(fileName).absoluteFilePath();
  for (const QString& folder : {app->GetWorkPath(), app->GetTempPath()}) {
    // An empty path would otherwise stand for the current directory, and files there would count
    // as the host's own.
    if (folder.isEmpty()) continue;
    // The closing slash keeps sibling folders out: with the folder /data/work, a file in
    // /data/work2 does not match.
    const QString root = QDir(folder).absolutePath() + QLatin1Char('/');
    if (file.startsWith(root)) return true;
  }
  return false;
}

// The error code decides how the text is read: for kReportFileErrorCode it names a file for the
// message dialog, otherwise it is the message itself. An empty text shows nothing in either case.
void ShowErrorResult(const QString& caption, IErrorInfo* errorInfo, const QString& buttons) {
  if (!errorInfo) return;
  if (errorInfo->GetCode() == kReportFileErrorCode) {
    const QString fileName = errorInfo->GetText();
    if (fileName.isEmpty()) return;
    GetUIService()->NewMessageDialog()->Execute(fileName, buttons, caption);
    // Removed after the dialog has returned, and just when the file lies under the work or temp
    // folder; a file elsewhere is left in place.
    if (IsHostResultFile(fileName)) QFile::remove(fileName);
    return;
  }
  if (const QString text = errorInfo->GetText(); !text.isEmpty()) GetUIService()->ShowInfo(text, QString());
}

// --- texts and colours

QString FormatMoneyText(Currency value) {
  // Rounded half away from zero to whole cents, then grouped by three.
  const int64_t raw = value.Raw();
  const bool negative = raw < 0;
  // Negated as unsigned, because the lowest int64 value has no positive counterpart.
  const uint64_t magnitude = negative ? 0 - static_cast<uint64_t>(raw) : static_cast<uint64_t>(raw);
  // Raw counts ten-thousandths, so 100 of them make a cent and adding 50 rounds halves up.
  // 1234.565 is raw 12345650, which gives 123457 cents and the text "1,234.57".
  const uint64_t cents = (magnitude + 50) / 100;
  QString units = QString::number(cents / 100);
  // Works from the right so that earlier insertions do not move later positions: 1234567 gets
  // commas at 4, then at 1. Stopping at 0 avoids a leading comma in "123".
  for (qsizetype at = units.size() - 3; at > 0; at -= 3) units.insert(at, QLatin1Char(','));
  const QString text = units + QStringLiteral(".%1").arg(cents % 100, 2, 10, QLatin1Char('0'));
  // The sign depends on the rounded cents, so -0.004 reads "0.00" and not "-0.00".
  return negative && cents != 0 ? QLatin1Char('-') + text : text;
}

// The status is ignored; the colour is the same for any text.
TColor GetFillStatusColor(const QString&) { return static_cast<TColor>(0x333333); }

// --- the month and its persons

IntfPtr<IFJMDeclareManager> FJMDeclareManager() {
  const IntfPtr<IKel_FJM_CategoryManager> categories = Kel_FJM_CategoryManager();
  return categories ? categories->GetDeclareManager() : nullptr;
}

// Without a declare manager the month counts as not declared.
bool FJMMonthDeclared() {
  const IntfPtr<IFJMDeclareManager> declare = FJMDeclareManager();
  return declare && declare->IsDeclared();
}

// A null person, or a column outside 0 to 3, gives an empty text. Column 2 shows the caption of
// the stored code, and stays empty without its dictionary.
QString PersonColumnText(INsrItem* person, int column) {
  if (!person) return {};
  switch (column) {
    case 0:
      return person->GetGH();
    case 1:
      return person->GetXM();
    case 2: {
      const IntfPtr<IZZLXCodeDict> types = GetZZLXCodeDict();
      return types ? types->GetCaption(person->GetZZLX()) : QString();
    }
    case 3:
      return person->GetZZHM();
    default:
      return {};
  }
}

// --- pop menus

void FillPopControl(TPopRecs& records, TPopupMenu* menu, TPopControl* control) {
  // Appends to records without clearing them, so a caller refilling the same list has to empty it
  // first. Only the menu's top level is read.
  if (!menu) return;
  TMenuItem* items = menu->Items();
  for (int i = 0; i < items->Count(); ++i) {
    const TMenuItem* item = items->Items(i);
    auto record = std::make_unique<TPopRec>();
    record->Caption = item->Caption();
    record->Key = item->Name();
    record->Visible = item->Visible();
    record->Enabled = item->Enabled();
    // The control receives its own copy, because the original record goes into records and each
    // has a single owner.
    if (control) control->AddItem(std::make_unique<TPopRec>(*record));
    records.push_back(std::move(record));
  }
}

void FreePopRecs(TPopRecs& records) {
  while (!records.empty()) records.pop_back();
}

// Finds the item by the name that FillPopControl stored as Key, searching the form's components.
// The first match ends the search, even if it has no click handler.
void RunPopMenuItem(TForm* form, const TPopRec* record) {
  if (!form || !record) return;
  for (int i = 0; i < form->ComponentCount(); ++i) {
    auto* item = dynamic_cast<TMenuItem*>(form->Components(i));
    if (!item || item->Name() != record->Key) continue;
    if (item->OnClick) item->OnClick(item);
    return;
  }
}

// --- tax items in grids

QString TKel_FJM_TaxItemValueObject::DisplayText(TObject* obj, const QString& propName) {
  auto* item = dynamic_cast<IKel_FJM_TaxItem*>(obj);
  QString text;
  if (!item || !FManager) return text;
  // The columns a name stands for are looked up once: the footer asks every
  // row of a page for each summed column.
  auto found = FColumns.constFind(propName);
  if (found == FColumns.constEnd()) {
    // An unknown name, or missing column infos, is stored as -1 as well, so it is not looked up
    // again for the life of this object.
    const IntfPtr<IColumnInfos> infos = FManager->GetColumnInfos();
    found =
        FColumns.insert(propName, infos ? std::pair{infos->IndexOfCaption(propName), infos->IndexOfFieldName(propName)}
                                        : std::pair{-1, -1});
  }
  // The caption's column is tried first, then the field's if the text is still empty. With both at
  // -1 the result is empty.
  if (found->first >= 0) FManager->GetDisplayValueByIndex(item, found->first, text);
  // The list grids name their columns by field.
  if (text.isEmpty() && found->second >= 0) FManager->GetDisplayValueByIndex(item, found->second, text);
  return text;
}

// An error while fetching the text becomes Null here, so it does not reach the grid that asked.
Variant TKel_FJM_TaxItemValueObject::GetPropValue(TObject* obj, const QString& propName) {
  try {
    return Variant(DisplayText(obj, propName));
  } catch (...) {
    return Variant::Null();
  }
}

void TKel_FJM_TaxItemValueObject::SetPropValue(TObject* obj, const QString& propName, const Variant&) {
  // The grids of tax items are read only: the text is asked for and dropped.
  DisplayText(obj, propName);
}

// --- the error list's values

Variant TTaxItemBaseErrorValueObject::GetPropValue(TObject* obj, const QString& propName) {
  const IntfPtr<IKel_FJM_TaxItem> item = TaxItemOfObject(obj);
  if (!item) return Variant::Null();
  // Upper case makes the comparisons below independent of how the caller wrote the name; the final
  // GetValue receives that form too.
  const QString name = propName.toUpper();
  if (name == QLatin1String("ERRORMSG")) return Variant(FormatErrorMsg(item.get()));
  if (name == QLatin1String("SDXM"))
    return Variant(CodeDictManager()->GetSDXMCodeDict()->GetCaption(item->GetValue(QStringLiteral("SDXM"))));
  if (name == QLatin1String("ZZLX"))
    return Variant(CodeDictManager()->GetZZLXCodeDict()->GetCaption(item->GetValue(QStringLiteral("ZZLX"))));
  return Variant(item->GetValue(name));
}

// Turns the item's JSON array of errors into one text. A record with PropName "XM" and ErrorMsg
// "不能为空", under the caption "姓名", becomes "[姓名]错误：不能为空". Entries follow each other without a
// separator, and text that is not a JSON array gives an empty result.
QString TTaxItemBaseErrorValueObject::FormatErrorMsg(IKel_FJM_TaxItem* item) {
  QString result;
  try {
    const QString errors = item ? item->GetErrorMsg() : QString();
    if (errors.isEmpty()) return result;
    const IntfPtr<IColumnInfos> columns = FManager ? FManager->GetColumnInfos() : nullptr;
    for (const QJsonValue& value : QJsonDocument::fromJson(errors.toUtf8()).array()) {
      const QJsonObject record = value.toObject();
      // Hints are left out; a record without a Type still counts as an error.
      if (record.value(QStringLiteral("Type")).toString() == QLatin1String("Hint")) continue;
      const QString property = record.value(QStringLiteral("PropName")).toString();
      const QString caption = columns ? columns->GetCaption(property) : QString();
      result += QStringLiteral("[%1]错误：%2")
                    .arg(caption.isEmpty() ? property : caption, record.value(QStringLiteral("ErrorMsg")).toString());
    }
  } catch (...) {
    // The failure is logged, and whatever was put together before it is still returned.
    LogMessage(QStringLiteral("[TTaxItemBaseErrorValueObject.FormatErrorMsg]") +
               ExceptionMessage(std::current_exception()));
  }
  return result;
}

// Asks the object for the interface by its id. The result is empty for a null object, so callers
// have to test it.
IntfPtr<IKel_FJM_TaxItem> TaxItemOfObject(TObject* obj) {
  IntfPtr<IKel_FJM_TaxItem> item;
  if (obj) obj->GetInterface(IKel_FJM_TaxItem::IID, item.put_void());
  return item;
}

void TFreeForm::operator()(TObject* object) const { FreeObject(object); }

void ShowTaxItems(TVSTGridViewer* grid, IKel_FJM_TaxItems* items) {
  grid->BeginUpdate();
  try {
    grid->DataList()->Clear();
    for (int i = 0; items && i < items->GetCount(); ++i) {
      IntfPtr<IKel_FJM_TaxItem> item;
      items->GetTaxItem(i, item);
      // Missing items are skipped, so a grid row's position can be lower than its index in items.
      if (item) grid->DataList()->Add(item->GetObject());
    }
    grid->ShowData();
  } catch (...) {
    // The update begun above must be closed on this path too before the error goes on to the
    // caller, or the grid would stay in its updating state.
    grid->EndUpdate();
    throw;
  }
  grid->EndUpdate();
}
