/*
 * Builds a borderless dialog with a title panel on top, a button panel at the bottom and an empty
 * middle for derived dialogs. The constructor creates the components and routes their events to
 * the handler methods. The create event then loads an optional title picture. Dragging and the
 * toggle both depend on the window state, and the toggle also decides which of the two size
 * buttons is visible.
 */
#include "f_frmDlgBase.h"

#include "Platform/Fennick/PNGObject.h"
#include "Platform/UI/MessageQueue.h"
#include "Platform/UI/Resources.h"
#include "Platform/UI/UIApplication.h"
#include "Platform/UI/WinUser.h"

#include <QFile>

namespace {

// The pictures stored with the form; one that cannot be read leaves the button without it.
void LoadButtonPicture(TPNGImageButton* button, void (TPNGImageButton::*set)(const TPNGObject*), const char* name) {
  // The setter runs only after the picture has loaded, so a failure leaves the button as it was
  // and the dialog still opens.
  try {
    TPNGObject png;
    png.LoadFromData(ResourceData(QString::fromLatin1(name), QStringLiteral("PNG")));
    (button->*set)(&png);
  } catch (const std::exception&) {
  }
}

// The owner frees the component, while the parent decides where it is drawn; the two often differ
// here, as with the buttons inside pnlSysTools.
template <class T>
T* Component(TComponent* owner, TWinControl* parent, const char* name) {
  T* c = new T(owner);
  c->SetName(QString::fromLatin1(name));
  c->SetParent(parent);
  return c;
}

TVandlePanel* FlatPanel(TComponent* owner, TWinControl* parent, const char* name) {
  auto* panel = Component<TVandlePanel>(owner, parent, name);
  panel->SetColor(clWhite);
  panel->SetBevelOuter(bvNone);
  return panel;
}

}  // namespace

Tfrm_DlgBase::Tfrm_DlgBase(TComponent* owner) : TForm(owner) {
  SetBorderStyle(bsNone);
  SetClientSize(604, 420);
  SetColor(clWhite);
  SetHouseFont(Font());
  OnCreate = [this](TObject* sender) { FormCreate(sender); };

  pnl_Titile = FlatPanel(this, this, "pnl_Titile");
  pnl_Titile->SetAlign(alTop);
  pnl_Titile->SetHeight(44);
  pnl_Titile->SetStretched(true);
  pnl_Titile->OnMouseDown = [this](TObject* s, TMouseButton b, TShiftState sh, int x, int y) {
    pnl_TitileMouseDown(s, b, sh, x, y);
  };
  pnl_Titile->OnDblClick = [this](TObject* s) { pnl_TitileDblClick(s); };

  btn_SysTitile = Component<TPNGImageButtonEx>(this, pnl_Titile, "btn_SysTitile");
  LoadButtonPicture(btn_SysTitile, &TPNGImageButton::SetPngImg, "DLGTITLEICON");
  btn_SysTitile->SetBounds(5, 15, 16, 16);
  btn_SysTitile->SetVisible(false);

  lblSysTitle = Component<TLabel>(this, pnl_Titile, "lblSysTitle");
  lblSysTitle->SetLeft(16);
  lblSysTitle->SetTop(12);
  lblSysTitle->SetCaption(QStringLiteral("标题"));
  SetHouseFont(lblSysTitle->Font(), -14, 0x333333, fsBold);
  lblSysTitle->SetTransparent(true);

  pnlSysTools = FlatPanel(this, pnl_Titile, "pnlSysTools");
  pnlSysTools->SetAlign(alRight);
  pnlSysTools->SetWidth(100);
  pnlSysTools->SetHeight(44);
  pnlSysTools->SetParentBackground(true);

  const auto toggle = [this](TObject* s) { pnl_TitileDblClick(s); };
  btn_Restore = Component<TPNGImageButtonEx>(this, pnlSysTools, "btn_Restore");
  btn_Max = Component<TPNGImageButtonEx>(this, pnlSysTools, "btn_Max");
  // Both buttons share one place and start hidden. pnl_TitileDblClick shows btn_Max after a
  // restore and btn_Restore after a maximise, so they are not visible together.
  for (const auto& [button, normal, hover] :
       {std::tuple{btn_Restore, "DLGRESTORE", "DLGRESTOREHOVER"}, std::tuple{btn_Max, "DLGMAX", "DLGMAXHOVER"}}) {
    LoadButtonPicture(button, &TPNGImageButton::SetPngImg, normal);
    LoadButtonPicture(button, &TPNGImageButton::SetPngOver, hover);
    button->SetBounds(42, 5, 26, 26);
    button->SetStretch(true);
    button->SetShowHint(true);
    button->SetVisible(false);
    button->OnClick = toggle;
  }

  btn_Close = Component<TPNGImageButtonEx>(this, pnlSysTools, "btn_Close");
  LoadButtonPicture(btn_Close, &TPNGImageButton::SetPngImg, "DLGCLOSE");
  LoadButtonPicture(btn_Close, &TPNGImageButton::SetPngOver, "DLGCLOSEHOVER");
  // Within the 100 pixels of pnlSysTools this spans 74 to 91, clear of the size buttons, which end
  // at 68.
  btn_Close->SetBounds(74, 12, 17, 17);
  btn_Close->SetCursor(crHandPoint);
  btn_Close->OnClick = [this](TObject* s) { btn_CloseClick(s); };

  pnl_Bottom = FlatPanel(this, this, "pnl_Bottom");
  pnl_Bottom->SetAlign(alBottom);
  pnl_Bottom->SetHeight(56);
}

QString Tfrm_DlgBase::GetTitleBackgroundFile() { return {}; }

void Tfrm_DlgBase::MaximizeToWorkArea() {
  // The work area is the screen less the desktop's panels, on whichever edge they are.
  const TRect area = Screen().WorkAreaRect();
  SetBounds(area.Left, area.Top, area.Width(), area.Height());
}

void Tfrm_DlgBase::FormCreate(TObject*) {
  const QString file = GetTitleBackgroundFile();
  // The base returns an empty name, so a plain dialog keeps its white bar; a name without a file
  // behind it is treated the same way.
  if (file.isEmpty() || !QFile::exists(file)) return;
  try {
    pnl_Titile->Picture()->LoadFromFile(file);
  } catch (const std::exception&) {
    // A picture that cannot be read leaves the bar white.
  }
}

void Tfrm_DlgBase::pnl_TitileMouseDown(TObject*, TMouseButton, TShiftState, int, int) {
  // A maximised dialog stays where it is; it has to be restored before it can be dragged.
  if (WindowState() != wsNormal) return;
  // The pressed control holds the mouse capture, which must be released before the system can take
  // over the move.
  ReleaseCapture();
  SendMessage(Handle(), WM_SYSCOMMAND, 0xF012, 0);
}

void Tfrm_DlgBase::pnl_TitileDblClick(TObject*) {
  if (WindowState() != wsNormal) {
    SetWindowState(wsNormal);
    btn_Max->SetVisible(true);
    btn_Restore->SetVisible(false);
    return;
  }
  // The state is set first and the bounds second, so the work area has the last word over the size
  // that maximising gives.
  SetWindowState(wsMaximized);
  MaximizeToWorkArea();
  btn_Max->SetVisible(false);
  btn_Restore->SetVisible(true);
}

void Tfrm_DlgBase::btn_CloseClick(TObject*) { Close(); }
