/*
 * Carries out the class library's window operations on Qt widgets, translating styles, cursors,
 * show commands and file filters on the way. Most functions accept a null widget and do nothing.
 * Maximizing has two paths: framed windows leave it to Qt, while frameless ones are sized here and
 * keep their state in dynamic properties on the widget. Layered windows likewise have a fallback,
 * a one-bit mask, for X11 desktops without a compositor; a property set while shaping tells the
 * drawing side which form to use.
 */
#include "WidgetBackend.h"

#include "DeviceContext.h"
#include "MessageQueue.h"
#include "WinUser.h"
#include "WindowHandles.h"

#include <QBitmap>
#include <QFileDialog>
#include <QGuiApplication>
#include <QPainter>
#include <QWidget>

#include <xcb/xcb.h>

namespace {

// Codes without a case, crDefault among them, become the arrow; ApplyWidgetState handles crDefault
// before it gets here.
Qt::CursorShape ToQtCursorShape(TCursor cursor) {
  switch (cursor) {
    case crCross:
      return Qt::CrossCursor;
    case crIBeam:
      return Qt::IBeamCursor;
    case crSizeAll:
      return Qt::SizeAllCursor;
    case crSizeNESW:
      return Qt::SizeBDiagCursor;
    case crSizeNS:
      return Qt::SizeVerCursor;
    case crSizeNWSE:
      return Qt::SizeFDiagCursor;
    case crSizeWE:
      return Qt::SizeHorCursor;
    case crHourGlass:
      return Qt::WaitCursor;
    case crNo:
      return Qt::ForbiddenCursor;
    case crHandPoint:
      return Qt::PointingHandCursor;
    default:
      return Qt::ArrowCursor;
  }
}

// The window flags of a top-level window's style and extended style.
Qt::WindowFlags ToQtWindowFlags(const TCreateParams& params) {
  Qt::WindowFlags flags = (params.ExStyle & WS_EX_TOOLWINDOW) ? Qt::Tool : Qt::Window;
  // A pop-up that never activates is what the toolkit calls a tool-tip: showing it moves no activation.
  if ((params.Style & WS_POPUP) && (params.ExStyle & WS_EX_NOACTIVATE)) flags = Qt::ToolTip;
  // WS_CAPTION is two bits, WS_BORDER and WS_DLGFRAME, so both must be present; a window with just
  // a border counts as frameless.
  if ((params.Style & WS_CAPTION) != WS_CAPTION) flags |= Qt::FramelessWindowHint;
  if (params.Style & WS_SYSMENU) flags |= Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint | Qt::WindowTitleHint;
  if (params.Style & WS_MINIMIZEBOX) flags |= Qt::WindowMinimizeButtonHint;
  if (params.Style & WS_MAXIMIZEBOX) flags |= Qt::WindowMaximizeButtonHint;
  if (params.ExStyle & WS_EX_TOPMOST) flags |= Qt::WindowStaysOnTopHint;
  // Mouse input then goes to whatever lies beneath the window.
  if (params.ExStyle & WS_EX_TRANSPARENT) flags |= Qt::WindowTransparentForInput;
  if (params.ExStyle & WS_EX_NOACTIVATE) flags |= Qt::WindowDoesNotAcceptFocus;
  return flags;
}

}  // namespace

// Brings a widget in line with a complete state and can be called repeatedly: cursor and title are
// compared first and set only when they differ.
void ApplyWidgetState(QWidget* w, const TWidgetState& state) {
  if (!w) return;
  PlaceWidget(w, state.Bounds);
  if (state.Font) w->setFont(state.Font->ToQFont());
  w->setEnabled(state.Enabled);
  // The default cursor is the parent's; only a cursor of its own is set (and only when it changes).
  if (state.Cursor == crDefault) {
    // WA_SetCursor tells whether the widget has its own cursor; unsetting it lets the parent's
    // show through again.
    if (w->testAttribute(Qt::WA_SetCursor)) w->unsetCursor();
  } else if (const Qt::CursorShape shape = ToQtCursorShape(state.Cursor);
             !w->testAttribute(Qt::WA_SetCursor) || w->cursor().shape() != shape) {
    w->setCursor(shape);
  }
  if (w->isWindow() && w->windowTitle() != state.Title) w->setWindowTitle(state.Title);
  // Visibility comes last, so a widget being shown already has its place, font and title.
  w->setVisible(state.Visible);
}

