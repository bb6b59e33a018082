/*
 * Builds the shell forms' panels, buttons and notice texts, so that they look alike everywhere.
 * The makers go through ShellComponent, which names and parents the component, and then add the
 * look on top. ShellTextLines also hands its labels back through the pointers in the lines it is
 * given.
 */
#include "ShellComponents.h"

#include "CONTROLS/vxControls/KelSpeedButton.h"

#include "Platform/Fennick/PNGObject.h"
#include "Platform/UI/Resources.h"

namespace {

// The setter is a parameter, so the normal and the hover picture share one loader and one way of
// failing.
void LoadPicture(TPNGImageButton* button, void (TPNGImageButton::*set)(const TPNGObject*), const char* name) {
  try {
    TPNGObject png;
    png.LoadFromData(ResourceData(QString::fromLatin1(name), QStringLiteral("PNG")));
    (button->*set)(&png);
  } catch (const std::exception&) {
    // A picture that cannot be read leaves the button without it.
  }
}

}  // namespace

TVandlePanel* ShellPanel(TComponent* owner, TWinControl* parent, const char* name) {
  auto* panel = ShellComponent<TVandlePanel>(owner, parent, name);
  panel->SetColor(clWhite);
  panel->SetBevelOuter(bvNone);
  panel->SetBorderSides({});
  return panel;
}

TPNGImageButtonEx* ShellPictureButton(TComponent* owner, TWinControl* parent, const char* name, const char* picture,
                                      const char* hover) {
  auto* button = ShellComponent<TPNGImageButtonEx>(owner, parent, name);
  LoadPicture(button, &TPNGImageButton::SetPngImg, picture);
  LoadPicture(button, &TPNGImageButton::SetPngOver, hover);
  button->SetCursor(crHandPoint);
  return button;
}

TWinControl* ShellModalButton(TComponent* owner, TWinControl* parent, const char* name, const QString& caption, bool ok,
                              TNotifyEvent onClick) {
  auto* button = ShellComponent<TKelSpeedButton>(owner, parent, name);
  button->SetButtonKind(ok ? TModalButtonKind::mbkOK : TModalButtonKind::mbkCancel);
  button->SetCaption(caption);
  button->OnClick = std::move(onClick);
  return button;
}

void ShellTextLines(TComponent* owner, TWinControl* parent, std::initializer_list<TShellTextLine> lines, int size,
                    TColor color) {
  TLabel* previous = nullptr;
  for (const TShellTextLine& line : lines) {
    auto* label = ShellComponent<TLabel>(owner, parent, line.Name);
    SetHouseFont(label->Font(), -size, color);
    label->SetTransparent(true);
    label->SetCaption(QString::fromUtf8(line.Text));
    label->SetLeft(line.Left || !previous ? line.Left : previous->Left() + previous->Width());
    label->SetTop(line.Top);
    *line.Label = label;
    previous = label;
  }
}
