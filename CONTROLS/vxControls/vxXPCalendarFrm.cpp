// The drop-down calendar's form: caption bar with the arrows and the year and
// month captions, the weekday titles and the cell grid, painted from the
// model; hover, zooming between the views and picking by the pointer.

#include "vxXPCalendarFrm.h"

#include "KelResource.h"

#include "Platform/UI/Regions.h"

namespace {

// Builds, lays out and paints the calendar around one TCalendarInfo, which the form owns. Clicks
// on the arrows and captions go to the model, and its callbacks bring the result back: UpdateView
// renews texts and colours, LayoutForMode the height, the visible parts and the grid's division.
// The views are 0 for days, 1 for months and 2 for years; a click on a cell zooms in one view
// until the view matches CalendarMode, where it picks a date and hides the form. Pointer handlers
// and painting meet in the Hover flags of the model's cells.
constexpr int kFormWidth = 317;
constexpr int kFormHeight = 271;
constexpr int kArrowSize = 16;
constexpr TColor kCaptionColor = 0x353535;
constexpr TColor kCaptionHotColor = 0xFA8542;
constexpr TColor kFrameColor = 0xE8E5E4;

// The widest caption of each view, to size the circles by.
const char16_t* const kWidestCaption[] = {u"29日", u"12月", u"9999"};

}  // namespace

// Gives the square, centred in the cell, in which the circle is drawn. A cell of 39 by 29 with a
// text 21 wide shrinks to 37 by 27, leaves 8 spare on each side, narrows to 33 and is then cut to
// 27 by 27.
TRect CalendarMarkRect(const TRect& cell, int widestTextWidth) {
  TRect r = cell.Inflate(-1, -1);
  const int spare = (r.Width() - widestTextWidth) / 2;
  // Keeps at most about six pixels beside the text. In the larger cells of the coarser views this
  // makes the width the smaller side, so the circle fits the caption instead of filling the cell.
  if (spare > 6) r = r.Inflate(-(spare - 6), 0);
  if (r.Width() > r.Height()) {
    const int cut = (r.Width() - r.Height()) / 2;
    r.Left += cut;
    // Computed from the new left edge, so the sides are equal even when the difference is odd and
    // the halved cut is rounded down.
    r.Right = r.Left + r.Height();
  } else if (r.Height() > r.Width()) {
    const int cut = (r.Height() - r.Width()) / 2;
    r.Top += cut;
    r.Bottom = r.Top + r.Width();
  }
  return r;
}

TvxXPCalendarForm::TvxXPCalendarForm(TComponent* owner) : TCustomForm(owner) {
  SetBorderStyle(bsNone);
  SetColor(clWhite);
  Font()->SetName(QStringLiteral("Arial"));
  Font()->SetHeight(-12);
  SetClientSize(kFormWidth, kFormHeight);
  FCalendar = new TCalendarInfo();
  // From here a change in the model reaches UpdateView, which uses the labels and the grid. The
  // model must therefore stay untouched until they are built below.
  FCalendar->OnChange = [this](TObject* s) { UpdateView(s); };
  FCalendar->OnCalendarModeChange = [this](TObject* s) { LayoutForMode(s); };
  BuildCaptionBar();
  BuildWeekTitles();
  FGrid = new TFennickGridPanel(this);
  FGrid->SetName(QStringLiteral("grdDays"));
  FGrid->SetParent(this);
  FGrid->SetBounds(22, 80, 273, 175);
  FGrid->OnMouseMove = [this](TObject*, TShiftState, int x, int y) { GridMouseMove(x, y); };
  FGrid->OnMouseLeave = [this](TObject*) { GridMouseLeave(); };
  FGrid->OnMouseUp = [this](TObject*, TMouseButton button, TShiftState, int x, int y) {
    // GridClick works from the stored point, so the release has to update it first; the pointer
    // may not have moved since the form opened.
    FGridPointer = {x, y};
    if (button == mbLeft) GridClick();
  };
  // Divides the grid and attaches the draw handler for the first time.
  LayoutForMode(FCalendar);
  FCalendar->SetDate(::Date());
  // Called directly as well, because SetDate tells nothing when the model already has that day;
  // the captions and colours would then stay unset.
  UpdateView(FCalendar);
}

// The model has no owner and is deleted here; the panels, labels, images and the grid were created
// with the form as their owner.
TvxXPCalendarForm::~TvxXPCalendarForm() { delete FCalendar; }

