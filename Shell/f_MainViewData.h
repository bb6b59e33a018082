/*
 * Holds the data of a home-page cell behind three reference-counted interfaces: a flow cell owns
 * one list, and the list holds the element lines. The classes at the end only store what they are
 * given. Their setters repaint nothing, run no event and tell nobody, so the code that fills a
 * cell and the code that draws it meet only through these values. Event getters hand out copies of
 * the stored functions, and these are empty until set.
 */
#pragma once

// The content of a home-page cell, apart from the control that paints it:
// a flow cell with its title, icon painter and click, and its list of
// element lines, each with its text, colour, mark painter and click.

#include "Platform/Interface.h"
#include "Platform/InterfacedObject.h"
#include "Platform/IntfPtr.h"
#include "Platform/UI/Colors.h"
#include "Platform/UI/Types.h"

#include <QList>
#include <QString>

#include <cstdint>
#include <functional>

// Both types appear here only as pointers in event signatures, so a declaration is enough and the
// header need not pull in the canvas.
class TCanvas;
class TObject;

using TDrawIconEvent = std::function<void(TCanvas* canvas, const QString& name, TRect& rect)>;
using TDrawMarkEvent = std::function<void(TCanvas* canvas, uint8_t flag, const TRect& rect)>;
using TFormatEvent = std::function<void(int index, const QString& templ, QString& caption)>;
using TCellClickEvent = std::function<void(TObject* sender)>;

// The colour a new TSubElement starts with. Its three bytes are equal, so it reads the same in RGB
// and BGR order.
inline constexpr TColor kElementColor = 0xC2C2C2;

// One line of a cell. The text exists twice, as a template and as a caption, and the two are
// independent: setting one leaves the other as it was. The format event has the signature to turn
// the first into the second, but no setter calls it.
class ISubElement : public virtual IInterface {
 public:
  BREVIK_INTERFACE(IInterface, "{342B9D27-B829-45A5-B265-8EDB606DC3DC}")
  virtual bool GetVisible() = 0;
  virtual uint8_t GetMarkFlag() = 0;
  virtual QString GetTemplate() = 0;
  virtual QString GetCaption() = 0;
  virtual TRect GetHitRect() = 0;
  virtual bool GetMarkAfterText() = 0;
  // May return an empty function, as may the other event getters. Calling an empty std::function
  // throws std::bad_function_call, so test it first.
  virtual TFormatEvent GetOnFormat() = 0;
  virtual TColor GetColor() = 0;
  virtual uint8_t GetFontSize() = 0;
  virtual uint8_t GetFontStyleKind() = 0;
  virtual TDrawMarkEvent GetOnDrawMark() = 0;
  virtual bool GetHot() = 0;
  virtual bool GetHotTrack() = 0;
  virtual TCellClickEvent GetOnClick() = 0;
  virtual void SetVisible(bool value) = 0;
  virtual void SetMarkFlag(uint8_t value) = 0;
  virtual void SetTemplate(const QString& value) = 0;
  virtual void SetCaption(const QString& value) = 0;
  virtual void SetHitRect(const TRect& value) = 0;
  virtual void SetMarkAfterText(bool value) = 0;
  virtual void SetOnFormat(TFormatEvent value) = 0;
  virtual void SetColor(TColor value) = 0;
  // A size below 9 points is stored as 9.
  virtual void SetFontSize(uint8_t value) = 0;
  virtual void SetFontStyleKind(uint8_t value) = 0;
  virtual void SetOnDrawMark(TDrawMarkEvent value) = 0;
  virtual void SetHot(bool value) = 0;
  virtual void SetHotTrack(bool value) = 0;
  virtual void SetOnClick(TCellClickEvent value) = 0;
};

