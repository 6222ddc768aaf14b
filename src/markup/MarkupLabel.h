// CMarkupLabel: the static control that shows markup instead of plain text (the word library's
// category menu and word details panel).
//
// It owns a MarkupRenderer that measures and draws the text on a background of its own (a
// background effect, or with background mode 1 a copy of what the parent shows under it),
// placed as one block inside the client area by the alignment flags and margins. Content larger
// than the client area is cut off; the control never scrolls. Pointer movement becomes link
// hover and the hand cursor; a click on a message link emits linkClicked with the message number
// and value chosen with SetLinkMessage and the link's msg text, synchronously (the owner has
// acted when the click's handling goes on); document links are opened by the renderer.
//
// Painting. Every setter, SetFont, a resize and enabling end in Refresh, which
// measures, places and draws at once into a kept image of the client size (a hidden control does
// so at its first paint); the window's next paint shows the image. A hover
// change (the renderer's hover notice) or an animation step composes a new image from the cached
// background and the last measurement, without measuring, and repaints; a paint that nothing asked
// for only hands Qt the kept image again. Qt gets one image per paint.
//
// Animations: a 100 ms timer (kAnimationPeriodMs) runs only
// while the last measured text holds an animated image strip; it stops when a measure finds
// none and at destruction. A step redraws only when a frame changed.
//
// Ownership: the frame brush given to SetFrameBrush belongs to the control (even when it is not
// kept); the font passed to SetFont does not and must outlive its use. Texts are GBK.
// Nothing is reported. User-interface thread only.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include <QWidget>

#include "drawing/EffectPainter.h"
#include "markup/MarkupRenderer.h"
#include "platform/desktop/WindowStyles.h"
#include "platform/raster/Gdi.h"
#include "platform/raster/GdiText.h"

namespace vocabrix {

// Bits of the alignment flags: bits 0-1 horizontal, bits 2-3 vertical; 0 in either pair takes
// that direction from the window style.
enum MarkupAlignment : BYTE {
  kAlignFromStyle = 0x0,
  kAlignLeft = 0x1,
  kAlignRight = 0x2,
  kAlignCenter = 0x3,
  kAlignHorizontalMask = 0x3,
  kAlignTop = 0x4,
  kAlignBottom = 0x8,
  kAlignMiddle = 0xC,
  kAlignVerticalMask = 0xC,
};

class CMarkupLabel : public QWidget {
  Q_OBJECT

 public:
  // `style` and `text` are what a dialog template gives the control: the style bits (SS_CENTER,
  // SS_CENTERIMAGE, SS_LEFTNOWORDWRAP, WS_DISABLED ...) and the text that becomes the markup.
  explicit CMarkupLabel(QWidget* parent = nullptr, WindowStyle style = SS_LEFT,
                        std::string_view text = {});
  ~CMarkupLabel() override;
  CMarkupLabel(const CMarkupLabel&) = delete;
  CMarkupLabel& operator=(const CMarkupLabel&) = delete;

  static constexpr COLORREF kNoBaseColor = 0xFFFFFFFF;  // -1: no font tag around the text
  static constexpr int kBackgroundCopy = 1;             // background mode: the parent's pixels
  static constexpr int kAnimationPeriodMs = 100;

  // ---- operations; each ends with Refresh ----
  void SetMarkupText(std::string_view text);
  // Replaces the renderer's "a:link" and "a:hover" rules.
  void SetLinkColors(COLORREF link, bool link_underline, COLORREF hover, bool hover_underline);
  // The whole text is drawn inside a font tag of this colour; kNoBaseColor switches that off.
  void SetBaseTextColor(COLORREF colour);
  void SetBackgroundColor(COLORREF colour);
  void SetBackgroundColors(COLORREF colour1, COLORREF colour2, COLORREF colour3);
  // kBackgroundCopy: a copy of the parent's pixels, made once and kept across resizes; any
  // other mode: the background effect.
  void SetBackgroundMode(int mode);
  // The background effect between the background colours, and its grain (the low byte).
  void SetBackgroundEffect(BackgroundEffect effect, int grain);
  void SetMargins(int horizontal, int vertical);
  // MarkupAlignment bits, e.g. kAlignLeft | kAlignTop.
  void SetAlignment(unsigned flags);
  void SetFrameColor(COLORREF colour, int width, int height);
  // Takes the brush over. It is kept only when brush, width and height are all non-zero (the
  // frame is then one pixel wide); otherwise it is deleted and there is no frame.
  void SetFrameBrush(HBRUSH brush, int width, int height);
  // Off adds SS_LEFTNOWORDWRAP to the style, on removes it; read at each paint.
  void SetWordWrap(bool on);
  // The message number and value linkClicked carries; message 0 switches link notices off.
  void SetLinkMessage(unsigned message, std::intptr_t value);
  // The font the body text is drawn in (not owned; nullptr keeps the renderer's default rule).
  void SetFont(HFONT font) { ApplyFont(font); }
  // Measures and draws the text again at once into the kept image when the widget is shown
  // (otherwise at its first paint); the window shows the image at its next paint.
  void Refresh();