void TvxXPCalendarForm::CreateParams(TCreateParams& params) {
  TCustomForm::CreateParams(params);
  // Replaces the inherited style instead of adding to it, so no caption or border bits remain.
  params.Style = WS_POPUP;
  params.WindowClassStyle |= CS_SAVEBITS | CS_DROPSHADOW;
  // A tool window gets no button on the taskbar.
  params.ExStyle |= WS_EX_TOOLWINDOW;
}

void TvxXPCalendarForm::SetBorderColor(TColor color) {
  FBorderColor = color;
  Invalidate();
}

// --- building the form

TImage* TvxXPCalendarForm::AddArrow(const QString& picture, const TNotifyEvent& click) {
  auto* image = new TImage(this);
  // The tests look the arrows up by this name.
  image->SetName(QStringLiteral("img") + picture);
  image->SetParent(FCaptionBar);
  // The left edge is provisional; LayoutCaptionBar places the arrow once the bar's width counts.
  image->SetBounds(0, 6, kArrowSize, kArrowSize);
  image->SetCenter(true);
  image->SetTransparent(true);
  image->SetCursor(crHandPoint);
  // Captures by value, because the two hover handlers keep copies of it long after this method has
  // returned. The suffix chooses between the plain picture and its Hover variant.
  auto load = [image, picture](const QString& suffix) {
    LoadPictureFromResource(image->Picture(), picture + suffix, QStringLiteral("PNG"), QStringLiteral(".png"));
  };
  load(QString());
  image->OnMouseEnter = [load](TObject*) { load(QStringLiteral("Hover")); };
  image->OnMouseLeave = [load](TObject*) { load(QString()); };
  image->OnClick = click;
  return image;
}

void TvxXPCalendarForm::BuildCaptionBar() {
  FCaptionBar = new TPanel(this);
  FCaptionBar->SetName(QStringLiteral("pnlCaption"));
  FCaptionBar->SetParent(this);
  FCaptionBar->SetBounds(33, 12, 245, 28);
  FCaptionBar->SetBevelOuter(bvNone);
  // The bar has a colour of its own, which UpdateView takes from the model.
  FCaptionBar->SetParentColor(false);
  FCaptionBar->SetCaption(QString());
  FPrevYear = AddArrow(QStringLiteral("CalPrevYear"), [this](TObject*) { FCalendar->PrevYear(); });
  FPrevMonth = AddArrow(QStringLiteral("CalPrevMonth"), [this](TObject*) { FCalendar->PrevMonth(); });
  FNextMonth = AddArrow(QStringLiteral("CalNextMonth"), [this](TObject*) { FCalendar->NextMonth(); });
  FNextYear = AddArrow(QStringLiteral("CalNextYear"), [this](TObject*) { FCalendar->NextYear(); });
  // The month caption sits in a panel of its own, so LayoutForMode can hide it by hiding the
  // panel.
  FMonthPanel = new TPanel(this);
  FMonthPanel->SetName(QStringLiteral("pnlMonth"));
  FMonthPanel->SetParent(FCaptionBar);
  FMonthPanel->SetBevelOuter(bvNone);
  FMonthPanel->SetParentColor(true);
  FMonthPanel->SetCaption(QString());
  // Makes both captions alike; they differ in parent, name and click. The size is left to
  // LayoutCaptionBar.
  auto caption = [this](TWinControl* parent, const QString& name, const TNotifyEvent& click) {
    auto* label = new TLabel(this);
    label->SetName(name);
    label->SetParent(parent);
    label->SetAutoSize(false);
    label->SetLayout(tlCenter);
    label->SetTransparent(true);
    label->SetCursor(crHandPoint);
    label->Font()->SetName(QStringLiteral("微软雅黑"));
    label->Font()->SetHeight(-14);
    label->Font()->SetColor(kCaptionColor);
    label->OnMouseEnter = [label](TObject*) { label->Font()->SetColor(kCaptionHotColor); };
    label->OnMouseLeave = [label](TObject*) { label->Font()->SetColor(kCaptionColor); };
    label->OnClick = click;
    return label;
  };
  // Leads from the days straight to the years, past the months.
  FYearLabel = caption(FCaptionBar, QStringLiteral("lbl_Year"), [this](TObject*) { FCalendar->SetViewMode(2); });
  FMonthLabel = caption(FMonthPanel, QStringLiteral("lbl_Month"), [this](TObject*) { FCalendar->SetViewMode(1); });
}

