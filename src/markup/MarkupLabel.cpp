#include "markup/MarkupLabel.h"

#include <QEvent>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QTimerEvent>
#include <algorithm>
#include <cstring>
#include <limits>

#include "platform/desktop/ParentPixels.h"
#include "platform/raster/SysColors.h"
#include "platform/text/Format.h"
#include "platform/text/Gbk.h"

namespace vocabrix {
namespace {

std::string LinkDeclarations(COLORREF colour, bool underline) {
  return FormatText("color:0x%06X; text-decoration:", colour) + (underline ? "underline" : "none");
}

}  // namespace

CMarkupLabel::CMarkupLabel(QWidget* parent, WindowStyle style, std::string_view text)
    : QWidget(parent),
      base_colour_(GetSysColor(COLOR_WINDOWTEXT)),
      background_options_{.effect = BackgroundEffect::Solid,
                          .start = GetSysColor(COLOR_BTNFACE),
                          .middle = GetSysColor(COLOR_BTNFACE),
                          .end = GetSysColor(COLOR_BTNFACE),
                          .grain = 5,
                          .tint = 5} {
  // The paint covers the whole client area: nothing is erased first.
  setAttribute(Qt::WA_OpaquePaintEvent);
  setMouseTracking(true);
  SetLinkColors(RGB(0, 0, 255), false, RGB(0, 0, 255), true);

  // Attaching: the style a template gives, without scroll bars.
  style_ = (style & ~(WS_VSCROLL | WS_HSCROLL)) | SS_NOTIFY;
  enabled_ = (style_ & WS_DISABLED) == 0;
  renderer_.SetColorsEnabled(enabled_);
  if (!enabled_) setEnabled(false);
  renderer_.SetHoverNotify([this](int link) { OnHoverChanged(link); });
  renderer_.SetLinkNotify([this](const std::string& text) {
    if (link_message_ != 0) emit linkClicked(link_message_, text, link_value_);
  });
  HFONT font = GetStockObject(DEFAULT_GUI_FONT);
  ApplyFont(font != nullptr ? font : static_cast<HFONT>(GetStockObject(ANSI_VAR_FONT)));
  SetMarkupText(text);
}

CMarkupLabel::~CMarkupLabel() {
  if (timer_id_ != 0) killTimer(timer_id_);
}

// ---- operations ----

void CMarkupLabel::SetMarkupText(std::string_view text) {
  text_ = text;
  Refresh();
}

void CMarkupLabel::SetLinkColors(COLORREF link, bool link_underline, COLORREF hover,
                                 bool hover_underline) {
  renderer_.SetStyleRule("a:link", LinkDeclarations(link, link_underline));
  renderer_.SetStyleRule("a:hover", LinkDeclarations(hover, hover_underline));
  Refresh();
}

void CMarkupLabel::SetBaseTextColor(COLORREF colour) {
  base_colour_ = colour;
  Refresh();
}

void CMarkupLabel::SetBackgroundColor(COLORREF colour) {
  SetBackgroundColors(colour, colour, colour);
}

void CMarkupLabel::SetBackgroundColors(COLORREF colour1, COLORREF colour2, COLORREF colour3) {
  background_options_.start = colour1;
  background_options_.middle = colour2;
  background_options_.end = colour3;
  DropEffectBackground();
  Refresh();
}

void CMarkupLabel::SetBackgroundMode(int mode) {
  if (mode != background_mode_) background_.Reset();
  background_mode_ = mode;
  Refresh();
}

void CMarkupLabel::SetBackgroundEffect(BackgroundEffect effect, int grain) {
  background_options_.effect = effect;
  background_options_.grain = grain & 0xFF;
  DropEffectBackground();
  Refresh();
}

void CMarkupLabel::SetMargins(int horizontal, int vertical) {
  margin_x_ = horizontal;
  margin_y_ = vertical;
  Refresh();
}

void CMarkupLabel::SetAlignment(unsigned flags) {
  alignment_ = static_cast<BYTE>(flags);
  Refresh();
}

void CMarkupLabel::SetFrameColor(COLORREF colour, int width, int height) {
  SetFrameBrush(CreateSolidBrush(colour), width, height);
}

void CMarkupLabel::SetFrameBrush(HBRUSH brush, int width, int height) {
  const bool kept = brush != nullptr && width != 0 && height != 0;
  // A brush handed over and not kept is deleted too: the caller gave it away.
  frame_brush_.Reset(brush);
  if (!kept) frame_brush_.Reset();
  frame_width_ = kept ? width : 0;
  frame_height_ = kept ? height : 0;
  Refresh();
}

void CMarkupLabel::SetWordWrap(bool on) {
  if (on) {
    ModifyStyle(SS_LEFTNOWORDWRAP, 0);
  } else {
    ModifyStyle(0, SS_LEFTNOWORDWRAP);
  }
  Refresh();
}

void CMarkupLabel::SetLinkMessage(unsigned message, std::intptr_t value) {
  link_message_ = message;
  link_value_ = value;
  Refresh();
}

void CMarkupLabel::Refresh() {
  needs_full_paint_ = true;
  if (isVisible()) {
    // Measured and drawn now, into the kept image (the draw places the links), so that sizes
    // and links answer for the new text at once. Qt shows the image with the window's next
    // paint, together with whatever else the same request changed: its immediate repaint
    // would paint every changed widget of the window, once per refresh.
    LayOut();
    ComposeImage();
  }
  update();
}

void CMarkupLabel::ApplyFont(HFONT font) {
  font_ = font;
  LOGFONT lf;
  if (font != nullptr && GetObject(font, sizeof lf, &lf) != 0) {
    // The height goes in unchanged as a point size: -12 reads as 12 points.
    const std::string face(FieldText(lf.lfFaceName));
    std::string body =
        FormatText("font-size:%dpt; color:0x%06X; font-family:%s; font-weight:%d", lf.lfHeight,
                   GetSysColor(COLOR_WINDOWTEXT), face.c_str(), lf.lfWeight);
    if (lf.lfItalic != 0) body += "; font-style:italic";
    renderer_.SetStyleRule("body", body);
  }
  Refresh();
}

void CMarkupLabel::DropEffectBackground() {
  if (background_mode_ != kBackgroundCopy) background_.Reset();
}

// ---- events ----

void CMarkupLabel::AdvanceAnimation() {
  if (enabled_ && renderer_.AdvanceAnimations()) PaintContent();
}

void CMarkupLabel::OnHoverChanged(int link) {
  // Only the links that lose and gain the hover change their look: Qt is handed those.
  const QRect changed = LinkBounds(hovered_link_) | LinkBounds(link);
  hovered_link_ = link;
  PaintContent(changed);
}

void CMarkupLabel::changeEvent(QEvent* event) {
  QWidget::changeEvent(event);
  if (event->type() != QEvent::EnabledChange) return;
  enabled_ = isEnabled();
  style_ = enabled_ ? style_ & ~WS_DISABLED : style_ | WS_DISABLED;
  renderer_.SetColorsEnabled(enabled_);
  Refresh();
}

void CMarkupLabel::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  DropEffectBackground();
  Refresh();
}

