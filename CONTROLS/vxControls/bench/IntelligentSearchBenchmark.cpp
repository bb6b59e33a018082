// The search field's cost of pinyin initials: 999 candidates of twelve
// characters with two readings each (4,096 combinations, held to 256 keys)
// are added, then "zzzzzzzz" is typed letter by letter; the baseline does
// the same with ASCII candidates of the same length, whose key is the text.
// Prints both times and their ratio.

#include "CONTROLS/vxControls/f_IntelligentSearch.h"
#include "CONTROLS/vxControls/f_IntelligentSearchPop.h"

#include "Platform/UI/TestDriver/FormDriver.h"

#include "BenchSupport/BenchSupport.h"

#include <QElapsedTimer>

#include <cstdio>

namespace {

struct TTimes {
  double Adding = 0;
  double Filtering = 0;
  int Matches = 0;
};

TTimes Run(const QString& letters) {
  TForm* form = CreateForm<TForm>(nullptr);
  auto* search = new TIntelligentSearch(form);
  search->SetParent(form);
  Tfrm_IntelligentSearchPop* pop = search->DropDown();
  TTimes times;
  QElapsedTimer timer;
  timer.start();
  for (int i = 0; i < 999; ++i) {
    QString text;
    for (int c = 0; c < 12; ++c) text += letters.at((i * 7 + c * 3) % letters.size());
    search->AddItem(text, nullptr);
  }
  times.Adding = 1000 * Lap(timer);
  for (int typed = 1; typed <= 8; ++typed) pop->Edit->SetText(QString(typed, u'z'));
  times.Filtering = 1000 * Seconds(timer);
  times.Matches = pop->Matches()->Count();
  FreeObject(form);
  return times;
}

}  // namespace

int RunBenchmark(int, char**) {
  TFormDriver::EnsureApplication();
  // Each of these has two initials, one of them z: 重 zc, 长 cz, 藏 cz, 曾 zc, 传 cz, 幢 zc.
  const TTimes pinyin = Run(QStringLiteral("重长藏曾传幢"));
  const TTimes ascii = Run(QStringLiteral("zcszcz"));
  std::printf("adding 999 candidates: pinyin %.1f ms, ascii %.1f ms, ratio %.1f\n", pinyin.Adding, ascii.Adding,
              Ratio(pinyin.Adding, ascii.Adding));
  std::printf("typing zzzzzzzz: pinyin %.1f ms (%d matches), ascii %.1f ms (%d matches), ratio %.1f\n",
              pinyin.Filtering, pinyin.Matches, ascii.Filtering, ascii.Matches,
              Ratio(pinyin.Filtering, ascii.Filtering));
  return 0;
}