void TvxXPCalendarForm::BuildWeekTitles() {
  FWeekBar = new TPanel(this);
  FWeekBar->SetName(QStringLiteral("pnlWeek"));
  FWeekBar->SetParent(this);
  FWeekBar->SetBounds(22, 45, 273, 30);
  FWeekBar->SetBevelOuter(bvNone);
  FWeekBar->SetParentColor(false);
  FWeekBar->SetCaption(QString());
  // Sunday comes first, as in the model's grid; UpdateView relies on this when it colours the
  // first and last title as weekend.
  const char16_t* const titles[] = {u"日", u"一", u"二", u"三", u"四", u"五", u"六"};
  for (int i = 0; i < 7; ++i) {
    auto* label = new TLabel(this);
    label->SetParent(FWeekBar);
    label->SetAutoSize(false);
    label->SetAlignment(taCenter);
    label->SetLayout(tlCenter);
    label->SetTransparent(true);
    label->Font()->SetName(QStringLiteral("微软雅黑"));
    label->Font()->SetHeight(-12);
    label->SetCaption(QString::fromUtf16(titles[i]));
    // The width is the distance between two rounded edges, so neighbouring titles meet without a
    // gap whatever the division leaves over. Here it is an even 39.
    label->SetBounds(i * 273 / 7, 0, (i + 1) * 273 / 7 - i * 273 / 7, 30);
    FWeekTitles.append(label);
  }
}

// Days view: arrows at both ends, the year caption right of the middle's
// centre line's left and the month caption left of it. Coarser views: the
// year caption alone, over the whole bar.
void TvxXPCalendarForm::LayoutCaptionBar() {
  // With the bar's 245 pixels the arrows start at 0, 20, 209 and 229. The middle is 122, so the
  // year caption runs from 40 to 122 and the month panel from 122 to 204.
  const int width = FCaptionBar->Width();
  FPrevYear->SetLeft(0);
  FPrevMonth->SetLeft(kArrowSize + 4);
  FNextMonth->SetLeft(width - 2 * kArrowSize - 4);
  FNextYear->SetLeft(width - kArrowSize);
  const int middle = width / 2;
  if (FCalendar->ViewMode() == 0) {
    FYearLabel->SetAlignment(taRightJustify);
    FYearLabel->SetBounds(2 * kArrowSize + 8, 0, middle - 2 * kArrowSize - 8, 28);
    FMonthPanel->SetBounds(middle, 0, middle - 2 * kArrowSize - 8, 28);
    FMonthLabel->SetBounds(0, 0, FMonthPanel->Width(), 28);
  } else {
    FYearLabel->SetAlignment(taCenter);
    FYearLabel->SetBounds(0, 0, width, 28);
  }
}

// --- the model's notifications

void TvxXPCalendarForm::UpdateView(TObject*) {
  // Changes texts and colours but no sizes; the cells themselves are read later, when the grid
  // repaints and calls DrawCell.
  FYearLabel->SetCaption(FCalendar->GetYearText());
  FMonthLabel->SetCaption(FCalendar->GetMonthText());
  const TCalendarColors& colors = FCalendar->Colors();
  FGrid->SetColor(colors.BackColor);
  FCaptionBar->SetColor(colors.MonthBackColor);
  FWeekBar->SetColor(colors.WeekBackColor);
  for (int i = 0; i < FWeekTitles.size(); ++i)
    FWeekTitles[i]->Font()->SetColor(i == 0 || i == 6 ? colors.WeekendTitleColor : colors.WeekTitleColor);
  if (!ComponentState().testFlag(csDesigning)) FGrid->Invalidate();
}

void TvxXPCalendarForm::LayoutForMode(TObject*) {
  // The height the weekday bar takes with its gap: 30 and 5 make 35.
  const int shift = FWeekBar->Height() + 5;
  const bool days = FCalendar->ViewMode() == 0;
  FMonthPanel->SetVisible(days);
  FPrevMonth->SetVisible(days);
  FNextMonth->SetVisible(days);
  FWeekBar->SetVisible(days);
  if (days) {
    FGrid->SetTop(FWeekBar->Top() + FWeekBar->Height() + 5);
    // Tag 1 marks the shortened form. Without it a second call in the same kind of view would
    // change the height again; with it 271 goes to 236 and back, and a step between months and
    // years leaves it alone.
    if (Tag() == 1) {
      SetHeight(Height() + shift);
      SetTag(0);
      ApplyRoundRegion();
      Invalidate();
    }
  } else {
    // The grid takes the hidden weekday bar's place, at 45 instead of 80.
    FGrid->SetTop(FWeekBar->Top());
    if (Tag() != 1) {
      SetHeight(Height() - shift);
      SetTag(1);
      ApplyRoundRegion();
      Invalidate();
    }
  }
  LayoutCaptionBar();
  // The draw handler stays away while the grid's parts are rebuilt.
  FGrid->OnBeforeDrawCell = nullptr;
  // 7 by 6 for the days, 4 by 3 for the months. The grid keeps its outer size, so the cells grow.
  FGrid->SetEqualColumns(FCalendar->ColCount());
  FGrid->SetEqualRows(FCalendar->RowCount());
  // Attached again only after both divisions are set, so no cell is drawn with new columns and old
  // rows.
  FGrid->OnBeforeDrawCell = [this](TObject*, TCanvas* canvas, int c, int r, const TRect& rect) {
    DrawCell(canvas, c, r, rect);
  };
  FGrid->Invalidate();
}

