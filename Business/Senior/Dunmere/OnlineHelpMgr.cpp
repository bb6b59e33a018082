// The online-help service: the four help lists read once from the
// configuration folder's OnLineHelps.xml, in file order, and the learning
// centre started with a parameter text as the one argument of the program
// "TrevasseClassroom.exe" in the platform's folder (no command line, no
// shell, no waiting).

#include "Common/Framework/BaseFuncsIntf.h"
#include "Common/Framework/GlobalVarsGetters.h"
#include "Common/Framework/ServiceAccessors.h"
#include "Common/Framework/ServiceRegistry.h"
#include "Common/Framework/SubAppInfoIntf.h"
#include "Common/Framework/TraceHelpers.h"
#include "Common/Framework/UIServiceIntf.h"
#include "OnLineHelpsXml.h"
#include "OnlineHelpMgrIntf.h"

#include "Platform/ProgramStart.h"
#include "Platform/TextCodec.h"

#include <QFileInfo>

#include <stdexcept>

namespace {

// One help entry; its by-name properties are bound at the end of the file.
class THelpItem final : public TInterfaced<TBusinessObject, IHelpItem> {
  BREVIK_PUBLISHED(THelpItem, TBusinessObject)

 public:
  QString GetDisplay() override { return FDisplay; }
  QString GetKey() override { return FKey; }
  QString GetItemValue() override { return FValue; }
  QString GetRemark() override { return FRemark; }
  void SetRemark(const QString& value) override { FRemark = value; }
  void SetKey(const QString& value) override { FKey = value; }
  void SetItemValue(const QString& value) override {
    // The replacement works on a copy, since replace edits in place: "p?a=1|b=2" is stored as
    // "p?a=1&b=2".
    FValue = QString(value).replace(QLatin1Char('|'), QLatin1Char('&'));
  }
  void SetDisplay(const QString& value) override { FDisplay = value; }
  // Const reader for the Value property, as GetItemValue is not const.
  QString ValueText() const { return FValue; }

 private:
  QString FDisplay;
  QString FKey;
  QString FValue;
  QString FRemark;
};

class TOLHelpList final : public TInterfaced<TItems, IOLHelpList> {
 public:
  IntfPtr<IHelpItem> GetHelpItem(int index) override {
    // Find relies on the null for a bad index and tests each item before using it.
    return index < 0 || index >= GetCount() ? nullptr : ItemAs<IHelpItem>(*this, index);
  }
  void SetHelpItem(int index, IHelpItem* item) override { SetItem(index, item); }
  IntfPtr<IHelpItem> NewHelpItem() override { return IntfPtr<IHelpItem>(new THelpItem()); }

  // The first item of the key, compared exactly; none when there is none.
  IntfPtr<IHelpItem> Find(const QString& key) {
    // Scans in list order, which is file order after loading, so of two items with the same key
    // the earlier one wins.
    for (int i = 0; i < GetCount(); ++i)
      if (IntfPtr<IHelpItem> item = GetHelpItem(i); item && item->GetKey() == key) return item;
    return nullptr;
  }
};

// The page types of the learning centre, sent by name.
enum class TTrevasseClassroomType { content, video };

QString TypeName(TTrevasseClassroomType type) {
  return type == TTrevasseClassroomType::video ? QStringLiteral("video") : QStringLiteral("content");
}

// Looked up in the portal's help list when ShowOnlineHelps gets an empty function code.
const QString kHomeCode = QStringLiteral("M9100-01-00-00-00");

// Holds the four lists and leads each to its target: guides, questions and classroom keys end in
// StartClassroom, while the portal's helps go to the platform manager.
class TOnlineHelpMgr final : public TInterfaced<TBusinessObject, IOnlineHelpManager> {
  BREVIK_PUBLISHED(TOnlineHelpMgr, TBusinessObject)

 public:
  // The file is read once, at construction; later changes to it are not seen by this object.
  TOnlineHelpMgr() { LoadFile(); }

  void ShowYWZY(const QString& functionCode) override {
    ShowContent(QStringLiteral("ShowYWZY"), *FGuides, functionCode);
  }
  void ShowCJWT(const QString& functionCode) override {
    ShowContent(QStringLiteral("ShowCJWT"), *FQuestions, functionCode);
  }
  void ShowOnlineHelps(const QString& functionCode, int32_t kind) override;
  void CloseOnlineHelps(int32_t) override { const TLogScope scope(QStringLiteral("TOnlineHelpMgr.CloseOnlineHelps")); }
  void OpenClassroomVideo(const QString& key) override { OpenCenterStudy(key, TTrevasseClassroomType::video); }
  void OpenClassroomContent(const QString& key) override { OpenCenterStudy(key, TTrevasseClassroomType::content); }
  bool OpenTrevasseClassroom(const QString& params) override;

