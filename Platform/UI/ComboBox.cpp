/*
 * Joins the combo box control to a Qt combo box. The control's fields hold the state, so
 * properties can be set before a window exists; CreateWindowDone then pushes them into the new
 * widget through ApplyItems and ApplyToWidget. User actions come back as Qt signals that update
 * the fields and call Change or Select. FApplying is set while the control writes to the widget,
 * so that the signals caused by its own writes are ignored. Owner-drawn items and the closed face
 * both end in DrawItem, on a canvas that is lent a handle for the length of one drawing.
 */
#include "ComboBox.h"

#include "ControlWidget.h"
#include "DeviceContext.h"
#include "WinUser.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QImage>
#include <QLineEdit>
#include <QPainter>
#include <QPalette>
#include <QResizeEvent>
#include <QStyledItemDelegate>

namespace {

// Turns Qt's opening and closing of the list into the control's notifications, and keeps the edit
// at a rectangle chosen by the control.
class TComboWidget : public TControlWidget<QComboBox> {
 public:
  TComboWidget(TCustomComboBox* box, QWidget* parent) : TControlWidget<QComboBox>(box, parent), FBox(box) {}
  void showPopup() override {
    // Comes before the list is shown, so an OnDropDown handler can still fill the items.
    FBox->ListOpening();
    QComboBox::showPopup();
  }
  void hidePopup() override {
    QComboBox::hidePopup();
    FBox->ListClosed();
  }
  void SetEditRect(const QRect& rect) {
    FEditRect = rect;
    PlaceEdit();
  }

 protected:
  void resizeEvent(QResizeEvent* e) override {
    QComboBox::resizeEvent(e);
    // Qt lays out the edit in its own resize handling, so the chosen rectangle has to be applied
    // again afterwards.
    PlaceEdit();
  }

 private:
  void PlaceEdit() {
    // The list-only styles have no line edit, and an empty rectangle leaves Qt's placing alone.
    if (lineEdit() && !FEditRect.isEmpty()) lineEdit()->setGeometry(FEditRect);
  }
  TCustomComboBox* FBox;
  QRect FEditRect;
};

// Owner-drawn items: each is drawn by the control on an item-sized picture through the canvas.
class TItemDelegate : public QStyledItemDelegate {
 public:
  TItemDelegate(TCustomComboBox* box, QObject* parent) : QStyledItemDelegate(parent), FBox(box) {}
  void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override {
    if (!FBox->OwnerDrawn()) {
      QStyledItemDelegate::paint(painter, option, index);
      return;
    }
    // At least one pixel each way, since an image of zero size cannot be painted on.
    QImage image(std::max(1, option.rect.width()), std::max(1, option.rect.height()), QImage::Format_RGB32);
    image.fill(Qt::white);
    TOwnerDrawState state;
    if (option.state & QStyle::State_Selected) state |= odSelected;
    if (option.state & QStyle::State_HasFocus) state |= odFocused;
    if (!(option.state & QStyle::State_Enabled)) state |= odDisabled;
    {
      // The inner block ends the context before the picture is drawn to the painter, and the
      // canvas gives up its handle before the context goes.
      TDeviceContext context(&image);
      FBox->Canvas()->SetHandle(context.Handle());
      FBox->PaintItem(index.row(), Rect(0, 0, image.width(), image.height()), state);
      FBox->Canvas()->SetHandle(0);
    }
    // The item was drawn with its corner at 0,0; this moves it to its place in the list.
    painter->drawImage(option.rect.topLeft(), image);
  }
  QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override {
    QSize size = QStyledItemDelegate::sizeHint(option, index);
    // The width stays Qt's; the height comes from the control.
    if (FBox->OwnerDrawn()) size.setHeight(FBox->ItemHeightOf(index.row()));
    return size;
  }

 private:
  TCustomComboBox* FBox;
};

}  // namespace

TCustomComboBox::TCustomComboBox(TComponent* owner)
    : TWinControl(owner), FItems(std::make_unique<TStringList>()), FCanvas(std::make_unique<TCanvas>()) {
  SetTabStop(true);
  SetColor(clWindow);
  SetParentColor(false);
  SetBoundsFields(0, 0, 145, 21);
  // A change in the list refills the widget. The handler may capture this because the control owns
  // the list.
  FItems->OnChange = [this](TObject*) { ApplyItems(); };
}

TCustomComboBox::~TCustomComboBox() = default;

// Null as long as there is no widget, which the callers use as their test for having a window.
QComboBox* TCustomComboBox::ComboWidget() const { return qobject_cast<QComboBox*>(Widget()); }