void TvxXPCalendarForm::ApplyRoundRegion() {
  // Before the window exists there is nothing to shape; DoShow calls this again.
  if (!HandleAllocated()) return;
  // Once the call succeeds the system owns the region, so it is not deleted here. The new size
  // needs a new region, which is why Resize and the height changes come through here.
  SetWindowRgn(Handle(), CreateRoundRectRgn(0, 0, Width() - 2, Height() - 2, 20, 20), true);
}

void TvxXPCalendarForm::Resize() {
  TCustomForm::Resize();
  ApplyRoundRegion();
}

// --- the pointer over the grid

void TvxXPCalendarForm::GridMouseMove(int x, int y) {
  FGridPointer = {x, y};
  int column = -1, row = -1;
  const bool over = FGrid->CellAt({x, y}, column, row);
  bool changed = false;
  for (int r = 0; r < FCalendar->RowCount(); ++r)
    for (int c = 0; c < FCalendar->ColCount(); ++c) {
      // A reference, so the flag is written into the model, where DrawCell finds it.
      TCalendarData& cell = FCalendar->Cell(c, r);
      // Cells outside the month on show do not light up, since a click on them picks nothing.
      const bool hover = over && c == column && r == row && cell.InMonth;
      // Collects whether any flag flipped. Moving within one cell then causes no repaint, while
      // crossing into another clears the old flag and sets the new one in the same pass.
      changed |= cell.Hover != hover;
      cell.Hover = hover;
    }
  if (changed) FGrid->Invalidate();
}

void TvxXPCalendarForm::GridMouseLeave() {
  // Leaving brings no further move over the grid, so the last hovered cell has to be cleared here.
  for (int r = 0; r < FCalendar->RowCount(); ++r)
    for (int c = 0; c < FCalendar->ColCount(); ++c) FCalendar->Cell(c, r).Hover = false;
  FGrid->Invalidate();
}

void TvxXPCalendarForm::GridClick() {
  int column = -1, row = -1;
  if (!FGrid->CellAt(FGridPointer, column, row)) return;
  // A copy, because SetViewMode rebuilds the cells and the date is still needed after it.
  const TCalendarData cell = FCalendar->Cell(column, row);
  const int pickLevel = static_cast<int>(FCalendar->CalendarMode());
  // In days mode a click in the years view leads to the months, the next one to the days, and the
  // third picks. In months mode the second click already picks.
  if (pickLevel < FCalendar->ViewMode()) {
    FCalendar->SetViewMode(FCalendar->ViewMode() - 1);
    FCalendar->SetDate(cell.Date);
    return;
  }
  if (FCalendar->ViewMode() != pickLevel || !cell.InMonth) return;
  // Stays true when no handler is attached or the handler leaves it alone.
  bool canSelect = true;
  if (OnSelectDate) OnSelectDate(this, cell.Date, canSelect);
  if (!canSelect) return;
  // The date is set before hiding, so a handler of OnCalendarHide already finds the new one.
  FCalendar->SetDate(cell.Date);
  Hide();
}

// --- painting

int TvxXPCalendarForm::WidestCaptionWidth(TCanvas* canvas) const {
  // Keeps the index within the three captions of the table.
  const int view = std::clamp(FCalendar->ViewMode(), 0, 2);
  return canvas->TextWidth(QString::fromUtf16(kWidestCaption[view]));
}