// The list has no identity of its own: it is never asked for by GUID.
class ISubList : public virtual IInterface {
 public:
  BREVIK_INTERFACE(IInterface, "{00000000-0000-0000-0000-000000000000}")
  virtual int32_t Count() = 0;
  virtual bool GetRightAligned() = 0;
  virtual bool GetOneLine() = 0;
  // Appends at the end. The list does not test the pointer, so a null element is stored and
  // counted like any other, and Items then gives a null pointer for an index inside the list.
  virtual void Add(ISubElement* element) = 0;
  // Nothing for an index outside the list.
  virtual IntfPtr<ISubElement> Items(int32_t index) = 0;
  virtual void SetRightAligned(bool value) = 0;
  virtual void SetOneLine(bool value) = 0;
  // Replaces an element that is already there and never lengthens the list. With two elements,
  // Put(1, e) replaces the second and Put(2, e) does nothing; a new element has to come in through
  // Add.
  virtual void Put(int32_t index, ISubElement* element) = 0;
};

// The cell itself: title, icon painter, click and the list of lines. The click here and the click
// of each element are separate events, and setting one does not set the other.
class IFlowCell : public virtual IInterface {
 public:
  BREVIK_INTERFACE(IInterface, "{1E81E44A-F6E0-447D-BA26-6D001934E62F}")
  virtual QString GetName() = 0;
  virtual QString GetCaption() = 0;
  // Gives the cell's own list and not a copy, so elements added through the result belong to the
  // cell at once.
  virtual IntfPtr<ISubList> GetSubList() = 0;
  virtual TDrawIconEvent GetOnDrawIcon() = 0;
  virtual bool GetActive() = 0;
  virtual TCellClickEvent GetOnClick() = 0;
  virtual bool GetHandCursor() = 0;
  virtual bool GetBordered() = 0;
  virtual void SetName(const QString& value) = 0;
  virtual void SetCaption(const QString& value) = 0;
  // Swaps the whole list. Lines held by the former list are not carried over, and a null value
  // leaves the cell with no list, which GetSubList then returns as null.
  virtual void SetSubList(ISubList* value) = 0;
  virtual void SetOnDrawIcon(TDrawIconEvent value) = 0;
  virtual void SetActive(bool value) = 0;
  virtual void SetOnClick(TCellClickEvent value) = 0;
  virtual void SetHandCursor(bool value) = 0;
  virtual void SetBordered(bool value) = 0;
};

// Plain storage for one line. The defaults below make a fresh element visible, grey, 9 points and
// hot-tracked, so a caller sets only what differs.
class TSubElement final : public TInterfaced<TInterfacedObject, ISubElement> {
 public:
  bool GetVisible() override { return FVisible; }
  uint8_t GetMarkFlag() override { return FMarkFlag; }
  QString GetTemplate() override { return FTemplate; }
  QString GetCaption() override { return FCaption; }
  TRect GetHitRect() override { return FHitRect; }
  bool GetMarkAfterText() override { return FMarkAfterText; }
  TFormatEvent GetOnFormat() override { return FOnFormat; }
  TColor GetColor() override { return FColor; }
  uint8_t GetFontSize() override { return FFontSize; }
  uint8_t GetFontStyleKind() override { return FFontStyleKind; }
  TDrawMarkEvent GetOnDrawMark() override { return FOnDrawMark; }
  bool GetHot() override { return FHot; }
  bool GetHotTrack() override { return FHotTrack; }
  TCellClickEvent GetOnClick() override { return FOnClick; }
  void SetVisible(bool value) override { FVisible = value; }
  void SetMarkFlag(uint8_t value) override { FMarkFlag = value; }
  void SetTemplate(const QString& value) override { FTemplate = value; }
  void SetCaption(const QString& value) override { FCaption = value; }
  void SetHitRect(const TRect& value) override { FHitRect = value; }
  void SetMarkAfterText(bool value) override { FMarkAfterText = value; }
  // The parameter is already the setter's own copy, so moving it into the field saves a second
  // copy of whatever the function captured. The other event setters do the same.
  void SetOnFormat(TFormatEvent value) override { FOnFormat = std::move(value); }
  void SetColor(TColor value) override { FColor = value; }
  // Keeps the invariant that FFontSize is at least 9: 0 and 8 are stored as 9, while 12 stays 12.
  // The type is one byte, so a larger number is cut down before the test: 300 arrives as 44.
  void SetFontSize(uint8_t value) override { FFontSize = value < 9 ? 9 : value; }
  void SetFontStyleKind(uint8_t value) override { FFontStyleKind = value; }
  void SetOnDrawMark(TDrawMarkEvent value) override { FOnDrawMark = std::move(value); }
  void SetHot(bool value) override { FHot = value; }
  void SetHotTrack(bool value) override { FHotTrack = value; }
  void SetOnClick(TCellClickEvent value) override { FOnClick = std::move(value); }

