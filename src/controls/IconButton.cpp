// The image button's state: icons, colours, modes and how pointer, focus and enabling change
// them. Its painting is in IconButtonPaint.cpp.
#include "controls/IconButton.h"

#include <utility>

#include <QEnterEvent>
#include <QFocusEvent>
#include <QGuiApplication>
#include <QMouseEvent>

#include "controls/IconButtonIcons.h"
#include "platform/raster/GbkQt.h"
#include "platform/raster/GdiResource.h"
#include "platform/raster/GdiText.h"
#include "platform/raster/SysColors.h"

namespace vocabrix {
namespace {

// The style bit every check-box type has (BS_CHECKBOX, BS_AUTOCHECKBOX, ...).
constexpr WindowStyle kCheckBoxBit = 0x02;

}  // namespace

CIconButton::Snapshot::Snapshot(HDC like, int width, int height)
    : bitmap(CreateCompatibleBitmap(like, width, height)), dc(like, bitmap) {}

CIconButton::CIconButton(QWidget* parent, WindowStyle style)
    : QAbstractButton(parent), style_(style) {
  ResetStateColors(false);
  face_colour_ = state_colours_[NormalBack];
  // Attaching: the type decides the mode, then the button draws itself.
  check_box_mode_ = (style_ & kCheckBoxBit) != 0;
  default_ = (style_ & BS_TYPEMASK) == BS_DEFPUSHBUTTON;
  style_ = (style_ & ~BS_TYPEMASK) | BS_OWNERDRAW;
  font_ = GetStockObject(DEFAULT_GUI_FONT);
  setCheckable(false);
  setMouseTracking(true);
  setAttribute(Qt::WA_OpaquePaintEvent);  // the paint covers the whole button
  ApplyStyle();
  connect(this, &QAbstractButton::clicked, this, [this] { OnClicked(); });
  constructed_ = true;
}

CIconButton::~CIconButton() = default;

// ---- icons ----

CIconButton::Result CIconButton::SetIcons(int hot_id, int resting_id) {
  HICON hot = LoadIconImage(hot_id, 0, 0, LR_DEFAULTCOLOR);
  if (resting_id == IconAutoGray || resting_id == IconAutoDarker) {
    return StoreIcons(hot, nullptr, static_cast<DerivedIcon>(resting_id));
  }
  HICON resting = resting_id != 0 ? LoadIconImage(resting_id, 0, 0, LR_DEFAULTCOLOR) : nullptr;
  return StoreIcons(hot, resting, std::nullopt);
}

CIconButton::Result CIconButton::SetIconHandles(HICON hot, HICON resting) {
  return StoreIcons(hot, resting, std::nullopt);
}

CIconButton::Result CIconButton::SetIconHandles(HICON hot, DerivedIcon resting) {
  return StoreIcons(hot, nullptr, resting);
}

CIconButton::Result CIconButton::StoreIcons(HICON hot, HICON resting,
                                            std::optional<DerivedIcon> derive) {
  // The button owns what it is given from here on, also what it refuses. The same handle twice
  // is one icon, and a handle the button already holds must not be destroyed as an old icon.
  if (resting == hot) resting = nullptr;
  for (IconSlot& slot : icons_) {
    if (slot.icon.handle() == hot || slot.icon.handle() == resting) slot.icon.Release();
  }
  ClearIcons();
  GdiOwner<HICON> new_hot(hot);
  GdiOwner<HICON> new_resting(resting);
  if (!new_hot) return Result::kOk;

  const IconInfo hot_info(new_hot);
  if (!hot_info.ok()) return Result::kIconUnreadable;
  if (derive) {
    new_resting.Reset(*derive == IconAutoGray ? MakeGrayIcon(new_hot) : MakeDarkerIcon(new_hot));
  }
  icons_[0] = {std::move(new_hot), 2 * hot_info.x_hotspot, 2 * hot_info.y_hotspot};
  if (new_resting) {
    const IconInfo resting_info(new_resting);
    if (!resting_info.ok()) {
      ClearIcons();
      return Result::kIconUnreadable;
    }
    icons_[1] = {std::move(new_resting), 2 * resting_info.x_hotspot, 2 * resting_info.y_hotspot};
  }
  update();
  return Result::kOk;
}

void CIconButton::ClearIcons() {
  for (IconSlot& slot : icons_) slot = {};
}

SIZE CIconButton::IconSize(int slot) const {
  if (!HasIcon(slot)) return {};
  return {icons_[slot].width, icons_[slot].height};
}

bool CIconButton::HasIcon(int slot) const {
  return (slot == 0 || slot == 1) && icons_[slot].icon;
}

// ---- colours, frame, tooltip ----

CIconButton::Result CIconButton::SetStateColor(BYTE index, COLORREF colour, bool repaint) {
  if (index >= kStateColorCount) return Result::kBadColorIndex;
  state_colours_[index] = colour;
  if (repaint) update();
  return Result::kOk;
}

COLORREF CIconButton::StateColorAt(BYTE index) const {
  return index < kStateColorCount ? state_colours_[index] : 0;
}

void CIconButton::ResetStateColors(bool repaint) {
  state_colours_[HotBack] = GetSysColor(COLOR_BTNFACE);
  state_colours_[HotText] = GetSysColor(COLOR_BTNTEXT);
  state_colours_[NormalBack] = GetSysColor(COLOR_BTNFACE);
  state_colours_[NormalText] = GetSysColor(COLOR_BTNTEXT);
  state_colours_[FocusBack] = GetSysColor(COLOR_BTNFACE);
  state_colours_[FocusText] = GetSysColor(COLOR_BTNTEXT);
  if (repaint) update();
}

void CIconButton::SetBorderVisible(bool visible, bool repaint) {
  frame_visible_ = visible;
  if (repaint) update();
}

void CIconButton::SetTipText(const char* text, bool activate) {
  if (text == nullptr) return;
  // Qt's tooltip covers the whole button at any size and wraps long tips itself (the tip
  // window's 400-pixel width limit is QToolTip's business); an inactive tip shows nothing.
  setToolTip(activate ? GbkToQString(text) : QString());
}

// ---- parent background ----

void CIconButton::UseParentBackground(bool repaint) {
  parent_background_ = true;
  DiscardSnapshot();
  if (repaint) update();
}

CIconButton::Result CIconButton::CaptureBackground(HDC dc) {
  if (!parent_background_ || dc == nullptr) return Result::kNoParentBackground;
  DiscardSnapshot();
  TakeSnapshot(dc, {x(), y()});
  return Result::kOk;
}

void CIconButton::DiscardSnapshot() {
  snapshot_.reset();
}

void CIconButton::TakeSnapshot(HDC dc, POINT at) {
  auto snapshot = std::make_unique<Snapshot>(dc, width(), height());
  if (!snapshot->ok()) return;
  BitBlt(snapshot->dc, 0, 0, width(), height(), dc, at.x, at.y, SRCCOPY);
  snapshot_ = std::move(snapshot);
}

// ---- check-box mode and window ----

CIconButton::Result CIconButton::SetChecked(int state, bool repaint) {
  if (check_box_mode_) {
    checked_ = state != 0 ? 1 : 0;
    if (repaint) update();
  }
  return Result::kOk;
}

void CIconButton::ModifyStyle(WindowStyle remove, WindowStyle add) {
  style_ = (style_ & ~remove) | add;
  ApplyStyle();
}

void CIconButton::ApplyStyle() {
  setFocusPolicy((style_ & WS_TABSTOP) != 0 ? Qt::StrongFocus : Qt::ClickFocus);
  setEnabled((style_ & WS_DISABLED) == 0);
}

const std::string& CIconButton::WindowText() const {
  if (text() != caption_source_) {
    caption_source_ = text();
    caption_ = QStringToGbk(caption_source_);
  }
  return caption_;
}

void CIconButton::SetFont(HFONT font, bool redraw) {
  font_ = font;
  if (redraw) update();
}

// ---- events ----

bool CIconButton::event(QEvent* event) {
  if (event->type() == QEvent::WindowDeactivate) LeaveHot();
  return QAbstractButton::event(event);
}

void CIconButton::mouseMoveEvent(QMouseEvent* event) {
  QAbstractButton::mouseMoveEvent(event);
  TrackHover(event->position(), event->buttons());
}

void CIconButton::enterEvent(QEnterEvent* event) {
  QAbstractButton::enterEvent(event);
  TrackHover(event->position(), QGuiApplication::mouseButtons());
}

void CIconButton::mouseDoubleClickEvent(QMouseEvent* event) {
  // A fast second click is a click like any other.
  mousePressEvent(event);
}

void CIconButton::leaveEvent(QEvent* event) {
  QAbstractButton::leaveEvent(event);
  LeaveHot();
}

void CIconButton::focusOutEvent(QFocusEvent* event) {
  QAbstractButton::focusOutEvent(event);
  LeaveHot();
}

void CIconButton::changeEvent(QEvent* event) {
  QAbstractButton::changeEvent(event);
  if (event->type() != QEvent::EnabledChange) return;
  style_ = isEnabled() ? style_ & ~WS_DISABLED : style_ | WS_DISABLED;
  if (isEnabled()) return;
  // Only when this button itself was disabled, not when a disabled parent took it along.
  if (constructed_ && testAttribute(Qt::WA_ForceDisabled)) MoveFocusAway();
  LeaveHot();
}

void CIconButton::TrackHover(QPointF position, Qt::MouseButtons buttons) {
  // A drag that enters the button does not make it hot.
  if ((buttons & Qt::LeftButton) && !hot_) return;
  if (!IsUnderPointer(position.toPoint())) {
    LeaveHot();
  } else if (!hot_) {
    hot_ = true;
    update();
  }
}

bool CIconButton::IsUnderPointer(QPoint position) const {
  if (!rect().contains(position)) return false;
  if (isWindow()) return true;
  // Another child of the window lying over this point hides the button there.
  return window()->childAt(mapTo(window(), position)) == this;
}

void CIconButton::LeaveHot() {
  if (!hot_) return;
  hot_ = false;
  update();
}

void CIconButton::MoveFocusAway() {
  QWidget* parent = parentWidget();
  if (parent == nullptr) return;
  // The next tab stop among the parent's children after this button, going round once.
  const auto limit = window()->findChildren<QWidget*>().size() + 1;
  QWidget* next = nextInFocusChain();
  for (qsizetype steps = 0; next != nullptr && next != this && steps < limit; ++steps) {
    if (next->parentWidget() == parent && (next->focusPolicy() & Qt::TabFocus) != 0 &&
        next->isEnabled() && next->isVisibleTo(parent)) {
      next->setFocus(Qt::TabFocusReason);
      return;
    }
    next = next->nextInFocusChain();
  }
  parent->setFocus(Qt::OtherFocusReason);
}

void CIconButton::OnClicked() {
  setFocus(Qt::MouseFocusReason);
  if (check_box_mode_) {
    checked_ = checked_ != 0 ? 0 : 1;
    update();
  }
}

}  // namespace vocabrix
