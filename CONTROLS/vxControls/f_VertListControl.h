#pragma once

// The vertical list selector: picks one path in a hierarchy of up to four
// levels without holding the hierarchy; the owner answers one event per
// level with the names of the next level (one per line). The field shows the
// chosen names joined by "/", and a click drops down the levels as columns
// side by side (f_frmVertListControl).

#include "KelErrorHint.h"

#include "Platform/UI/Graphic.h"
#include "Platform/UI/WinControl.h"

class TFrmVertListControl;

using TBlankClickEvent = std::function<void(TObject* sender, QString& list)>;
using TListClickEvent1 = std::function<void(TObject* sender, const QString& listName1, QString& list)>;
using TListClickEvent2 =
    std::function<void(TObject* sender, const QString& listName1, const QString& listName2, QString& list)>;
using TListClickEvent3 = std::function<void(TObject* sender, const QString& listName1, const QString& listName2,
                                            const QString& listName3, QString& list)>;
using TListClickEvent4 = std::function<void(TObject* sender, const QString& listName1, const QString& listName2,
                                            const QString& listName3, const QString& listName4)>;

class TVertListControl : public TCustomControl {
 public:
  explicit TVertListControl(TComponent* owner);
  ~TVertListControl() override;

  const QString& DefaultText() const { return FDefaultText; }
  void SetDefaultText(const QString& text);
  // The current border colour; painting sets it by state.
  TColor BorderColor() const { return FBorderColor; }
  void SetBorderColor(TColor color);
  int ItemHeight() const { return FItemHeight; }
  void SetItemHeight(int height) { FItemHeight = std::max(1, height); }
  const QString& ExtraTag() const { return FExtraTag; }
  void SetExtraTag(const QString& tag) { FExtraTag = tag; }
  THintType CustomedHintType() const { return FError.Type(); }
  void SetCustomedHintType(THintType type);
  const QString& CustomedHintText() const { return FError.Text(); }
  void SetCustomedHintText(const QString& text);

  // The chosen names, 1 to 4; writing one repaints the field.
  QString ListName(int level) const;
  void SetListName(int level, const QString& name);
  QString ListName1() const { return ListName(1); }
  QString ListName2() const { return ListName(2); }
  QString ListName3() const { return ListName(3); }
  QString ListName4() const { return ListName(4); }

  // A complete choice for the levels the assigned events reach, while the field is active.
  bool HasSelection() const;
  void ClearSelection();
  // What the field shows: the chosen names joined by "/".
  QString ShownText() const;
  bool Active() const { return FActive; }
  void SetActive(bool active);
  TFrmVertListControl* DropDownForm() const { return FDropDown; }
  TControlMsgHint* Balloon() const { return FError.Current(); }
  // Where the clear glyph lies, in client coordinates.
  TRect GlyphRect() const;

  TBlankClickEvent OnBlankClick;
  TListClickEvent1 OnListClick1;
  TListClickEvent2 OnListClick2;
  TListClickEvent3 OnListClick3;
  TListClickEvent4 OnListClick4;

 protected:
  void Paint() override;
  void MouseDown(TMouseButton button, TShiftState shift, int x, int y) override;
  void MouseEnter() override;
  void MouseLeave() override;
  void Dispatch(TMessage& message) override;

 private:
  void ControlClick();
  void ToggleDropDown();
  void PlaceListDropDown();
  void PaintBody(TColor border, TColor text);
  void PaintDisabled();
  void DrawArrow(TColor color);
  void WMSetFocus(TMessage& message);
  void WMKillFocus(TMessage& message);

  QString FDefaultText;
  TColor FBorderColor = 0xE8E4E3;
  int FItemHeight = 26;
  QString FExtraTag;
  TKelErrorHint FError;
  TFrmVertListControl* FDropDown = nullptr;
  bool FActive = false;
  bool FArrowShown = true;
  TPicture FClearGlyph;
  TPoint FPressedAt{-1, -1};
};