void TvxXPCalendarForm::DrawCell(TCanvas* canvas, int column, int row, const TRect& rect) {
  // The grid may ask for a cell the model does not have in its current view.
  if (row >= FCalendar->RowCount() || column >= FCalendar->ColCount()) return;
  // A copy, so the handler can change colours or flags for this one drawing without touching the
  // model.
  TCalendarData cell = FCalendar->Cell(column, row);
  // Taken before the handler runs, so a caption changed there does not alter the text drawn below.
  const QString caption = cell.Caption;
  cell.Handled = false;
  if (OnDrawCell) OnDrawCell(this, canvas, rect, cell);
  // The handler has taken over the cell: neither circle nor caption follows.
  if (cell.Handled) return;
  canvas->Font()->SetName(QStringLiteral("微软雅黑"));
  canvas->Font()->SetColor(cell.FontColor);
  canvas->Font()->SetSize(cell.FontSize);
  canvas->Font()->SetStyle(cell.IsToday && FCalendar->UseTodayCaption() ? TFontStyles(fsBold) : TFontStyles());
  canvas->Font()->SetHeight(-12);
  if (cell.Hover || cell.Selected || cell.IsToday) {
    const TCalendarColors& colors = FCalendar->Colors();
    const TColor kept = canvas->Brush()->Color();
    // Hover wins over selected, and selected over today; the chosen day under the pointer
    // therefore shows the hover colours.
    if (cell.Hover) {
      canvas->Pen()->SetColor(colors.HoverBackColor);
      canvas->Brush()->SetColor(colors.HoverBackColor);
      canvas->Font()->SetColor(colors.HoverTextColor);
    } else if (cell.Selected) {
      canvas->Pen()->SetColor(colors.SelectBackColor);
      canvas->Brush()->SetColor(colors.SelectBackColor);
      canvas->Font()->SetColor(colors.SelectTextColor);
    } else {
      canvas->Font()->SetColor(colors.TodayTextColor);
      canvas->Pen()->SetColor(colors.TodayTextColor);
      canvas->Brush()->SetColor(colors.TodayBackColor);
    }
    canvas->Brush()->SetStyle(bsSolid);
    canvas->Pen()->SetWidth(1);
    canvas->SetAntialiasing(true);
    // Measured with the font set above and by the view's widest caption, not the cell's own, so a
    // short caption does not get a smaller circle.
    canvas->Ellipse(CalendarMarkRect(rect, WidestCaptionWidth(canvas)));
    canvas->SetAntialiasing(false);
    // Puts the brush's colour back as it was before the circle.
    canvas->Brush()->SetColor(kept);
  }
  // With a clear brush the text leaves the circle behind it visible.
  canvas->Brush()->SetStyle(bsClear);
  const TSize size = canvas->TextExtent(caption);
  canvas->TextOut(rect.Left + (rect.Width() - size.cx) / 2, rect.Top + (rect.Height() - size.cy) / 2, caption);
}

void TvxXPCalendarForm::Paint() {
  TCustomForm::Paint();
  if (ComponentState().testFlag(csDesigning)) return;
  TCanvas* canvas = Canvas();
  canvas->Brush()->SetStyle(bsClear);
  canvas->Pen()->SetColor(kFrameColor);
  canvas->Pen()->SetWidth(2);
  // Drawn slightly inside the rounded region that ApplyRoundRegion cuts, with the same corner size
  // of 20, so the frame is not clipped away.
  canvas->RoundRect(1, 1, Width() - 3, Height() - 3, 20, 20);
  canvas->Pen()->SetWidth(1);
  // 12 and 28 and one more give 41, in the gap between the caption bar and whatever stands at 45.
  const int y = FCaptionBar->Top() + FCaptionBar->Height() + 1;
  canvas->MoveTo(1, y);
  canvas->LineTo(Width() - 3, y);
}

// --- showing and hiding

void TvxXPCalendarForm::DoShow() {
  // Set before the inherited method, so code it calls already finds the form shown.
  FShown = true;
  ApplyRoundRegion();
  TCustomForm::DoShow();
}

void TvxXPCalendarForm::Deactivate() {
  TCustomForm::Deactivate();
  // Hiding can itself take the activation away. DoHide clears the flag first, so that case does
  // not hide the form a second time.
  if (FShown) Hide();
}

void TvxXPCalendarForm::DoHide() {
  // Kept aside because the flag must be cleared before the inherited method runs, yet still
  // decides whether there was a showing to report. OnCalendarHide is thus called once per showing,
  // and last.
  const bool wasShown = FShown;
  FShown = false;
  TCustomForm::DoHide();
  if (wasShown && OnCalendarHide) OnCalendarHide(this);
}