void CMarkupLabel::mouseMoveEvent(QMouseEvent* event) {
  if (enabled_) {
    const QPoint at = event->position().toPoint();
    // A hover change redraws (the renderer's hover notice) before this returns.
    if (renderer_.TrackPointer(POINT{at.x(), at.y()})) {
      setCursor(MarkupRenderer::kLinkCursor);
    } else {
      unsetCursor();
    }
  }
  QWidget::mouseMoveEvent(event);
}

void CMarkupLabel::leaveEvent(QEvent* event) {
  // The pointer has left: a point no hot area holds ends the hover.
  constexpr int kOutside = std::numeric_limits<int>::min();
  renderer_.TrackPointer(POINT{kOutside, kOutside});
  unsetCursor();
  QWidget::leaveEvent(event);
}

void CMarkupLabel::mousePressEvent(QMouseEvent* event) {
  const QPoint at = event->position().toPoint();
  const POINT point{at.x(), at.y()};
  if (event->button() == Qt::LeftButton && enabled_ && PtInRect(text_rect_, point)) {
    renderer_.ClickAt(point);
  }
  QWidget::mousePressEvent(event);
}

void CMarkupLabel::timerEvent(QTimerEvent* event) {
  if (timer_id_ != 0 && event->timerId() == timer_id_) {
    AdvanceAnimation();
  } else {
    QWidget::timerEvent(event);
  }
}

void CMarkupLabel::UpdateAnimationTimer() {
  const bool animated = !renderer_.prepared_text().empty() && !renderer_.animations().empty();
  if (animated && timer_id_ == 0) {
    timer_id_ = startTimer(kAnimationPeriodMs);
  } else if (!animated && timer_id_ != 0) {
    killTimer(timer_id_);
    timer_id_ = 0;
  }
}

// ---- painting ----

void CMarkupLabel::paintEvent(QPaintEvent* event) {
  // Laid out before the painter begins: the background copy renders the parent.
  QRect part = event->rect();
  if (needs_full_paint_ || image_ == nullptr || image_size_ != size() ||
      image_->scale() != ScaleForRatio(devicePixelRatioF())) {
    LayOut();
    ComposeImage();
    part = rect();
  }
  QPainter painter(this);
  image_->PaintPartTo(painter, part);
}

QRect CMarkupLabel::LinkBounds(int link) const {
  QRect bounds;
  if (link < 0) return bounds;
  for (const HotArea& area : renderer_.hot_areas()) {
    if (area.link_number != link) continue;
    // The whole width of the area's lines, a little taller than the area (its bottom belongs
    // to it): a hover style that widens the text, underlines it or slants it stays inside.
    bounds |= QRect(QPoint(0, area.rect.top - 2), QPoint(width() - 1, area.rect.bottom + 2));
  }
  return bounds;
}

