/*
 * Draws the search box in two layers. First, a back buffer is filled with the back colour, the
 * bitmap is copied to its top left and the focus frame is added. Then QLineEdit draws the text
 * over that, on a transparent base. SetBackBitmap stores the bitmap and derives the text margins,
 * and ApplyBitmapLayout applies them again after every resize. Every text change passes through
 * OnTextChanged, where the quiet flag set by SetTextQuietly holds back searchChanged.
 */
#include "controls/BitmapEdit.h"

#include <utility>

#include <QPainter>

#include "controls/DialogFont.h"
#include "controls/FocusFrame.h"
#include "platform/raster/GbkQt.h"
#include "platform/raster/GdiResource.h"
#include "platform/raster/GdiText.h"
#include "platform/raster/QtColor.h"

namespace vocabrix {

CBitmapEdit::CBitmapEdit(QWidget* parent) : QLineEdit(parent) {
  // The picture (or the back colour) is the whole background; Qt draws only the text on it.
  setFrame(false);
  setAutoFillBackground(false);
  // Qt then assumes every pixel is painted here, which holds because paintEvent fills the whole
  // client area before anything else.
  setAttribute(Qt::WA_OpaquePaintEvent);
  setFont(QtFont(DialogFont()));
  QPalette colours = palette();
  colours.setColor(QPalette::Base, Qt::transparent);
  setPalette(colours);
  SetTextColor(text_colour_);
  connect(this, &QLineEdit::textChanged, this, &CBitmapEdit::OnTextChanged);
}

CBitmapEdit::~CBitmapEdit() = default;

void CBitmapEdit::SetTextColor(COLORREF colour) {
  text_colour_ = colour;
  QPalette colours = palette();
  colours.setColor(QPalette::Text, ToQColor(colour));
  setPalette(colours);
}

bool CBitmapEdit::SetBackBitmap(int id) {
  GdiOwner<HBITMAP> loaded(LoadBitmap(id));
  BITMAP info;
  if (!loaded || GetObject(loaded, sizeof info, &info) == 0) return false;
  bitmap_ = std::move(loaded);
  bitmap_width_ = info.bmWidth;
  bitmap_height_ = info.bmHeight;
  // For a 200 by 24 bitmap this gives left 20, top 4, right 178 and bottom 20.
  format_rect_ = RECT{20, 4, bitmap_width_ - 22, bitmap_height_ - 4};
  ApplyBitmapLayout();
  update();
  return true;
}

void CBitmapEdit::ApplyBitmapLayout() {
  if (bitmap_width_ <= 0 || IsRectEmpty(format_rect_)) return;
  resize(bitmap_width_, bitmap_height_);
  // setTextMargins wants distances from each edge, so right and bottom become 200 - 178 = 22 and
  // 24 - 20 = 4.
  setTextMargins(format_rect_.left, format_rect_.top, bitmap_width_ - format_rect_.right,
                 bitmap_height_ - format_rect_.bottom);
}

std::string CBitmapEdit::GetText() const {
  return QStringToGbk(text());
}

void CBitmapEdit::SetText(const std::string& gbk) {
  setText(GbkToQString(gbk));
}

void CBitmapEdit::SetTextQuietly(const std::string& gbk) {
  // setText emits textChanged synchronously, so OnTextChanged runs while quiet_ is set. The
  // earlier value is put back afterwards instead of plain false, so a quiet set made inside
  // another one stays quiet.
  const bool was_quiet = std::exchange(quiet_, true);
  setText(GbkToQString(gbk));
  quiet_ = was_quiet;
}

void CBitmapEdit::OnTextChanged() {
  // The text has no background of its own: repaint everything so no old glyphs stay behind.
  update();
  // The signal carries GetText, so characters GBK lacks are already gone from it.
  if (!quiet_) emit searchChanged(GetText());
}

void CBitmapEdit::paintEvent(QPaintEvent* event) {
  {
    BackBuffer buffer(width(), height(), devicePixelRatioF());
    GdiOwner<HBRUSH> back(CreateSolidBrush(back_colour_));
    const RECT client{0, 0, width(), height()};
    FillRect(buffer.dc(), &client, back);
    if (bitmap_width_ > 0) {
      SelectedDC picture(buffer.dc(), bitmap_);
      BitBlt(buffer.dc(), 0, 0, bitmap_width_, bitmap_height_, picture, 0, 0, SRCCOPY);
    }
    if (hasFocus()) DrawFocusFrame(buffer.dc(), client);
    QPainter painter(this);
    buffer.PaintTo(painter);
  }
  QLineEdit::paintEvent(event);
}

void CBitmapEdit::mouseReleaseEvent(QMouseEvent* event) {
  // A selection may have changed: repaint everything, as after a change of the text.
  update();
  QLineEdit::mouseReleaseEvent(event);
}

void CBitmapEdit::focusInEvent(QFocusEvent* event) {
  QLineEdit::focusInEvent(event);
  update();  // the focus frame
}

void CBitmapEdit::focusOutEvent(QFocusEvent* event) {
  QLineEdit::focusOutEvent(event);
  update();
}

void CBitmapEdit::resizeEvent(QResizeEvent* event) {
  QLineEdit::resizeEvent(event);
  // A layout that resizes the box gets the bitmap's size and margins back at once.
  ApplyBitmapLayout();
}

}  // namespace vocabrix
