// The image button's painting: one paint into the back buffer through the raster layer, the
// face or the parent's saved pixels, the frame, the icon and the caption. The button's state
// and how it changes are in IconButton.cpp.
#include "controls/IconButton.h"

#include <algorithm>

#include <QPainter>

#include "controls/FocusFrame.h"
#include "platform/desktop/ParentPixels.h"
#include "platform/raster/GdiText.h"
#include "platform/raster/SysColors.h"

namespace vocabrix {
namespace {

void FillSolid(HDC dc, const RECT& rect, COLORREF colour) {
  const GdiOwner<HBRUSH> brush(CreateSolidBrush(colour));
  FillRect(dc, &rect, brush);
}

// A one-pixel 3-D rectangle: the top and left sides in one colour, the right and bottom sides
// (with the top-right and bottom-left corners) in the other.
void Draw3dRect(HDC dc, const RECT& r, COLORREF top_left, COLORREF bottom_right) {
  FillSolid(dc, {r.left, r.top, r.right - 1, r.top + 1}, top_left);
  FillSolid(dc, {r.left, r.top, r.left + 1, r.bottom - 1}, top_left);
  FillSolid(dc, {r.right - 1, r.top, r.right, r.bottom}, bottom_right);
  FillSolid(dc, {r.left, r.bottom - 1, r.right, r.bottom}, bottom_right);
}

}  // namespace

void CIconButton::paintEvent(QPaintEvent*) {
  const QSize extent(std::max(width(), 1), std::max(height(), 1));
  if (!buffer_ || buffer_size_ != extent ||
      buffer_->scale() != ScaleForRatio(devicePixelRatioF())) {
    buffer_ = std::make_unique<BackBuffer>(extent.width(), extent.height(), devicePixelRatioF());
    buffer_size_ = extent;
  }
  const DRAWITEMSTRUCT item{buffer_->dc(),
                            {0, 0, width(), height()},
                            (isDown() ? ODS_SELECTED : 0u) | (hasFocus() ? ODS_FOCUS : 0u) |
                                (isEnabled() ? 0u : ODS_DISABLED)};
  {
    const Selection<HFONT> font(item.hDC, font_);
    DrawItem(item);
  }
  QPainter painter(this);
  buffer_->PaintTo(painter);
}

void CIconButton::DrawItem(const DRAWITEMSTRUCT& item) {
  const bool selected = (item.itemState & ODS_SELECTED) != 0;
  pressed_ = selected || (check_box_mode_ && checked_ != 0);
  focused_ = (item.itemState & ODS_FOCUS) != 0;
  disabled_ = (item.itemState & ODS_DISABLED) != 0;
  HDC dc = item.hDC;
  SetBkMode(dc, TRANSPARENT);
  if (parent_background_) {
    PaintSnapshot(item);
  } else {
    DrawFace(dc, item.rcItem);
  }
  DrawFrame(dc, item.rcItem);
  const std::string& caption = WindowText();
  RECT caption_rect = item.rcItem;
  if (icons_[0].icon) {
    DrawIconImage(dc, !caption.empty(), item.rcItem, caption_rect, pressed_, disabled_);
  }
  if (!caption.empty()) DrawCaption(dc, caption, item.rcItem, caption_rect, pressed_, disabled_);
  if (focused_) {
    // Inside the one-pixel 3-D frame, which stays visible around it.
    const RECT& r = item.rcItem;
    DrawFocusFrame(dc, {r.left + 1, r.top + 1, r.right - 1, r.bottom - 1});
  }
}

void CIconButton::DrawFace(HDC dc, const RECT& rect) {
  FillSolid(dc, rect, face_colour_);
}

void CIconButton::DrawFrame(HDC dc, const RECT& rect) {
  if (!frame_visible_) return;
  if (pressed_) {
    Draw3dRect(dc, rect, GetSysColor(COLOR_BTNSHADOW), GetSysColor(COLOR_BTNHIGHLIGHT));
  } else if (hot_) {
    Draw3dRect(dc, rect, GetSysColor(COLOR_BTNHIGHLIGHT), GetSysColor(COLOR_BTNSHADOW));
  }
}

const CIconButton::IconSlot& CIconButton::ChosenIcon(bool pressed) const {
  // Hovering changes the icon of a push button only; a check button shows its state.
  const bool hot_icon = check_box_mode_ ? pressed : pressed || hot_;
  return hot_icon || !icons_[1].icon ? icons_[0] : icons_[1];
}

void CIconButton::DrawIconImage(HDC dc, bool has_caption, const RECT& item, RECT& caption_rect,
                                bool pressed, bool disabled) {
  const IconSlot& slot = ChosenIcon(pressed);
  const int w = slot.width;
  const int h = slot.height;
  RECT image = item;
  if (has_caption) {
    image.left = item.left + image_margin_;
    caption_rect.left += image_margin_ + w;
  } else {
    image.left = item.left + (RectWidth(item) - w) / 2;
  }
  image.top = item.top + (RectHeight(item) - h) / 2;
  // The icon is drawn at its own size, never stretched to the rest of the button.
  image.right = image.left + w;
  image.bottom = image.top + h;
  if (pressed && !check_box_mode_) OffsetRect(image, pressed_offset_x_, pressed_offset_y_);
  DrawState(dc, nullptr, nullptr, slot.icon, 0, image.left, image.top, RectWidth(image),
            RectHeight(image), DST_ICON | (disabled ? DSS_DISABLED : DSS_NORMAL));
}

void CIconButton::DrawCaption(HDC dc, const std::string& caption, const RECT& /*item*/,
                              RECT& caption_rect, bool pressed, bool disabled) {
  if (pressed && !check_box_mode_) {
    OffsetRect(caption_rect, pressed_offset_x_, pressed_offset_y_);
  }
  const char* text = caption.c_str();
  const int length = static_cast<int>(caption.size());
  const RECT box = caption_rect;
  DrawText(dc, text, length, &caption_rect, DT_WORDBREAK | DT_CENTER | DT_CALCRECT);
  OffsetRect(caption_rect, (RectWidth(box) - RectWidth(caption_rect)) / 2,
             (RectHeight(box) - RectHeight(caption_rect)) / 2);
  SetBkMode(dc, TRANSPARENT);
  if (disabled) {
    // Embossed: a light copy one pixel down and right, the shadow colour in place.
    OffsetRect(caption_rect, 1, 1);
    SetTextColor(dc, GetSysColor(COLOR_3DHILIGHT));
    DrawText(dc, text, length, &caption_rect, DT_WORDBREAK | DT_CENTER);
    OffsetRect(caption_rect, -1, -1);
    SetTextColor(dc, GetSysColor(COLOR_3DSHADOW));
    DrawText(dc, text, length, &caption_rect, DT_WORDBREAK | DT_CENTER);
    return;
  }
  const bool hot_colours = hot_ || pressed;
  const StateColor text_colour = hot_colours ? HotText : focused_ ? FocusText : NormalText;
  const StateColor back_colour = hot_colours ? HotBack : focused_ ? FocusBack : NormalBack;
  SetTextColor(dc, state_colours_[text_colour]);
  SetBkColor(dc, state_colours_[back_colour]);
  DrawText(dc, text, length, &caption_rect, DT_WORDBREAK | DT_CENTER);
}

void CIconButton::PaintSnapshot(const DRAWITEMSTRUCT& item) {
  QWidget* parent = parentWidget();
  if (!snapshot_ && parent != nullptr) {
    const GdiOwner<HBITMAP> bitmap(CopyParentPixels(*this, size(), RGB(0, 0, 0)));
    const SelectedDC source(nullptr, bitmap);
    if (source.ok()) TakeSnapshot(source, {0, 0});
  }
  if (snapshot_) {
    BitBlt(item.hDC, 0, 0, width(), height(), snapshot_->dc, 0, 0, SRCCOPY);
  } else {
    DrawFace(item.hDC, item.rcItem);  // nothing to copy from: the face rather than stale pixels
  }
}

}  // namespace vocabrix
