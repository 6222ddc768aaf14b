/*
 * Paints a static text label. The setters store a colour or the text and call RedrawWithParent,
 * which repaints at once. paintEvent draws into a new back buffer each time, filling it with the
 * back brush or the button-face brush, then draws the text in the format the style bits ask for,
 * with the font Attach took.
 */
#include "controls/TextLabel.h"

#include <QEvent>
#include <QPainter>

#include "controls/DialogFont.h"
#include "platform/raster/SysColors.h"

namespace vocabrix {
namespace {

// The DrawText format the label's style asks for.
unsigned TextFormat(WindowStyle style, const std::string& text) {
  if (style & SS_CENTERIMAGE) {
    // With SS_CENTERIMAGE, a text holding a line break is centred only horizontally, and a
    // one-line text is centred both ways. Tabs are not expanded in this branch.
    return text.find("\r\n") != std::string::npos ? DT_CENTER
                                                  : DT_CENTER | DT_VCENTER | DT_SINGLELINE;
  }
  // Any other type, SS_LEFT among them, keeps plain word wrapping.
  unsigned format = DT_WORDBREAK;
  switch (style & SS_TYPEMASK) {
    case SS_CENTER:
      format = DT_CENTER | DT_WORDBREAK;
      break;
    case SS_RIGHT:
      format = DT_RIGHT | DT_WORDBREAK;
      break;
    case SS_LEFTNOWORDWRAP:
      format = 0;
      break;
  }
  if (text.find('\t') != std::string::npos) format |= DT_EXPANDTABS;
  return format;
}

}  // namespace

CTextLabel::CTextLabel(QWidget* parent, WindowStyle style)
    : QWidget(parent),
      style_(style),
      fore_colour_(GetSysColor(COLOR_WINDOWTEXT)),
      default_brush_(CreateSolidBrush(GetSysColor(COLOR_BTNFACE))) {
  // A label made without a parent needs Attach before SetLabelText has any effect.
  if (parent != nullptr) Attach();
}

CTextLabel::~CTextLabel() = default;

void CTextLabel::Attach() {
  has_window_ = true;
  HFONT window_font = WindowFont();
  if (window_font == nullptr) window_font = GetStockObject(SYSTEM_FONT);
  LOGFONT description;
  // If the font's description cannot be read, the font taken before stays in use.
  if (GetObject(window_font, sizeof description, &description) != 0) {
    font_.Reset(CreateFontIndirect(&description));
  }
}

CTextLabel& CTextLabel::SetBackColor(COLORREF colour) {
  back_brush_.Reset(CreateSolidBrush(colour));
  RedrawWithParent();
  return *this;
}

CTextLabel& CTextLabel::SetForeColor(COLORREF colour) {
  fore_colour_ = colour;
  RedrawWithParent();
  return *this;
}

CTextLabel& CTextLabel::SetLabelText(const std::string& text) {
  // Text given before the window exists is dropped, not kept for later.
  if (!has_window_) return *this;
  text_ = text;
  RedrawWithParent();
  return *this;
}

void CTextLabel::RedrawWithParent() {
  if (!has_window_) return;
  // Repainting the parent's area under the label paints the label as well, on top of it and in
  // the same pass, so the label is drawn once per change.
  if (QWidget* parent = parentWidget(); parent != nullptr && !isWindow()) {
    // repaint draws now rather than queueing, so the label shows the change before the setter
    // returns.
    parent->repaint(geometry());
  } else {
    repaint();
  }
}

HFONT CTextLabel::WindowFont() const {
  if (window_font_ != nullptr) return window_font_;
  return parentWidget() != nullptr ? DialogFont() : nullptr;
}

void CTextLabel::changeEvent(QEvent* event) {
  QWidget::changeEvent(event);
  if (event->type() == QEvent::PaletteChange || event->type() == QEvent::StyleChange) {
    default_brush_.Reset(CreateSolidBrush(GetSysColor(COLOR_BTNFACE)));
    RedrawWithParent();
  }
}

void CTextLabel::paintEvent(QPaintEvent*) {
  BackBuffer buffer(width(), height(), devicePixelRatioF());
  const HDC dc = buffer.dc();
  RECT client{0, 0, width(), height()};
  {
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, fore_colour_);
    Selection<HFONT> font(dc, font_);
    // The back brush exists only after SetBackColor; until then the button face, refreshed on
    // scheme changes, is used.
    FillRect(dc, &client, back_brush_ ? back_brush_.handle() : default_brush_.handle());
    DrawText(dc, text_.data(), static_cast<int>(text_.size()), &client, TextFormat(style_, text_));
  }
  QPainter painter(this);
  buffer.PaintTo(painter);
}

}  // namespace vocabrix
