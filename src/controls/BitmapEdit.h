// CBitmapEdit: the search box of the word library view. A single-line edit drawn over a
// background bitmap from the resources: it takes the bitmap's size, lays the text out in a
// margin of the picture (left 20, top 4, right width - 22, bottom height - 4) and draws it
// without a background of its own, straight on the picture. Without a bitmap it is a plain box
// in its back colour (white) with its text colour (black). While it has the focus the focus
// frame (controls/FocusFrame.h) runs along its edge, over the picture.
//
// The box tells its owner of a change with searchChanged (the new text, GBK), emitted
// synchronously once for every change of the text: typed, pasted, deleted, or set by SetText.
// SetTextQuietly changes the text without it (an owner emptying the box in answer to something
// else). A text setter given the text the box already holds changes nothing and tells nothing.
//
// The text is GBK at the program's side: GetText converts what the box shows, dropping
// characters GBK lacks. The box owns its bitmap. User-interface thread only.
#pragma once

#include <string>

#include <QLineEdit>

#include "platform/raster/Gdi.h"

namespace vocabrix {

class CBitmapEdit : public QLineEdit {
  Q_OBJECT

 public:
  explicit CBitmapEdit(QWidget* parent = nullptr);
  ~CBitmapEdit() override;

  // Loads bitmap `id` of the resources as the background, sizes the box to it and lays the text
  // out in its margin. False when the bitmap cannot be loaded; the box keeps everything it had,
  // the earlier bitmap included.
  bool SetBackBitmap(int id);
  // Sizes the box to the bitmap and applies the formatting rectangle, when there is a bitmap and
  // the rectangle is not empty.
  void ApplyBitmapLayout();

  int BitmapWidth() const { return bitmap_width_; }
  int BitmapHeight() const { return bitmap_height_; }
  // The area the text is laid out in, in the box's coordinates (empty without a bitmap).
  RECT FormattingRect() const { return format_rect_; }

  // The colour the text is drawn in (black until set).
  void SetTextColor(COLORREF colour);
  COLORREF text_color() const { return text_colour_; }

  std::string GetText() const;
  void SetText(const std::string& gbk);         // emits searchChanged when the text changes
  void SetTextQuietly(const std::string& gbk);  // never does

 signals:
  // The text changed (not quietly); `text` is what GetText now gives.
  void searchChanged(const std::string& text);

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void focusInEvent(QFocusEvent* event) override;
  void focusOutEvent(QFocusEvent* event) override;

 private:
  void OnTextChanged();

  COLORREF text_colour_ = 0;
  COLORREF back_colour_ = 0xFFFFFF;
  GdiOwner<HBITMAP> bitmap_;
  int bitmap_width_ = 0;
  int bitmap_height_ = 0;
  RECT format_rect_{};
  bool quiet_ = false;
};

}  // namespace vocabrix
