// CTextLabel: a static text that paints its text in a chosen colour on a chosen background
// colour, through a back buffer (no flicker). The word library view shows its page status in
// one, the study view its statistics; owners set the colours once and replace the text whenever
// the numbers change, and every change repaints the label together with the part of the parent
// beneath it.
//
// The window. A label made with a parent is a dialog item: its window exists at once and it is
// attached (it takes its font then). A label made without one has no window until Attach(); before
// that SetLabelText does nothing and nothing is redrawn, while the colour setters still store
// their colours. Without a back colour the label shows the system's button face; a palette or
// style change (a new desktop scheme) takes it again and redraws.
//
// The font is read once, when the label attaches: the window's font (WindowFont: the one an
// owner gave with SetWindowFont, else the dialog font for a dialog item), or the stock
// SYSTEM_FONT when there is none. A later SetWindowFont changes what the window reports; Attach()
// again to draw with it. The label owns its font and its two brushes and deletes each when it is
// replaced and at the end. Text is GBK. User-interface thread only.
#pragma once

#include <string>

#include <QWidget>

#include "platform/desktop/WindowStyles.h"
#include "platform/raster/Gdi.h"
#include "platform/raster/GdiText.h"

namespace vocabrix {

class CTextLabel : public QWidget {
 public:
  // `style` is the label's window style (SS_* bits), as a dialog template would give it.
  explicit CTextLabel(QWidget* parent = nullptr, WindowStyle style = SS_LEFT);
  ~CTextLabel() override;

  // The window now exists: takes the font as described above, replacing an earlier one.
  void Attach();
  bool HasWindow() const { return has_window_; }

  // Each returns the label, so that calls can be chained.
  virtual CTextLabel& SetBackColor(COLORREF colour);
  virtual CTextLabel& SetForeColor(COLORREF colour);
  // Sets the window text (GBK) and redraws; does nothing before the window exists.
  virtual CTextLabel& SetLabelText(const std::string& text);

  // Paints the label and the parent's area beneath it now.
  void RedrawWithParent();

  WindowStyle style() const { return style_; }
  void ModifyStyle(WindowStyle remove, WindowStyle add) { style_ = (style_ & ~remove) | add; }
  const std::string& WindowText() const { return text_; }
  COLORREF ForeColor() const { return fore_colour_; }
  HFONT Font() const { return font_; }
  // The font the window keeps for the next Attach (not owned; its owner deletes it), and the one
  // it reports: that font, else the dialog font for a dialog item, else nullptr.
  void SetWindowFont(HFONT font) { window_font_ = font; }
  HFONT WindowFont() const;

 protected:
  void paintEvent(QPaintEvent* event) override;
  void changeEvent(QEvent* event) override;

 private:
  WindowStyle style_;
  bool has_window_ = false;
  std::string text_;
  COLORREF fore_colour_;
  GdiOwner<HBRUSH> default_brush_;
  GdiOwner<HBRUSH> back_brush_;
  GdiOwner<HFONT> font_;
  HFONT window_font_ = nullptr;  // given with SetWindowFont; its owner deletes it
};

}  // namespace vocabrix