void CMarkupLabel::MakeBackground() {
  const int width = image_size_.width();
  const int height = image_size_.height();
  if (background_mode_ == kBackgroundCopy) {
    background_.Reset(CopyParentPixels(*this, image_size_, GetSysColor(COLOR_BTNFACE)));
    return;
  }
  background_.Reset(CreateCompatibleBitmap(image_->dc(), width, height));
  SelectedDC fill(image_->dc(), background_);
  effects_.FillBackground(fill, RECT{0, 0, width, height}, background_options_);
}

void CMarkupLabel::LayOut() {
  const RECT client{0, 0, width(), height()};
  const double ratio = devicePixelRatioF();
  // On a screen of another density the effect background is made again at its scale.
  if (image_ != nullptr && image_->scale() != ScaleForRatio(ratio)) DropEffectBackground();
  if (image_ == nullptr || image_size_ != size() || image_->scale() != ScaleForRatio(ratio)) {
    image_size_ = QSize(std::max(client.right, 1), std::max(client.bottom, 1));
    image_ = std::make_unique<BackBuffer>(image_size_.width(), image_size_.height(), ratio);
  }
  if (!background_) MakeBackground();

  const std::string text =
      base_colour_ == kNoBaseColor
          ? text_
          : FormatText("<font color=0x%06X>", base_colour_) + text_ + "</font>";
  const int room = client.right - 2 * margin_x_ - 1;
  renderer_.SetWrapWidth(WordWrapOff() ? 0 : room);
  content_size_ = renderer_.Measure(image_->dc(), text);
  ++measure_count_;
  if (WordWrapOff()) content_size_.cx = std::max(content_size_.cx, room);
  UpdateAnimationTimer();

  const int block_width = std::min(content_size_.cx, client.right);
  const int block_height = std::min(content_size_.cy, client.bottom);
  BYTE horizontal = alignment_ & kAlignHorizontalMask;
  if (horizontal == kAlignFromStyle) {
    // SetWordWrap(false) adds bits 2-3, so the type is read from bits 0-1 alone.
    const WindowStyle type = style_ & 0x3;
    horizontal = type == SS_CENTER ? kAlignCenter : type == SS_RIGHT ? kAlignRight : kAlignLeft;
  }
  BYTE vertical = alignment_ & kAlignVerticalMask;
  if (vertical == kAlignFromStyle) {
    vertical = (style_ & SS_CENTERIMAGE) != 0 ? kAlignMiddle : kAlignTop;
  }

  int x = client.left + margin_x_;
  if (horizontal == kAlignRight) {
    x = client.right - margin_x_ - block_width;
  } else if (horizontal == kAlignCenter) {
    x = client.left + (client.right - block_width - client.left) / 2;
  }
  int y = client.top + margin_y_;
  if (vertical == kAlignBottom) {
    y = client.bottom - margin_y_ - block_height;
  } else if (vertical == kAlignMiddle) {
    y = client.top + (client.bottom - client.top - block_height) / 2;
  }
  text_rect_ = RECT{x, y, x + block_width, y + block_height};
  hovered_link_ = renderer_.hovered_link();
  needs_full_paint_ = false;
}

void CMarkupLabel::ComposeImage() {
  const HDC dc = image_->dc();
  const QSize area = image_size_;
  {
    SelectedDC background(dc, background_);
    BITMAP info;
    GetObject(background_, sizeof info, &info);
    // A kept copy of the parent's pixels may be smaller than the client after a resize.
    if (info.bmWidth < area.width() || info.bmHeight < area.height()) {
      PatBlt(dc, 0, 0, area.width(), area.height(), BLACKNESS);
    }
    BitBlt(dc, 0, 0, area.width(), area.height(), background, 0, 0, SRCCOPY);
  }
  if (!enabled_) {
    // Embossed: a light copy one pixel below right, the shadow-coloured copy on top.
    RECT offset = text_rect_;
    OffsetRect(offset, 1, 1);
    renderer_.SetDisabledColor(GetSysColor(COLOR_BTNHIGHLIGHT));
    renderer_.Draw(dc, offset);
    renderer_.SetDisabledColor(GetSysColor(COLOR_BTNSHADOW));
  }
  renderer_.Draw(dc, text_rect_);
  if (frame_brush_) {
    const RECT client{0, 0, area.width(), area.height()};
    FrameRect(dc, &client, frame_brush_);
  }
}

void CMarkupLabel::PaintContent(const QRect& changed) {
  if (needs_full_paint_ || image_ == nullptr) {
    repaint();
    return;
  }
  ComposeImage();
  if (changed.isEmpty()) {
    repaint();
  } else {
    repaint(changed);
  }
}

}  // namespace vocabrix
