/*
 * Shows the notices in a page of the frame and adds three host functions that refresh that page,
 * list one type in it, or show a single notice. A double-click does not show the notice directly:
 * it packs the row into a parameter string and runs the third function through the platform
 * manager. That function marks the notice read, then renews the navigator's count and the visible
 * list. The form keeps the type last listed, so a refresh without a type of its own repeats it.
 */
#include "MessageCentre.h"

#include "MainFrame.h"

#include "Common/Framework/BaseFuncsIntf.h"
#include "Common/Framework/GlobalVarsGetters.h"
#include "Common/Framework/NoticeManagerIntf.h"
#include "Common/Framework/ServiceAccessors.h"
#include "Common/Framework/UIServiceIntf.h"
#include "Platform/Conversions.h"
#include "Platform/Json.h"
#include "Platform/UI/Graphic.h"

namespace {

const QString kNavKey = QStringLiteral("Kel-ERVNU-MESSAGE");
constexpr TColor kTextColor = 0x333333;

// The suffix completes the sub-application's code: with "M9" in front, "300-12-01-04-00" becomes
// "M9300-12-01-04-00". Callers and registration both go through here, so the codes match.
QString Code(const char* suffix) { return THostMenu::SubAppCode() + QString::fromLatin1(suffix); }

// Owner and parent are separate on purpose: the title label belongs to the form but sits inside
// the panel.
template <class T>
T* Make(TComponent* owner, TWinControl* parent, const QString& name) {
  auto* c = new T(owner);
  c->SetName(name);
  c->SetParent(parent);
  return c;
}

QString TypeCaption(const QString& type) {
  return type == QLatin1String("ZYSS") ? QStringLiteral("争议申诉") : type.isEmpty() ? QStringLiteral("全部") : type;
}

// The notice's own text: "nr" of its extension, else the extension whole.
QString NoticeText(const QString& extension) {
  TJsonValue json;
  QString error;
  // Text that is not JSON, JSON that is not an object, and an empty "nr" all end in the raw
  // extension, so {"nr":"abc"} gives abc and plain abc stays abc.
  if (TJsonValue::TryParse(extension, json, error) && json.IsObject()) {
    const QString text = json.TextAt(QStringLiteral("nr"));
    if (!text.isEmpty()) return text;
  }
  return extension;
}

// The count is read from the notice manager at this moment, so a notice has to be marked read
// before this call to be left out of it.
void ShowUnreadCount(Tfrm_MainFrame* frame) {
  if (THostMenuItem* item = frame->Menu().Find(kNavKey)) item->Count = NoticeManager()->GetUnreadCount();
  frame->MenuChanged();
}

// Null when the frame has no such view at the moment; callers test for it.
Tfrm_MessageCentre* ListOf(Tfrm_MainFrame* frame) {
  return dynamic_cast<Tfrm_MessageCentre*>(frame->HostView(kNavKey));
}

}  // namespace

Tfrm_MessageCentre::Tfrm_MessageCentre(TComponent* owner) : TForm(owner) {
  SetName(QStringLiteral("frm_MessageCentre"));
  SetCaption(QStringLiteral("消息中心"));
  SetColor(clWhite);
  SetClientSize(800, 560);
  pnlTitle = Make<TPanel>(this, this, QStringLiteral("pnlTitle"));
  pnlTitle->SetAlign(alTop);
  pnlTitle->SetHeight(48);
  pnlTitle->SetBevelOuter(bvNone);
  pnlTitle->SetColor(0xF9F6F4);
  lblTitle = Make<TLabel>(this, pnlTitle, QStringLiteral("lblTitle"));
  lblTitle->Font()->SetName(QStringLiteral("微软雅黑"));
  lblTitle->Font()->SetHeight(-16);
  lblTitle->Font()->SetColor(kTextColor);
  lblTitle->SetBounds(20, 14, 400, 22);
  lstNotices = Make<TListBox>(this, this, QStringLiteral("lstNotices"));
  lstNotices->SetAlign(alClient);
  lstNotices->Font()->SetName(QStringLiteral("微软雅黑"));
  lstNotices->Font()->SetHeight(-14);
  lstNotices->Font()->SetColor(kTextColor);
  lstNotices->SetItemHeight(36);
  lstNotices->OnDblClick = [this](TObject*) { OpenLine(lstNotices->ItemIndex()); };
}