void PlaceWidget(QWidget* w, const TRect& bounds) {
  if (!w) return;
  if (w->isWindow()) {
    // A window's position is that of its frame, its size that of its client area.
    w->move(bounds.Left, bounds.Top);
    w->resize(bounds.Width(), bounds.Height());
  } else {
    // A child has no frame, so one call sets position and size in the parent's coordinates.
    w->setGeometry(bounds.Left, bounds.Top, bounds.Width(), bounds.Height());
  }
}

void SetWidgetVisible(QWidget* w, bool visible) {
  if (w) w->setVisible(visible);
}

void InvalidateWidget(QWidget* w) {
  if (w) w->update();
}

void RepaintWidget(QWidget* w) {
  if (!w) return;
  // repaint() paints before it returns, while update() merely schedules painting.
  if (w->isVisible())
    w->repaint();
  else
    w->update();
}

void RaiseWidget(QWidget* w) {
  if (w) w->raise();
}

void LowerWidget(QWidget* w) {
  if (w) w->lower();
}

// The widget must not be null here. The window is prepared but not shown: setWindowFlags() hides a
// visible widget, and a later call has to show it.
void MakeTopLevelWindow(QWidget* w, const TCreateParams& params) {
  if (params.ExStyle & WS_EX_NOACTIVATE) w->setAttribute(Qt::WA_ShowWithoutActivating);
  // Qt chooses the native window's format when creating it, so translucency has to be requested
  // before then.
  if (params.ExStyle & WS_EX_LAYERED) w->setAttribute(Qt::WA_TranslucentBackground);
  w->setWindowFlags(ToQtWindowFlags(params));
  w->setWindowTitle(params.Caption);
  PlaceWidget(w, Bounds(params.X, params.Y, params.Width, params.Height));
}

void ShowWidgetCommand(QWidget* w, int command) {
  if (!w) return;
  switch (command) {
    case SW_HIDE:
      w->hide();
      break;
    case SW_SHOWMAXIMIZED:
      w->showMaximized();
      break;
    case SW_SHOWMINIMIZED:
    case SW_MINIMIZE:
      w->showMinimized();
      break;
    case SW_SHOWNOACTIVATE:
    case SW_SHOWNA:
      // The attribute must be set before show(), which reads it to decide whether to activate the
      // window.
      w->setAttribute(Qt::WA_ShowWithoutActivating);
      w->show();
      break;
    case SW_RESTORE:
    case SW_SHOWNORMAL:
      // showNormal() also clears a minimized or maximized state, which has meaning just for a
      // window; a child is simply shown.
      if (w->isWindow())
        w->showNormal();
      else
        w->show();
      break;
    default:
      w->show();
  }
}

void BringWindowForward(QWidget* w) {
  if (!w || !w->isWindow()) return;
  // The layer keeps its own top-level order by handle, so it is updated along with the real
  // stacking.
  if (const HWND handle = WindowHandleOfWidget(w)) PlaceInTopLevelOrder(handle, HWND_TOP);
  // The display-less platform of the tests has no stacking of windows.
  if (QGuiApplication::platformName() != QLatin1String("offscreen")) w->raise();
  // Windows marked to show without activating come to the front but do not take activation.
  if (!w->testAttribute(Qt::WA_ShowWithoutActivating)) w->activateWindow();
}

void ActivateWidgetWindow(QWidget* w) {
  if (w) w->activateWindow();
}

namespace {

// A window without a frame is maximised by the layer itself: the toolkit
// (and many window managers) would keep a maximised window at the size it
// chose, while the class library's forms place themselves once maximised.
constexpr char kLayerMaximized[] = "brevikMaximized";
// Holds the geometry from before maximizing, for the return to normal.
constexpr char kNormalGeometry[] = "brevikNormalGeometry";

// The missing frame alone decides who maximizes, so changing that flag on a maximized window would
// switch paths.
bool LayerMaximizes(const QWidget* w) { return w->windowFlags().testFlag(Qt::FramelessWindowHint); }

// Tells the window its size kind when placing it changed nothing.
void ReportSizeKind(QWidget* w, const QRect& before, WPARAM kind) {
  // A changed geometry sends nothing from here. A window that already filled the work area gets no
  // resize from Qt, yet must still learn that it is now maximized.
  if (w->geometry() != before) return;
  if (const HWND handle = WindowHandleOfWidget(w))
    SendMessage(handle, WM_SIZE, kind, MakeLParam(w->width(), w->height()));
}

}  // namespace

// Callers need both tests, because Qt does not know about windows maximized by the layer.
bool WidgetMaximized(const QWidget* w) { return w && (w->isMaximized() || w->property(kLayerMaximized).toBool()); }

