/*
 * Writes the class, caption and label texts of the window in front to a file named by the
 * environment, then ends the program. A one-shot timer starts Report, which re-arms itself until
 * FrontWindow finds a form, and then hands over to EndCancellingDialogs. That function also serves
 * other callers: it asks for termination and leaves a repeating timer behind that cancels one
 * modal dialog after another.
 */
#include "FrontWindowReport.h"

#include "Platform/UI/ControlWidget.h"
#include "Platform/UI/Form.h"
#include "Platform/UI/Label.h"
#include "Platform/UI/UIApplication.h"

#include <QApplication>
#include <QFile>
#include <QTextStream>
#include <QTimer>

namespace {

// The labels a person sees in the window, in the order of its controls.
void CollectTexts(const TWinControl& parent, QStringList& lines) {
  for (int i = 0; i < parent.ControlCount(); ++i) {
    const TControl* control = parent.Controls(i);
    // A hidden container is skipped with everything inside it, so a visible label on an invisible
    // panel is not listed.
    if (!control || !control->Visible()) continue;
    if (dynamic_cast<const TCustomLabel*>(control) && !control->Caption().isEmpty())
      lines << QStringLiteral("text=") + control->Caption();
    if (const auto* inner = dynamic_cast<const TWinControl*>(control)) CollectTexts(*inner, lines);
  }
}

// The modal dialog in front, else the main window once it shows.
TCustomForm* FrontWindow() {
  if (const TWidgetBridge* bridge = TWidgetBridge::Of(QApplication::activeModalWidget()))
    if (auto* form = dynamic_cast<TCustomForm*>(bridge->Control())) return form;
  TCustomForm* main = UIApplication().MainForm();
  return main && main->Visible() ? main : nullptr;
}

void Report(const QString& file) {
  TCustomForm* form = FrontWindow();
  if (!form) {
    // Waiting through a timer rather than a loop lets the start-up go on and create the window.
    QTimer::singleShot(100, [file] { Report(file); });
    return;
  }
  QStringList lines{QStringLiteral("class=") + form->ClassName(), QStringLiteral("caption=") + form->Caption()};
  CollectTexts(*form, lines);
  QFile out(file);
  if (out.open(QIODevice::WriteOnly | QIODevice::Truncate))
    out.write((lines.join(QLatin1Char('\n')) + QLatin1Char('\n')).toUtf8());
  else
    QTextStream(stderr) << "brevik: cannot write " << file << Qt::endl;
  // Reached even if the file could not be opened, so the run still ends.
  EndCancellingDialogs();
}

}  // namespace

void EndCancellingDialogs() {
  UIApplication().Terminate();
  // The application owns the timer, which therefore outlives this call and catches dialogs opened
  // later.
  auto* closer = new QTimer(QCoreApplication::instance());
  QObject::connect(closer, &QTimer::timeout, [] {
    if (const TWidgetBridge* bridge = TWidgetBridge::Of(QApplication::activeModalWidget()))
      if (auto* dialog = dynamic_cast<TCustomForm*>(bridge->Control())) dialog->SetModalResult(mrCancel);
  });
  closer->start(50);
}

void ScheduleFrontWindowReport() {
  const QString file = qEnvironmentVariable("BREVIK_FRONT_WINDOW");
  if (file.isEmpty()) return;
  // The window is looked at once it had a moment to lay itself out.
  QTimer::singleShot(500, [file] { Report(file); });
}
