#pragma once

// The multi-line memo: its lines, clearing, and scrolling by lines. It
// only shows text (the log windows use it); it draws itself.

#include "Strings.h"
#include "WinControl.h"

#include <memory>

class PLATFORM_API TMemo : public TCustomControl {
 public:
  explicit TMemo(TComponent* owner);
  ~TMemo() override;

  TStrings* Lines() const;
  void Clear();
  // The first line shown; scrolling moves it by lines (the vertical part of EM_LINESCROLL).
  int TopLine() const { return FTopLine; }
  void ScrollLines(int count);
  // How many whole lines the client area shows.
  int VisibleLineCount();

 protected:
  void Paint() override;

 private:
  std::unique_ptr<TStringList> FLines;
  int FTopLine = 0;
};