void ApplyWidgetWindowState(QWidget* w, TWindowState state) {
  // A hidden window is left alone, since showMaximized() and its like would make it visible.
  if (!w || !w->isWindow() || !w->isVisible()) return;
  // Minimizing, and coming back from it, goes to Qt even for a frameless window.
  if (LayerMaximizes(w) && state != wsMinimized && !w->isMinimized()) {
    const bool maximized = w->property(kLayerMaximized).toBool();
    const QRect before = w->geometry();
    if (state == wsMaximized && !maximized) {
      // Saved just on the step from normal to maximized; a repeated request would otherwise
      // overwrite the normal geometry with the maximized one.
      w->setProperty(kNormalGeometry, before);
      // The flag is set before the geometry, so code that runs during the resize and asks
      // WidgetMaximized gets the new answer.
      w->setProperty(kLayerMaximized, true);
      const TRect area = GetWorkArea();
      w->setGeometry(area.Left, area.Top, area.Width(), area.Height());
      ReportSizeKind(w, before, SIZE_MAXIMIZED);
    } else if (state == wsNormal && maximized) {
      // Cleared before resizing for the same reason as it is set early above.
      w->setProperty(kLayerMaximized, false);
      w->setGeometry(w->property(kNormalGeometry).toRect());
      ReportSizeKind(w, before, SIZE_RESTORED);
    }
    return;
  }
  switch (state) {
    case wsMaximized:
      // The tests of the current state in this switch avoid showing the window again when it is
      // already as wanted.
      if (!w->isMaximized()) w->showMaximized();
      break;
    case wsMinimized:
      if (!w->isMinimized()) w->showMinimized();
      break;
    default:
      if (w->isMaximized() || w->isMinimized()) w->showNormal();
      break;
  }
}

void SetWidgetModal(QWidget* w, bool modal) {
  // Qt applies modality when a window is shown; changing it on a visible window has no effect
  // until it is hidden and shown again.
  if (w) w->setWindowModality(modal ? Qt::ApplicationModal : Qt::NonModal);
}

void FocusWidget(QWidget* w, bool activation) {
  // The reason travels with the focus event, so a handler can tell focus that came with window
  // activation from other moves.
  if (w) w->setFocus(activation ? Qt::ActiveWindowFocusReason : Qt::OtherFocusReason);
}

bool WidgetHasFocus(const QWidget* w) { return w && w->hasFocus(); }

bool WidgetIsShowing(const QWidget* w) { return w && w->isVisible(); }

bool WidgetIsWindow(const QWidget* w) { return w && w->isWindow(); }

// Gives the screen position of the client area's corner, not of a window's frame; the widget must
// not be null.
TPoint WidgetScreenOrigin(const QWidget* w) {
  const QPoint p = w->mapToGlobal(QPoint(0, 0));
  return {p.x(), p.y()};
}

void RenderWidgetInto(QWidget* w, TDeviceContext* context) {
  // Without a widget, a context or a painter, nothing is drawn.
  QPainter* p = w && context ? context->Painter() : nullptr;
  if (!p) return;
  const TPoint o = context->ViewportOrigin();
  // Saving and restoring keeps changes made while rendering out of the context's later drawing.
  p->save();
  // The flags leave out DrawChildren, so the widget's own content is drawn without its child
  // widgets.
  w->render(p, QPoint(o.X, o.Y), QRegion(), QWidget::DrawWindowBackground);
  p->restore();
}

QString ToQtFileFilter(const QString& filter) {
  const QStringList parts = filter.split(QLatin1Char('|'));
  QStringList entries;
  for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
    QString patterns = parts[i + 1];
    patterns.replace(QLatin1Char(';'), QLatin1Char(' '));
    // Giving both arguments in one call keeps a %1 or %2 inside a name from being replaced.
    entries << QStringLiteral("%1 (%2)").arg(parts[i], patterns);
  }
  return entries.join(QStringLiteral(";;"));
}