QWidget* TCustomComboBox::CreateWindowWidget(const TCreateParams&, QWidget* parentWidget) {
  auto* combo = new TComboWidget(this, parentWidget);
  combo->setFocusPolicy(Qt::ClickFocus);
  combo->setItemDelegate(new TItemDelegate(this, combo));
  QObject::connect(combo, &QComboBox::currentIndexChanged, combo, [this](int index) {
    // Refilling the list makes Qt report index changes, which would otherwise overwrite
    // FItemIndex.
    if (FApplying) return;
    FItemIndex = index;
    // In the editable styles a choice also changes the text, and editTextChanged calls Change for
    // it.
    if (!Editable()) Change();
  });
  QObject::connect(combo, &QComboBox::editTextChanged, combo, [this](const QString& text) {
    if (FApplying) return;
    // Calls the base version, because this class's SetText would write the text back into the edit
    // being typed in.
    TControl::SetText(text);
    Change();
  });
  // Qt sends this for a choice by the user, even of the item already selected, and not for an
  // index set by code.
  QObject::connect(combo, &QComboBox::activated, combo, [this](int index) {
    FItemIndex = index;
    Select();
  });
  return combo;
}

void TCustomComboBox::CreateWindowDone() {
  // The items go in first, because ApplyToWidget selects an index that needs its row to exist.
  ApplyItems();
  ApplyToWidget();
}

void TCustomComboBox::ApplyToWidget() {
  QComboBox* combo = ComboWidget();
  if (!combo) return;
  FApplying = true;
  // Comes before the edit is used, since this call creates or removes the line edit.
  combo->setEditable(Editable());
  combo->setMaxVisibleItems(std::max(1, FDropDownCount));
  if (QLineEdit* edit = combo->lineEdit()) {
    // A maximum of 0 means no limit of its own; 32767 is the line edit's default.
    edit->setMaxLength(FMaxLength > 0 ? FMaxLength : 32767);
    edit->setText(TControl::GetText());
  }
  combo->setCurrentIndex(FItemIndex);
  combo->view()->setMinimumWidth(FDroppedWidth);
  QPalette palette = combo->palette();
  // Styles paint the edit, the list and the closed face from different palette roles, so each gets
  // the same colour.
  for (const QPalette::ColorRole role : {QPalette::Base, QPalette::Button, QPalette::Window})
    palette.setColor(role, ToQColor(Color()));
  for (const QPalette::ColorRole role : {QPalette::Text, QPalette::ButtonText, QPalette::WindowText})
    palette.setColor(role, ToQColor(Font()->Color()));
  combo->setPalette(palette);
  // The cast relies on CreateWindowWidget having made the widget. A rectangle without width is
  // passed on as an empty one.
  static_cast<TComboWidget*>(combo)->SetEditRect(
      FEditRect.Width() > 0 ? QRect(FEditRect.Left, FEditRect.Top, FEditRect.Width(), FEditRect.Height()) : QRect());
  FApplying = false;
}

void TCustomComboBox::ApplyItems() {
  // Done even without a widget: with index 4 and three items left, nothing is selected any more.
  if (FItemIndex >= FItems->Count()) FItemIndex = -1;
  QComboBox* combo = ComboWidget();
  if (!combo) return;
  FApplying = true;
  // Clearing and reselecting replace the edit's text, so what was typed is kept here and put back
  // below.
  const QString text = combo->currentText();
  combo->clear();
  combo->addItems(FItems->ToStringList());
  combo->setCurrentIndex(FItemIndex);
  if (Editable()) combo->setEditText(text);
  FApplying = false;
}

// --- properties

void TCustomComboBox::SetStyle(TComboBoxStyle style) {
  if (style == FStyle) return;
  FStyle = style;
  if (HandleAllocated()) RecreateWnd();
}

int TCustomComboBox::ItemIndex() const { return FItemIndex; }

void TCustomComboBox::SetItemIndex(int index) {
  // Anything out of range means no selection, -1.
  if (index < -1 || index >= FItems->Count()) index = -1;
  FItemIndex = index;
  // Stored before ApplyToWidget, which copies the stored text into the edit.
  if (Editable()) TControl::SetText(index >= 0 ? FItems->Strings(index) : QString());
  ApplyToWidget();
}

QString TCustomComboBox::GetText() const {
  // The list-only styles have no text of their own; it is that of the selected item.
  if (!Editable()) return FItemIndex >= 0 ? FItems->Strings(FItemIndex) : QString();
  if (const QComboBox* combo = ComboWidget()) return combo->currentText();
  return TControl::GetText();
}

void TCustomComboBox::SetText(const QString& text) {
  if (!Editable()) {
    // Here a text can only choose an item, and SetItemIndex checks the index found.
    SetItemIndex(FItems->IndexOf(text));
    return;
  }
  TControl::SetText(text);
  // FApplying is not set, so a new text comes back through editTextChanged and calls Change.
  if (QComboBox* combo = ComboWidget()) combo->setEditText(text);
}

void TCustomComboBox::SetDropDownCount(int count) {
  FDropDownCount = count;
  ApplyToWidget();
}

void TCustomComboBox::SetItemHeight(int height) {
  FItemHeight = height;
  Invalidate();
}

void TCustomComboBox::SetMaxLength(int length) {
  FMaxLength = std::max(0, length);
  ApplyToWidget();
}