 private:
  bool FVisible = true;
  uint8_t FMarkFlag = 0;
  QString FTemplate;
  QString FCaption;
  TRect FHitRect;
  bool FMarkAfterText = false;
  TFormatEvent FOnFormat;
  TColor FColor = kElementColor;
  // Starts at the lower limit that SetFontSize enforces, so the limit holds even if the setter is
  // never called.
  uint8_t FFontSize = 9;
  uint8_t FFontStyleKind = 0;
  TDrawMarkEvent FOnDrawMark;
  bool FHot = false;
  bool FHotTrack = true;
  TCellClickEvent FOnClick;
};

// Keeps the elements in the order they were added, which is also the order of their indexes.
class TSubList final : public TInterfaced<TInterfacedObject, ISubList> {
 public:
  // Cast to the signed type of the indexes, so that the range checks below compare like with like
  // and a negative index is seen as negative.
  int32_t Count() override { return static_cast<int32_t>(FItems.size()); }
  bool GetRightAligned() override { return FRightAligned; }
  bool GetOneLine() override { return FOneLine; }
  void Add(ISubElement* element) override { FItems.append(IntfPtr<ISubElement>(element)); }
  // The range test comes before the access because QList::at requires a valid index. With three
  // elements, 0 to 2 give an element, and -1 and 3 give a null pointer.
  IntfPtr<ISubElement> Items(int32_t index) override {
    return index >= 0 && index < Count() ? FItems.at(index) : IntfPtr<ISubElement>();
  }
  void SetRightAligned(bool value) override { FRightAligned = value; }
  void SetOneLine(bool value) override { FOneLine = value; }
  void Put(int32_t index, ISubElement* element) override {
    if (index >= 0 && index < Count()) FItems[index] = IntfPtr<ISubElement>(element);
  }

 private:
  QList<IntfPtr<ISubElement>> FItems;
  bool FRightAligned = false;
  bool FOneLine = false;
};

// Plain storage for one cell. A fresh one is active and bordered, shows the hand cursor and has no
// click.
class TFlowCell final : public TInterfaced<TInterfacedObject, IFlowCell> {
 public:
  QString GetName() override { return FName; }
  QString GetCaption() override { return FCaption; }
  IntfPtr<ISubList> GetSubList() override { return FSubList; }
  TDrawIconEvent GetOnDrawIcon() override { return FOnDrawIcon; }
  bool GetActive() override { return FActive; }
  TCellClickEvent GetOnClick() override { return FOnClick; }
  bool GetHandCursor() override { return FHandCursor; }
  bool GetBordered() override { return FBordered; }
  void SetName(const QString& value) override { FName = value; }
  void SetCaption(const QString& value) override { FCaption = value; }
  void SetSubList(ISubList* value) override { FSubList = IntfPtr<ISubList>(value); }
  void SetOnDrawIcon(TDrawIconEvent value) override { FOnDrawIcon = std::move(value); }
  void SetActive(bool value) override { FActive = value; }
  void SetOnClick(TCellClickEvent value) override { FOnClick = std::move(value); }
  void SetHandCursor(bool value) override { FHandCursor = value; }
  void SetBordered(bool value) override { FBordered = value; }

 private:
  QString FName;
  QString FCaption;
  // Each cell creates an empty list of its own, so lines can be added straight after construction
  // and two cells do not share lines unless SetSubList gives them the same list.
  IntfPtr<ISubList> FSubList{new TSubList()};
  TDrawIconEvent FOnDrawIcon;
  bool FActive = true;
  TCellClickEvent FOnClick;
  bool FHandCursor = true;
  bool FBordered = true;
};
