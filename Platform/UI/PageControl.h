#pragma once

// The page control: sheets on top of each other, one shown at a time,
// chosen by its tab or by the program. Sheets whose tab is hidden get no
// tab; with every tab hidden the sheets fill the whole control.

#include "Panel.h"

#include <QList>

class TPageControl;

class PLATFORM_API TTabSheet : public TCustomPanel {
 public:
  explicit TTabSheet(TComponent* owner);
  ~TTabSheet() override;

  TPageControl* PageControl() const { return FPageControl; }
  // Puts the sheet into a page control (its last page), or takes it out with null.
  void SetPageControl(TPageControl* control);
  bool TabVisible() const { return FTabVisible; }
  void SetTabVisible(bool visible);
  int PageIndex() const;

 protected:
  // A sheet's caption is its tab's: the sheet draws only its background.
  void Paint() override;

 private:
  friend class TPageControl;
  TPageControl* FPageControl = nullptr;
  bool FTabVisible = true;
};

class PLATFORM_API TPageControl : public TCustomControl {
 public:
  explicit TPageControl(TComponent* owner);
  ~TPageControl() override;

  int PageCount() const { return static_cast<int>(FPages.size()); }
  TTabSheet* Pages(int index) const { return FPages.value(index, nullptr); }
  TTabSheet* ActivePage() const { return FActivePage; }
  void SetActivePage(TTabSheet* page);
  int ActivePageIndex() const { return FPages.indexOf(FActivePage); }
  void SetActivePageIndex(int index) { SetActivePage(Pages(index)); }

  TNotifyEvent OnChange;

  static constexpr int TabHeight = 26;

 protected:
  void Paint() override;
  void AdjustClientRect(TRect& rect) const override;
  void MouseDown(TMouseButton button, TShiftState shift, int x, int y) override;

 private:
  friend class TTabSheet;
  void InsertPage(TTabSheet* page);
  void RemovePage(TTabSheet* page);
  void TabsChanged();
  bool AnyTabVisible() const;
  // The tab rectangles of the sheets with a visible tab, in page order.
  QList<QPair<TTabSheet*, TRect>> TabRects();

  QList<TTabSheet*> FPages;
  TTabSheet* FActivePage = nullptr;
};