// Blocks until the dialog closes. On false the answer is left untouched; for a folder, FilterIndex
// is not written.
bool RunFileDialog(QWidget* owner, const TFileDialogRequest& request, TFileDialogAnswer& answer) {
  QFileDialog dialog(owner, request.Title, request.InitialDir);
  if (request.Kind == fdkFolder) {
    dialog.setFileMode(QFileDialog::Directory);
    dialog.setOption(QFileDialog::ShowDirsOnly);
  } else {
    const QStringList filters = ToQtFileFilter(request.Filter).split(QStringLiteral(";;"), Qt::SkipEmptyParts);
    if (!filters.isEmpty()) {
      dialog.setNameFilters(filters);
      // FilterIndex counts from 1: with two filters, 0 selects the first and 5 the second. The
      // clamp needs a non-empty list, hence the test above.
      dialog.selectNameFilter(filters.value(std::clamp(request.FilterIndex, 1, static_cast<int>(filters.size())) - 1));
    }
    if (!request.FileName.isEmpty()) dialog.selectFile(request.FileName);
    if (request.Kind == fdkSave) {
      dialog.setAcceptMode(QFileDialog::AcceptSave);
      // Qt asks before overwriting by default, so the option is needed to turn the question off.
      if (!(request.Options & ofOverwritePrompt)) dialog.setOption(QFileDialog::DontConfirmOverwrite);
    } else {
      dialog.setFileMode(QFileDialog::ExistingFile);
    }
  }
  if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return false;
  answer.FileName = dialog.selectedFiles().constFirst();
  // Goes back to counting from 1; a filter not found gives -1 + 1 = 0.
  if (request.Kind != fdkFolder)
    answer.FilterIndex = static_cast<int>(dialog.nameFilters().indexOf(dialog.selectedNameFilter())) + 1;
  return true;
}

// --- layered windows without a compositor

bool DesktopShowsAlpha() {
  if (QGuiApplication::platformName() != QLatin1String("xcb")) return true;
  auto* x11 = qApp ? qApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
  xcb_connection_t* connection = x11 ? x11->connection() : nullptr;
  if (!connection) return true;
  // A compositing manager owns the selection _NET_WM_CM_S<screen>.
  const QByteArray name = "_NET_WM_CM_S0";
  // The argument 1 asks for an existing atom without creating one. Replies from xcb are allocated
  // with malloc and have to be freed by the caller.
  xcb_intern_atom_reply_t* atom = xcb_intern_atom_reply(
      connection, xcb_intern_atom(connection, 1, static_cast<uint16_t>(name.size()), name.constData()), nullptr);
  if (!atom) return true;
  const xcb_atom_t selection = atom->atom;
  free(atom);
  // No client has created the name, so no compositing manager can own the selection.
  if (selection == XCB_ATOM_NONE) return false;
  xcb_get_selection_owner_reply_t* owner =
      xcb_get_selection_owner_reply(connection, xcb_get_selection_owner(connection, selection), nullptr);
  const bool present = owner && owner->owner != XCB_WINDOW_NONE;
  free(owner);
  return present;
}

// Cuts the window to the picture's outline where alpha cannot be shown, and removes an earlier cut
// when alpha works or the picture is null.
void ShapeLayeredWidget(QWidget* w, const QImage& picture) {
  if (!w) return;
  if (DesktopShowsAlpha() || picture.isNull()) {
    if (!w->mask().isEmpty()) w->clearMask();
    // LayeredPictureToDraw reads this property, so it has to change together with the mask.
    w->setProperty("brevikShaped", false);
    return;
  }
  // Index 1, black, is what the window keeps.
  QImage mask(picture.size(), QImage::Format_Mono);
  mask.setColorTable({qRgb(255, 255, 255), qRgb(0, 0, 0)});
  // A new QImage has undefined pixels; 0 starts with everything cut away.
  mask.fill(0);
  // A known 32-bit format lets each scan line be read as QRgb values, whatever format the picture
  // came in.
  const QImage argb = picture.convertToFormat(QImage::Format_ARGB32);
  for (int y = 0; y < argb.height(); ++y) {
    const auto* line = reinterpret_cast<const QRgb*>(argb.constScanLine(y));
    // A one-bit mask has no half tones, so alpha is split at the middle: 127 is cut away and 128
    // is kept.
    for (int x = 0; x < argb.width(); ++x)
      if (qAlpha(line[x]) >= 128) mask.setPixel(x, y, 1);
  }
  w->setMask(QBitmap::fromImage(mask));
  w->setProperty("brevikShaped", true);
}

// Leaves the picture as it is unless the widget was shaped; calling it before ShapeLayeredWidget
// therefore gives the alpha version.
QImage LayeredPictureToDraw(const QWidget* w, const QImage& picture) {
  if (!w || !w->property("brevikShaped").toBool()) return picture;
  // The mask already gives the outline, so the kept pixels are drawn opaque, without alpha.
  return picture.convertToFormat(QImage::Format_RGB32);
}
