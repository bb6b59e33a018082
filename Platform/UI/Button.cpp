/*
 * Shows a QPushButton inside a windowed control and leads mouse clicks, dialog keys and
 * accelerators into Click(). Click() gives the modal result to the parent form before the
 * inherited click runs. Both dialog messages end here, with Result set to 1 only when the button
 * took the key.
 */
#include "Button.h"

#include "ControlWidget.h"
#include "Form.h"

#include <QPushButton>

TButton::TButton(TComponent* owner) : TWinControl(owner) {
  // Clicks come from the toolkit's button, not from the mouse messages.
  FControlStyle = TControlStyle(csSetCaption) | csDoubleClicks;
  SetTabStop(true);
  SetBoundsFields(0, 0, 75, 25);
}

QWidget* TButton::CreateWindowWidget(const TCreateParams& params, QWidget* parentWidget) {
  auto* button = new TControlWidget<QPushButton>(this, params.Caption, parentWidget);
  button->setShortcut(QKeySequence());  // accelerators are the form's business (CM_DIALOGCHAR)
  button->setFocusPolicy(Qt::ClickFocus);
  QObject::connect(button, &QPushButton::clicked, button, [this] { Click(); });
  return button;
}

void TButton::Click() {
  if (FModalResult != mrNone)
    if (TCustomForm* form = GetParentForm(this)) form->SetModalResult(FModalResult);
  TWinControl::Click();
}

void TButton::Dispatch(TMessage& message) {
  switch (message.Msg) {
    case CM_TEXTCHANGED:
      if (auto* b = qobject_cast<QPushButton*>(Widget())) {
        b->setText(Caption());
        // Setting a text with "&" makes QPushButton install a shortcut of its own, so it is
        // cleared again after setText().
        b->setShortcut(QKeySequence());
      }
      return;
    case CM_DIALOGKEY: {
      const auto key = static_cast<uint16_t>(message.WParam);
      // Enter also works on a focused button without the default role; Escape needs the cancel
      // role.
      if (((key == VK_RETURN && (FDefault || Focused())) || (key == VK_ESCAPE && FCancel)) && CanFocus()) {
        Click();
        message.Result = 1;
      }
      return;
    }
    case CM_DIALOGCHAR:
      if (IsAccel(static_cast<uint16_t>(message.WParam), Caption()) && CanFocus()) {
        Click();
        message.Result = 1;
      }
      return;
    default:
      TWinControl::Dispatch(message);
  }
}