 private:
  void LoadFile();
  void ShowContent(const QString& name, TOLHelpList& list, const QString& functionCode);
  void OpenCenterStudy(const QString& key, TTrevasseClassroomType type);
  // Returns 0 when the program was started and -1 when it was missing or a step failed.
  int32_t StartClassroom(TTrevasseClassroomType type, const QString& innerURL);
  // The parameter text "act", then "sh", "cp", "area" in the order given.
  static QString BaseParams(const QStringList& keys);
  // Starts the program with the text; false after the warning when it is missing.
  static bool RunClassroom(const QString& params);

  // The lists are created by member initialisers, so they exist before the constructor's body runs
  // LoadFile.
  IntfPtr<TOLHelpList> FGuides{new TOLHelpList()};
  IntfPtr<TOLHelpList> FQuestions{new TOLHelpList()};
  IntfPtr<TOLHelpList> FPortalHelps{new TOLHelpList()};
  IntfPtr<TOLHelpList> FClassroomKeys{new TOLHelpList()};
};

// --- loading

void TOnlineHelpMgr::LoadFile() {
  const TLogScope scope(QStringLiteral("TOnlineHelpMgr.LoadFile"));
  // The guard keeps a bad file from making the constructor fail.
  Guarded(scope, nullptr, [&] {
    const QString fileName = GetSubAppInfo()->GetConfigPath() + QStringLiteral("OnLineHelps.xml");
    // A missing file is only logged. The lists stay empty and later lookups find nothing.
    if (!QFileInfo::exists(fileName)) {
      LogMessage(QStringLiteral("[TOnlineHelpMgr.LoadFile]%1不存在").arg(fileName));
      return;
    }
    // The whole document is parsed and its root checked before any list is filled, so a malformed
    // file leaves all four empty.
    const TXMLOnLineHelpsType helps = LoadOnLineHelps(fileName);
    struct TListSource {
      TXMLHelpListType xml;
      TOLHelpList* list;
      bool keyed;  // the learning-centre keys carry a remark in place of a display text
    };
    // The list pointers are borrowed from the members and used only within this call.
    const TListSource sources[] = {
        {helps.Get_OLYWZYList(), FGuides.get(), false},
        {helps.Get_OLCJWTLIst(), FQuestions.get(), false},
        {helps.Get_OLHelpList(), FPortalHelps.get(), false},
        {helps.Get_KeyValueList(), FClassroomKeys.get(), true},
    };
    for (const TListSource& source : sources) {
      for (int i = 0; i < source.xml.Count(); ++i) {
        const TXMLItemType xmlItem = source.xml.Get_Item(i);
        // NewHelpItem does not add the item; it is filled first and joins the list with Add below.
        const IntfPtr<IHelpItem> item = source.list->NewHelpItem();
        if (!source.keyed) item->SetDisplay(xmlItem.Get_Display());
        item->SetKey(xmlItem.Get_Key());
        // Goes through the setter, so the stored value already has "&" for "|".
        item->SetItemValue(xmlItem.Get_Value());
        if (source.keyed) item->SetRemark(xmlItem.Get_Remark());
        source.list->Add(item.get());
      }
    }
  });
}

// --- showing

void TOnlineHelpMgr::ShowContent(const QString& name, TOLHelpList& list, const QString& functionCode) {
  const TLogScope scope(QStringLiteral("TOnlineHelpMgr.") + name);
  // A function code without an item does nothing and shows no message.
  Guarded(scope, nullptr, [&] {
    if (const IntfPtr<IHelpItem> item = list.Find(functionCode))
      StartClassroom(TTrevasseClassroomType::content, item->GetItemValue());
  });
}

void TOnlineHelpMgr::ShowOnlineHelps(const QString& functionCode, int32_t kind) {
  const TLogScope scope(QStringLiteral("TOnlineHelpMgr.ShowOnlineHelps"));
  Guarded(scope, nullptr, [&] {
    // Only an empty code falls back to the home page; an unknown one finds no item and the call
    // ends silently.
    const IntfPtr<IHelpItem> item = FPortalHelps->Find(functionCode.isEmpty() ? kHomeCode : functionCode);
    if (!item) return;
    TraceMsg(item->GetItemValue());
    // A refusal by the platform is logged, not shown to the user.
    if (!PlatformManager()->ShowOnlineHelps(item->GetItemValue(), kind))
      LogMessage(QStringLiteral("门户提供的PlatformManager.ShowOnlineHelps异常"));
  });
}

void TOnlineHelpMgr::OpenCenterStudy(const QString& key, TTrevasseClassroomType type) {
  const IntfPtr<IHelpItem> item = FClassroomKeys->Find(key);
  // An item with an empty value is treated like a missing one: there is no page to open, so the
  // program is not started.
  if (!item || item->GetItemValue().isEmpty()) {
    LogMessage(QStringLiteral("[OpenCenterStudy] sValue 为空"));
    return;
  }
  StartClassroom(type, item->GetItemValue());
}

// --- the learning centre

QString TOnlineHelpMgr::BaseParams(const QStringList& keys) {
  // SetParamValue changes the text passed to it, so the pairs follow the order of the calls, with
  // "act" first. A key other than the three below is skipped.
  const IntfPtr<IBaseFuncs> funcs = GetBaseFuncs();
  QString params;
  funcs->SetParamValue(params, QStringLiteral("act"), QStringLiteral("2"));
  for (const QString& key : keys) {
    if (key == QLatin1String("sh")) {
      const IntfPtr<IKjywrInfo> company = GetCurrentKjywr();
      // Throws when there is no current company or its code is empty, so callers must run inside a
      // guard: StartClassroom then answers -1 and OpenTrevasseClassroom false.
      if (!company || company->GetKJYWRBM().isEmpty()) throw std::runtime_error("没有当前扣缴义务人");
      funcs->SetParamValue(params, key, company->GetKJYWRBM());
    } else if (key == QLatin1String("cp")) {
      funcs->SetParamValue(params, key, GetSubAppInfo()->GetProductCode());
    } else if (key == QLatin1String("area")) {
      funcs->SetParamValue(params, key, PlatformManager()->GetCurrentXZQHDM());
    }
  }
  return params;
}

bool TOnlineHelpMgr::RunClassroom(const QString& params) {
  const QString program = PlatformManager()->GetPlatformPath() + QStringLiteral("TrevasseClassroom.exe");
  // A missing program is reported to the user and answered with false, whereas a failed start
  // throws below.
  if (!QFileInfo::exists(program)) {
    GetUIService()->ShowWarning(QStringLiteral("学习中心浏览器组件文件不存在！"), QString());
    return false;
  }
  QString error;
  // The argument list has a single element, so the whole text, with its "&" signs, reaches the
  // program as one argument, encoded in GBK. The error text is read only when the start failed.
  if (!StartProgram(program, {EncodeText(params, "GBK")}, &error)) throw std::runtime_error(error.toStdString());
  return true;
}

int32_t TOnlineHelpMgr::StartClassroom(TTrevasseClassroomType type, const QString& innerURL) {
  const TLogScope scope(QStringLiteral("TOnlineHelpMgr.OpenTrevasseClassroom"));
  return Guarded(scope, nullptr, -1, [&] {
    // The text is built in the order act, sh, cp, area, type, bstInnerURL.
    QString params = BaseParams({QStringLiteral("sh"), QStringLiteral("cp"), QStringLiteral("area")});
    GetBaseFuncs()->SetParamValue(params, QStringLiteral("type"), TypeName(type));
    // The address may contain "&" itself, put there by SetItemValue; it is handed to the
    // platform's own setter rather than to SetParamValue.
    PlatformManager()->SetOnlineHelpParam(params, QStringLiteral("bstInnerURL"), innerURL);
    return RunClassroom(params) ? 0 : -1;
  });
}

// A missing current agent is a failure answered with false here, so that
// nothing escapes to the host.
bool TOnlineHelpMgr::OpenTrevasseClassroom(const QString& params) {
  const TLogScope scope(QStringLiteral("TOnlineHelpMgr.OpenTrevasseClassroom"));
  return Guarded(scope, nullptr, false, [&] {
    // Here "cp" precedes "sh", unlike in StartClassroom, and no type or inner address is added;
    // these can only come from the caller's text.
    QString text = BaseParams({QStringLiteral("cp"), QStringLiteral("sh"), QStringLiteral("area")});
    // The search respects case and takes the first match. From "type=video&FunCode=5&x=1" only
    // "type=video&" is appended; "FunCode" and all after it are dropped. A text with "funcode"
    // alone gives false, and the program is not started.
    const qsizetype funCode = params.indexOf(QStringLiteral("FunCode"), 0, Qt::CaseSensitive);
    if (funCode < 0) return false;
    text += params.left(funCode);
    return RunClassroom(text);
  });
}

// Ties the class to the interface's GUID, by which the host finds the service.
void RegisterOnlineHelpMgr() { RegisterServiceClass(IOnlineHelpManager::IID, BREVIK_CLASS_REF(TOnlineHelpMgr)); }
void UnregisterOnlineHelpMgr() { UnregisterServiceClass(IOnlineHelpManager::IID); }
// Initialised when the module loads; it receives both functions, so no other code here calls them.
const TUnitRegistration gRegistration(&RegisterOnlineHelpMgr, &UnregisterOnlineHelpMgr);

}  // namespace

// Display, Key and Remark are bound straight to their fields. Value goes through SetItemValue, so
// a value written by name gets the same replacement of "|" as one set through the interface.
BREVIK_PROPERTIES(THelpItem) {
  Field("Display", &Self::FDisplay);
  Field("Key", &Self::FKey);
  Property("Value", &Self::ValueText, &Self::SetItemValue);
  Field("Remark", &Self::FRemark);
}

BREVIK_PROPERTIES(TOnlineHelpMgr) {}