void Tfrm_MessageCentre::Reload(const QString& type) {
  // Callers may pass Type(), a reference to FType itself. The assignment is then to itself, which
  // QString allows, and type stays usable below.
  FType = type;
  FLines.clear();
  lstNotices->Clear();
  const IntfPtr<INoticeManager> notices = NoticeManager();
  const IntfPtr<INoticeQuery> query = notices->NewNoticeQuery();
  query->SetXXLX(type);
  IntfPtr<INoticeInfos> list = notices->NewNoticeInfos();
  notices->QueryNotices(query.get(), list);
  for (int32_t i = 0; i < list->GetCount(); ++i) {
    const IntfPtr<INoticeInfo> n = list->GetItem(i);
    // Each notice adds one entry here and one row to the box, in the same order, so a row's index
    // is also its index in FLines.
    FLines.append({n->GetID(), n->GetTitle(), n->GetTime(), n->GetYWKZZD()});
    lstNotices->Items()->Add(QStringLiteral("%1【%2】%3    %4")
                                 .arg(n->GetRead() ? QStringLiteral("　") : QStringLiteral("●"),
                                      TypeCaption(n->GetXXLX()), n->GetTitle(), n->GetTime()));
  }
  // This row has no entry in FLines, so a double-click on it fails the range check in OpenLine (0
  // >= 0) and does nothing.
  if (FLines.isEmpty()) lstNotices->Items()->Add(QStringLiteral("暂无消息"));
  lblTitle->SetCaption(QStringLiteral("消息中心 - %1（%2条）").arg(TypeCaption(type)).arg(FLines.size()));
}

void Tfrm_MessageCentre::OpenLine(int index) {
  if (index < 0 || index >= FLines.size()) return;
  // The function run below can reload the list and clear FLines, which ends this reference.
  // Everything needed is copied into params first.
  const TLine& line = FLines.at(index);
  const IntfPtr<IBaseFuncs> funcs = BaseFuncs();
  QString params;
  funcs->SetParamValue(params, QStringLiteral("bt"), line.Title);
  funcs->SetParamValue(params, QStringLiteral("sj"), line.Time);
  funcs->SetParamValue(params, QStringLiteral("ywkzzd"), line.Extension);
  funcs->SetParamValue(params, QStringLiteral("id"), QString::number(line.ID));
  PlatformManager()->RunFunction(0, Code("300-12-01-04-00"), params);
}

void RegisterMessageCentre(Tfrm_MainFrame* frame) {
  frame->AddHostView(kNavKey, [](Tfrm_MainFrame* owner) {
    auto* view = new Tfrm_MessageCentre(owner);
    // Each showing reads the notices again with the type last used, which is empty for a new view.
    view->OnShow = [view](TObject*) { view->Reload(view->Type()); };
    return view;
  });
  frame->AddHostFunction(Code("300-12-01-01-00"), [frame](const QString&, QString&) {
    // A hidden list is left alone, since its OnShow reloads it anyway; the navigator's count is
    // renewed in either case.
    if (Tfrm_MessageCentre* list = ListOf(frame); list && list->Visible()) list->Reload(list->Type());
    ShowUnreadCount(frame);
    return true;
  });
  frame->AddHostFunction(Code("300-12-01-02-00"), [frame](const QString& params, QString& refusal) {
    if (!frame->RunFunctionFromView(kNavKey, QString(), refusal)) return false;
    // The view has to be opened before it is looked up. Its OnShow may already have listed the
    // earlier type; this reload replaces that with the type asked for.
    if (Tfrm_MessageCentre* list = ListOf(frame))
      list->Reload(BaseFuncs()->GetParamValue(params, QStringLiteral("xxlx")));
    return true;
  });
  frame->AddHostFunction(Code("300-12-01-04-00"), [frame](const QString& params, QString&) {
    const IntfPtr<IBaseFuncs> funcs = BaseFuncs();
    const QString title = funcs->GetParamValue(params, QStringLiteral("bt"));
    const QString time = funcs->GetParamValue(params, QStringLiteral("sj"));
    const QString text = NoticeText(funcs->GetParamValue(params, QStringLiteral("ywkzzd")));
    int32_t id = 0;
    // An "id" that is no number still shows the notice, without marking anything read.
    if (TryStrToInt(funcs->GetParamValue(params, QStringLiteral("id")), id)) NoticeManager()->MarkRead(id);
    ShowUnreadCount(frame);
    if (Tfrm_MessageCentre* list = ListOf(frame); list && list->Visible()) list->Reload(list->Type());
    // The count and list are renewed before the box opens, so they are current while it is being
    // read. Both values go in through one arg call, so a "%1" inside the notice's text is not
    // taken for a placeholder.
    GetUIService()->NewMessageDialog()->ExecuteText(QStringLiteral("%1\n\n%2").arg(time, text), QStringLiteral("关闭"),
                                                    title);
    return true;
  });
}