  // ---- state ----
  const std::string& markup_text() const { return text_; }
  WindowStyle style() const { return style_; }
  // Changes style bits only; call Refresh to see the effect.
  void ModifyStyle(WindowStyle remove, WindowStyle add) { style_ = (style_ & ~remove) | add; }
  // Where the content block went at the last full paint; clicks outside it are ignored.
  const RECT& text_rect() const { return text_rect_; }
  SIZE content_size() const { return content_size_; }
  HFONT font() const { return font_; }
  // For registering pictures and the document opener.
  MarkupRenderer& renderer() { return renderer_; }
  // How many times a paint has measured the text.
  int measure_count() const { return measure_count_; }
  bool animation_timer_running() const { return timer_id_ != 0; }

  // One step of the animation timer: the frames move on and the image is redrawn when one
  // changed (nothing while disabled).
  void AdvanceAnimation();

 signals:
  // A message link was clicked: `message` and `value` as SetLinkMessage gave them, `text` the
  // link's msg text (GBK).
  void linkClicked(unsigned message, const std::string& text, std::intptr_t value);

 protected:
  void paintEvent(QPaintEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void changeEvent(QEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void leaveEvent(QEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void timerEvent(QTimerEvent* event) override;

 private:
  // Remembers the font and makes the "body" rule from it; Refresh.
  void ApplyFont(HFONT font);
  // A background setter's or a resize's effect: the cached background is dropped unless it is
  // a copy of the parent's pixels.
  void DropEffectBackground();
  void MakeBackground();
  // Everything of a full paint before the drawing: background, text, wrap width, measuring,
  // block size, alignment and the text rectangle.
  void LayOut();
  // Draws the last measurement over the cached background into the kept image (the disabled
  // look embossed), then frames it.
  void ComposeImage();
  // A redraw without measuring (hover, animation step): a new image, then a repaint that only
  // shows it, of `changed` when given (else of everything). When a full paint is still owed,
  // that paint does the work.
  void PaintContent(const QRect& changed = {});
  // The band of lines where link `link` was drawn (its hot areas); empty for none.
  QRect LinkBounds(int link) const;
  void UpdateAnimationTimer();
  // The renderer's hover notice: repaints the links that lose and gain the hover.
  void OnHoverChanged(int link);
  bool WordWrapOff() const { return (style_ & SS_LEFTNOWORDWRAP) != 0; }

  MarkupRenderer renderer_;
  CEffectPainter effects_;
  std::string text_;
  WindowStyle style_ = 0;

  GdiOwner<HBITMAP> background_;
  std::unique_ptr<BackBuffer> image_;  // the last composed image, client-sized
  QSize image_size_;
  bool needs_full_paint_ = true;
  int hovered_link_ = -2;  // as the last hover notice gave it
  unsigned link_message_ = 0;
  std::intptr_t link_value_ = 0;
  GdiOwner<HBRUSH> frame_brush_;
  int frame_width_ = 0;
  int frame_height_ = 0;

  int margin_x_ = 0;
  int margin_y_ = 0;
  RECT text_rect_;
  SIZE content_size_;
  BYTE alignment_ = kAlignFromStyle;
  bool enabled_ = true;
  HFONT font_ = nullptr;
  COLORREF base_colour_;
  int background_mode_ = 2;
  // The effect, its colours and grain; the texture's tint stays 5.
  BackgroundOptions background_options_;

  int timer_id_ = 0;
  int measure_count_ = 0;
};

}  // namespace vocabrix
