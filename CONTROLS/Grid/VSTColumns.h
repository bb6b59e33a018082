#pragma once

// The describing objects of a grid viewer's columns: the columns a view fills
// before it builds the grid, and the footer column each of them owns with its
// summary kind and display format. They hold settings only; the viewer reads
// them when it builds (InitColumns) and paints.

#include "Platform/UI/Colors.h"
#include "Platform/UI/GraphicsObjects.h"
#include "Platform/UI/Types.h"
#include "Platform/Variant.h"

#include <QList>
#include <QString>

#include <cstdint>
#include <memory>

class TVSTColumn;
class TVSTColumns;

// Summary kinds of a footer column.
enum TVSTSummaryKind : uint8_t { skNone, skSum, skMin, skMax, skCount, skAverage };
// Sort types of a column: 3 and above are not sortable.
enum TVSTSortType : uint8_t { stNumeric, stText, stCompareEvent, stNone };
// Value kinds of a column: yes/no turns the value into "是" or "否".
enum TVSTValueKind : uint8_t { vkText, vkNumber, vkDate, vkYesNo };

// One footer cell.
class TVSTFooterColumn {
 public:
  explicit TVSTFooterColumn(TVSTColumn* column) : FColumn(column) {}
  virtual ~TVSTFooterColumn() = default;

  const QString& DisplayFormat() const { return FDisplayFormat; }
  void SetDisplayFormat(const QString& format) { FDisplayFormat = format; }
  TVSTColumn* Column() const { return FColumn; }
  uint8_t SummaryKind() const { return FSummaryKind; }
  void SetSummaryKind(uint8_t kind) { FSummaryKind = kind; }
  uint8_t Alignment() const { return FAlignment; }
  void SetAlignment(uint8_t alignment) { FAlignment = alignment; }

  // The footer text of a value: empty for null, the plain text for summary
  // kind 0; otherwise the display format (or the default one for the value's
  // type) as a number pattern, or as the prefix of a date.
  virtual QString FormatValue(const Variant& value);
  // The format for a value of that type when DisplayFormat is empty.
  virtual QString GetDefaultFormat(TVarType type);

 private:
  QString FDisplayFormat;
  TVSTColumn* FColumn;
  uint8_t FSummaryKind = skNone;
  uint8_t FAlignment = 0;
};

// The footer columns in the columns' order; owned by their columns.
class TVSTFooterColumns {
 public:
  explicit TVSTFooterColumns(TVSTColumns* columns) : FColumns(columns) {}
  int Count() const { return static_cast<int>(FItems.size()); }
  TVSTFooterColumn* Items(int index) const { return FItems.value(index, nullptr); }
  TVSTColumns* Columns() const { return FColumns; }

 private:
  friend class TVSTColumns;
  TVSTColumns* FColumns;
  QList<TVSTFooterColumn*> FItems;
};

// One grid column; made only by TVSTColumns::Add. The setters store the
// value; nothing is rebuilt until the viewer's InitColumns runs.
class TVSTColumn {
 public:
  ~TVSTColumn();
  TVSTColumn(const TVSTColumn&) = delete;
  TVSTColumn& operator=(const TVSTColumn&) = delete;

  // A fixed column does not scroll sideways; only a leading run of them is fixed.
  bool Fixed() const { return FFixed; }
  void SetFixed(bool value) { FFixed = value; }
  // Not offered to the batch column edit.
  bool ReadOnly() const { return FReadOnly; }
  void SetReadOnly(bool value) { FReadOnly = value; }
  const QString& Code() const { return FCode; }
  void SetCode(const QString& value) { FCode = value; }
  int Width() const { return FWidth; }
  void SetWidth(int value) { FWidth = value; }
  // The row object's property shown; also the header hint.
  const QString& FieldName() const { return FFieldName; }
  void SetFieldName(const QString& value) { FFieldName = value; }
  const QString& Caption() const { return FCaption; }
  void SetCaption(const QString& value) { FCaption = value; }
  // 0 left, 1 right, 2 centre.
  uint8_t Alignment() const { return FAlignment; }
  void SetAlignment(uint8_t value) { FAlignment = value; }
  // The cell background in grid style 1.
  TColor Color() const { return FColor; }
  void SetColor(TColor value) { FColor = value; }
  TVSTFooterColumn* FooterColumn() const { return FFooterColumn.get(); }
  TVSTFooterColumn* GetFooterColumn() const { return FooterColumn(); }
  bool Visible() const { return FVisible; }
  void SetVisible(bool value) { FVisible = value; }
  // The cell font in grid style 1, made on first use.
  TFont* Font();
  bool HasFont() const { return static_cast<bool>(FFont); }
  uint8_t SortType() const { return FSortType; }
  void SetSortType(uint8_t value) { FSortType = value; }
  uint8_t ValueKind() const { return FValueKind; }
  void SetValueKind(uint8_t value) { FValueKind = value; }
  // The mouse cursor over the column's cells.
  TCursor Cursor() const { return FCursor; }
  void SetCursor(TCursor value) { FCursor = value; }
  // A click on the cell of an editable grid opens the in-cell editor.
  bool Editable() const { return FEditable; }
  void SetEditable(bool value) { FEditable = value; }
  void* Data() const { return FData; }
  void SetData(void* value) { FData = value; }

 private:
  friend class TVSTColumns;
  TVSTColumn();

  bool FFixed = false;
  bool FReadOnly = false;
  QString FCode;
  int FWidth = 120;
  QString FFieldName;
  QString FCaption;
  uint8_t FAlignment = 0;
  TColor FColor = clWindow;
  std::unique_ptr<TVSTFooterColumn> FFooterColumn;
  bool FVisible = true;
  std::unique_ptr<TFont> FFont;
  uint8_t FSortType = stNumeric;
  uint8_t FValueKind = vkText;
  TCursor FCursor = crDefault;
  bool FEditable = false;
  void* FData = nullptr;
};

// The owning list of columns in display order, with the footer list beside it.
class TVSTColumns {
 public:
  TVSTColumns();
  ~TVSTColumns();
  TVSTColumns(const TVSTColumns&) = delete;
  TVSTColumns& operator=(const TVSTColumns&) = delete;

  int Count() const { return static_cast<int>(FItems.size()); }
  // A new column with the defaults, its footer column appended to the footer list.
  TVSTColumn* Add();
  void Clear();
  // None at or beyond the count (and below 0).
  TVSTColumn* GetColumn(int index) const { return FItems.value(index, nullptr); }
  TVSTColumn* operator[](int index) const { return GetColumn(index); }
  // The first column whose caption equals the text exactly; -1 when none.
  int IndexOfCaption(const QString& caption) const;
  TVSTFooterColumns* FooterColumns() { return &FFooterColumns; }

 private:
  QList<TVSTColumn*> FItems;
  TVSTFooterColumns FFooterColumns;
};
