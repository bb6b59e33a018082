/*
 * Keeps the range and position in its own fields and copies them to the Qt bar, so setters also
 * work while no widget exists.
 */
#include "ProgressBar.h"

#include "ControlWidget.h"

#include <QProgressBar>

TProgressBar::TProgressBar(TComponent* owner) : TWinControl(owner) { SetBoundsFields(0, 0, 150, 16); }

QWidget* TProgressBar::CreateWindowWidget(const TCreateParams&, QWidget* parentWidget) {
  auto* bar = new TControlWidget<QProgressBar>(this, parentWidget);
  bar->setTextVisible(false);
  return bar;
}

void TProgressBar::CreateWindowDone() { ApplyToWidget(); }

void TProgressBar::ApplyToWidget() {
  if (auto* bar = qobject_cast<QProgressBar*>(Widget())) {
    // The range goes first because QProgressBar ignores a value outside its current range.
    bar->setRange(FMin, FMax);
    bar->setValue(FPosition);
  }
}

void TProgressBar::SetRange(int min, int max) {
  FMin = min;
  // A maximum below the minimum is raised to it: SetRange(50, 20) gives 50 to 50.
  FMax = std::max(min, max);
  FPosition = std::clamp(FPosition, FMin, FMax);
  ApplyToWidget();
}

void TProgressBar::SetPosition(int position) {
  FPosition = std::clamp(position, FMin, FMax);
  ApplyToWidget();
}
