// A renderer and a white 32-bit canvas to measure and draw markup on, for the layout, table and
// link tests. The body font is a monospaced 16-pixel face, so that widths are easy to reason
// about; expected widths are measured in the same font with Width().
#pragma once

#include <gtest/gtest.h>

#include <QImage>
#include <string>
#include <string_view>
#include <vector>

#include "ExactBuffer.h"
#include "markup/MarkupRenderer.h"
#include "platform/raster/Gdi.h"

namespace vocabrix::test {

class MarkupCanvas : public ::testing::Test {
 protected:
  static constexpr int kCanvasWidth = 600;
  static constexpr int kCanvasHeight = 400;

  MarkupCanvas() : buffer_(kCanvasWidth, kCanvasHeight) {
    renderer_.SetStyleRule("body", "font-family:Courier; font-size:16px; color:black");
    Clear();
  }

  SIZE Measure(std::string_view markup) {
    return renderer_.Measure(buffer_.dc(), ExactBuffer(markup));
  }
  void Draw(const RECT& rect) { renderer_.Draw(buffer_.dc(), rect); }
  // Measures, then draws at (0, 0) in the measured size or the given width.
  SIZE MeasureAndDraw(std::string_view markup, int width = 0) {
    const SIZE size = Measure(markup);
    Draw(RECT{0, 0, width != 0 ? width : size.cx, size.cy});
    return size;
  }

  // The width of a text in the body font.
  int Width(std::string_view text) {
    MarkupRenderer::DeviceScope scope(renderer_, buffer_.dc());
    SIZE size;
    GetTextExtentPoint32(buffer_.dc(), text.data(), static_cast<int>(text.size()), &size);
    return size.cx;
  }
  int LineHeight() {
    MarkupRenderer::DeviceScope scope(renderer_, buffer_.dc());
    return renderer_.text_metrics().tmHeight;
  }

  // The hot areas of link `number`, in drawing order.
  std::vector<RECT> Areas(int number) const {
    std::vector<RECT> areas;
    for (const HotArea& area : renderer_.hot_areas()) {
      if (area.link_number == number) areas.push_back(area.rect);
    }
    return areas;
  }

  COLORREF Pixel(int x, int y) const { return GetPixel(buffer_.dc(), x, y); }
  // Whether any pixel of the rectangle differs from white.
  bool Inked(const RECT& rect) const {
    for (int y = rect.top; y < rect.bottom; ++y) {
      for (int x = rect.left; x < rect.right; ++x) {
        if (Pixel(x, y) != RGB(255, 255, 255)) return true;
      }
    }
    return false;
  }
  void Clear() { PatBlt(buffer_.dc(), 0, 0, kCanvasWidth, kCanvasHeight, WHITENESS); }
  QImage Image() const { return buffer_.Image(); }

  MarkupRenderer renderer_;
  BackBuffer buffer_;
};

}  // namespace vocabrix::test