bool TCustomComboBox::DroppedDown() const {
  const QComboBox* combo = ComboWidget();
  return combo && combo->view()->isVisible();
}

void TCustomComboBox::SetDroppedDown(bool down) {
  QComboBox* combo = ComboWidget();
  if (!combo || down == DroppedDown()) return;
  if (down)
    combo->showPopup();
  else
    combo->hidePopup();
}

void TCustomComboBox::SetDroppedWidth(int width) {
  FDroppedWidth = std::max(0, width);
  ApplyToWidget();
}

int TCustomComboBox::TopIndex() const {
  const QComboBox* combo = ComboWidget();
  if (!combo) return 0;
  // Looks up the item under the list's top left corner; where there is none the row is -1,
  // returned as 0.
  return std::max(0, combo->view()->indexAt(QPoint(1, 1)).row());
}

void TCustomComboBox::SetEditRect(const TRect& rect) {
  FEditRect = rect;
  ApplyToWidget();
}

// --- items and notifications

void TCustomComboBox::PaintItem(int index, const TRect& rect, TOwnerDrawState state) { DrawItem(index, rect, state); }

int TCustomComboBox::ItemHeightOf(int index) {
  // MeasureItem starts from the fixed height, so without a handler an item keeps it, 16 by
  // default.
  int height = FItemHeight;
  if (FStyle == csOwnerDrawVariable) MeasureItem(index, height);
  return height;
}

void TCustomComboBox::DrawItem(int index, const TRect& rect, TOwnerDrawState state) {
  FCanvas->Brush()->SetColor(state & odSelected ? clHighlight : Color());
  // The background is filled before OnDrawItem, so a handler draws over a prepared rectangle.
  FCanvas->FillRect(rect);
  if (OnDrawItem) {
    OnDrawItem(this, index, rect, state);
    return;
  }
  FCanvas->SetFont(Font());
  if (state & odSelected) FCanvas->Font()->SetColor(clHighlightText);
  // PaintFace passes -1 when nothing is selected, which leaves just the background.
  if (index < 0) return;
  FCanvas->Brush()->SetStyle(bsClear);
  const QString text = index >= 0 && index < FItems->Count() ? FItems->Strings(index) : QString();
  // Centres the text vertically: a height of 16 and a text of 12 leave 2 pixels above it.
  FCanvas->TextOut(rect.Left + 2, rect.Top + (rect.Height() - FCanvas->TextHeight(text)) / 2, text);
}

void TCustomComboBox::MeasureItem(int index, int& height) {
  if (OnMeasureItem) OnMeasureItem(this, index, height);
}

void TCustomComboBox::ListOpening() { DropDown(); }
void TCustomComboBox::ListClosed() { CloseUp(); }

void TCustomComboBox::Change() {
  if (OnChange) OnChange(this);
}

void TCustomComboBox::Select() {
  if (OnSelect) OnSelect(this);
}

void TCustomComboBox::DropDown() {
  if (OnDropDown) OnDropDown(this);
}

void TCustomComboBox::CloseUp() {
  if (OnCloseUp) OnCloseUp(this);
}

// Claims characters and arrow keys, which dialog navigation would otherwise take.
LRESULT TCustomComboBox::DialogCode() { return DLGC_WANTCHARS | DLGC_WANTARROWS; }

// An owner-drawn box draws its face itself: its background and the selected item.
void TCustomComboBox::PaintFace(HDC dc) {
  FCanvas->SetHandle(dc);
  // DrawItem leaves the brush clear after writing text, so it is made solid again before the fill.
  FCanvas->Brush()->SetStyle(bsSolid);
  FCanvas->Brush()->SetColor(Color());
  FCanvas->FillRect(ClientRect());
  // Tells a handler that it draws the closed box and not a row of the list.
  TOwnerDrawState state = odComboBoxEdit;
  if (Focused()) state |= odFocused;
  if (!Enabled()) state |= odDisabled;
  // Keeps a border of 2 and leaves room for the drop-down button: at 145 by 21 with a thumb width
  // of 17, the item gets 2,2 to 126,19.
  DrawItem(FItemIndex, Rect(2, 2, Width() - GetSystemMetrics(SM_CXHTHUMB) - 2, Height() - 2), state);
  FCanvas->SetHandle(0);
}

void TCustomComboBox::Dispatch(TMessage& message) {
  switch (message.Msg) {
    case CM_COLORCHANGED:
    case CM_FONTCHANGED:
      // The palette is a copy of the colours, so it is renewed when the control's colour or font
      // changes.
      ApplyToWidget();
      TWinControl::Dispatch(message);
      return;
    case WM_PAINT:
      // The box paints its own face only when owner-drawn and given a paint context; returning
      // then keeps the base class from painting over it.
      if (OwnerDrawn())
        if (const HDC dc = PaintContextHandle()) {
          PaintFace(dc);
          return;
        }
      TWinControl::Dispatch(message);
      return;
    default:
      TWinControl::Dispatch(message);
  }
}
