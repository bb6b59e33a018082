/*
 * Stands in for a user interface without opening windows: messages, questions and progress reports
 * become "kind|caption|text" lines in FShown, and answers are taken from the front of FAnswers.
 * Questions of every kind share that one queue, so its order must match the order of the calls.
 * The service keeps a single progress view but makes a new message dialog or wait view for each
 * request.
 */
#include "RecordingUIService.h"

#include "Common/Framework/StagedProgressView.h"

#include "Platform/TextCodec.h"

#include <QFile>

#include <algorithm>

// A progress view that keeps its state and reports starting, texts and
// finishing to the service's record.
class TRecordingProgressView final : public TStagedProgressView {
 public:
  // A bare pointer, not a counted one: the service holds this view, and a counted reference back
  // would keep both alive for good.
  explicit TRecordingProgressView(TRecordingUIService* service) : FService(service) {}
  // Called by the service's destructor. The view goes on keeping its state afterwards, and Note
  // records nothing more.
  void Detach() { FService = nullptr; }

  int GetPosition() override { return FPosition; }
  int GetMax() override { return FMax; }
  void SetMax(int max) override { FMax = max; }
  int GetMin() override { return FMin; }
  void SetMin(int min) override { FMin = min; }
  int GetProgress() override { return FPosition; }
  QString GetHint() override { return FHint; }
  void SetHint(const QString& hint) override { FHint = hint; }
  QString GetTitle() override { return FTitle; }
  void SetTitle(const QString& title) override { FTitle = title; }
  bool IsShowing() override { return FShowing; }
  // std::clamp needs an upper bound not below the lower one, hence the inner max: with FMin 5 and
  // FMax 0 every position becomes 5.
  void SetPosition(int position) override { FPosition = std::clamp(position, FMin, std::max(FMin, FMax)); }
  void ProcessMessages() override {}
  bool IsCancelled() override { return false; }
  void SetCancelEnabled(bool) override {}
  void ShowText(const QString& text) override {
    FHint = text;
    Note(u"Progress.Text", GetCaption(), text);
  }
  void Hide() override { FShowing = false; }
  void BringToFront() override {}
  void SetTopMost(bool) override {}
  void Show() override { FShowing = true; }
  void Start(const QString& caption, int max, const QString& hint) override {
    StartStages(caption);
    FHint = hint;
    FMin = 0;
    FMax = max;
    FPosition = 0;
    FShowing = true;
    // The maximum and the hint share the text part: caption "Import", max 50 and hint "Reading"
    // give "Progress.Start|Import|50|Reading".
    Note(u"Progress.Start", caption, QStringLiteral("%1|%2").arg(max).arg(hint));
  }
  void Finish() override {
    FShowing = false;
    EndStages();
    Note(u"Progress.Finish", GetCaption(), QString());
  }

 private:
  void Note(const char16_t* kind, const QString& caption, const QString& text) {
    if (FService) FService->Record(kind, caption, text);
  }

  TRecordingUIService* FService;
  QString FHint, FTitle;
  int FMin = 0, FMax = 100, FPosition = 0;
  bool FShowing = false;
};

namespace {

class TRecordingMessageDialog final : public TInterfaced<TInterfacedObject, IMessageDialog> {
 public:
  explicit TRecordingMessageDialog(IntfPtr<TRecordingUIService> service) : FService(std::move(service)) {}
  int32_t Execute(const QString& fileName, const QString& buttons, const QString& caption) override {
    QFile file(fileName);
    // A file that cannot be opened is not an error: its name is recorded as the message instead.
    const QString text = file.open(QIODevice::ReadOnly) ? DecodeResultText(file.readAll()) : fileName;
    return ExecuteText(text, buttons, caption);
  }
  int32_t ExecuteText(const QString& text, const QString& buttons, const QString& caption) override {
    FService->Record(u"MessageDialog", caption, text + QLatin1Char('|') + buttons);
    return FService->NextNumber();
  }

 private:
  // Counted, so the service outlives a dialog that a caller still holds.
  IntfPtr<TRecordingUIService> FService;
};

class TRecordingWaitView final : public TInterfaced<TInterfacedObject, IWaitView> {
 public:
  explicit TRecordingWaitView(IntfPtr<TRecordingUIService> service) : FService(std::move(service)) {}
  void Show(const QString& text) override { FService->Record(u"Wait.Show", QString(), text); }
  void Hide() override { FService->Record(u"Wait.Hide", QString(), QString()); }

 private:
  IntfPtr<TRecordingUIService> FService;
};

}  // namespace

TRecordingUIService::TRecordingUIService() : FProgress(new TRecordingProgressView(this)) {}

TRecordingUIService::~TRecordingUIService() {
  FProgress->Detach();  // a caller may still hold the view
  THostSingleton<TRecordingUIService>::Detach(this);
}

void TRecordingUIService::Record(const char16_t* kind, const QString& caption, const QString& text) {
  FShown << QString::fromUtf16(kind) + QLatin1Char('|') + caption + QLatin1Char('|') + text;
}

// With no answers left, answer keeps the value the caller gave it.
bool TRecordingUIService::NextAnswer(QString& answer) {
  if (FAnswers.isEmpty()) return false;
  answer = FAnswers.takeFirst();
  return true;
}

int32_t TRecordingUIService::NextNumber() {
  QString answer;
  // An answer that is not a number also gives 0, but it is used up all the same.
  return NextAnswer(answer) ? answer.toInt() : 0;
}

bool TRecordingUIService::Confirm(const QString& question, const QString& caption) {
  Record(u"Confirm", caption, question);
  QString answer;
  // Only the exact text "1" confirms; another answer is taken from the queue and counts as no, as
  // does an empty queue.
  return NextAnswer(answer) && answer == QLatin1String("1");
}

int32_t TRecordingUIService::AskButtons(const QString& caption, const QString& text, const QString& buttons) {
  Record(u"AskButtons", caption, text + QLatin1Char('|') + buttons);
  return NextNumber();
}

bool TRecordingUIService::Choose(const char16_t* kind, const QString& caption, QString& value) {
  // Recorded before NextAnswer overwrites value, so the line shows what was proposed, not what was
  // chosen.
  Record(kind, caption, value);
  return NextAnswer(value);
}

bool TRecordingUIService::SaveFileDialog(QString& fileName, const QString& caption, const QString&, const QString&,
                                         int32_t& filterIndex) {
  QString answer = fileName;
  if (!Choose(u"SaveFileDialog", caption, answer)) return false;
  // The answer may name a filter after its last bar: "a.txt|2" gives "a.txt" and filter 2. A plain
  // "a.txt" gives filter 1, and so does "a.txt|x", whose tail is still cut off.
  const qsizetype bar = answer.lastIndexOf(u'|');
  filterIndex = 1;
  if (bar >= 0) {
    bool ok = false;
    const int index = answer.mid(bar + 1).toInt(&ok);
    if (ok && index > 0) filterIndex = index;
    answer.truncate(bar);
  }
  fileName = answer;
  return true;
}

// The same view each time, so a later Start resets what an earlier caller sees.
IntfPtr<IProgressView> TRecordingUIService::NewProgressView() { return FProgress; }

IntfPtr<IMessageDialog> TRecordingUIService::NewMessageDialog() {
  return IntfPtr<IMessageDialog>(new TRecordingMessageDialog(IntfPtr<TRecordingUIService>(this)));
}

IntfPtr<IWaitView> TRecordingUIService::NewWaitView() {
  return IntfPtr<IWaitView>(new TRecordingWaitView(IntfPtr<TRecordingUIService>(this)));
}
