// libFuzzer target for the raster layer and the drawing component: new bitmaps of random sizes,
// depths and scales, DIB sections, CDibSurface, fills, BitBlt/StretchBlt/PatBlt with random
// rectangles and raster operations, icons, text, background effects, borders, tiles and the image
// effects, all into a few small bitmaps. Built and run by `fuzz/run raster` (clang with libFuzzer,
// AddressSanitizer and UndefinedBehaviorSanitizer).
//
// Positions are small or wild (anything an int holds). Sizes that allocate are wild too, so the
// size checks see huge and negative values, but a size the layer would accept is drawn only
// when it makes a small picture; a larger accepted one is cut down, so that one execution stays
// fast. The target checks what it can tell from outside: that sizes beyond the layer's limit
// are refused and small ones accepted, that points outside a bitmap read as CLR_INVALID, and
// that every object can be deleted once no DC holds it (leaks are reported by the sanitizer).
#include <fuzzer/FuzzedDataProvider.h>

#include <algorithm>
#include <array>
#include <climits>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include <QGuiApplication>
#include <QImage>
#include <QtGlobal>

#include "drawing/BitmapHelpers.h"
#include "drawing/DibSurface.h"
#include "drawing/EffectPainter.h"
#include "platform/raster/Gdi.h"
#include "platform/raster/GdiIcon.h"
#include "platform/raster/GdiText.h"

namespace {

using namespace vocabrix;

void Check(bool condition) {
  if (!condition) std::abort();
}

// The layer refuses pictures beyond this many bytes; the target draws only pictures of up to
// kSmallBytes and kSmallPixels, at most kSmallSide on a side once cut down. Every pixel costs
// the sanitizers' and the coverage's checks, so small pictures keep an execution near a
// millisecond; clipping and size checks see the same edges at 32 pixels as at 4,000.
constexpr std::int64_t kLimitBytes = std::int64_t{1} << 28;
constexpr std::int64_t kSmallBytes = std::int64_t{1} << 14;
constexpr int kSmallSide = 32;
constexpr std::int64_t kSmallPixels = kSmallSide * kSmallSide;
constexpr int kMaxOperations = 32;

constexpr std::array<int, 14> kEdges = {INT_MIN, INT_MIN + 1, -65536,      -32768, -1,
                                        0,       1,           32767,       32768,  65536,
                                        1 << 30, 1073741825,  INT_MAX - 1, INT_MAX};

constexpr std::array<std::uint32_t, 8> kRops = {SRCCOPY,    SRCPAINT,  SRCAND,    SRCINVERT,
                                                NOTSRCCOPY, DSTINVERT, BLACKNESS, WHITENESS};

class Fuzz {
 public:
  Fuzz(const std::uint8_t* data, std::size_t size) : in_(data, size) {
    for (HDC& dc : dcs_) dc = CreateCompatibleDC(nullptr);
    screen_ = GetDC(nullptr);
  }
  ~Fuzz() {
    for (HDC dc : dcs_) DeleteDC(dc);
    ReleaseDC(nullptr, screen_);
    for (HBITMAP b : bitmaps_) Check(DeleteObject(b));
    for (HICON icon : icons_) Check(DestroyIcon(icon));
  }
  Fuzz(const Fuzz&) = delete;
  Fuzz& operator=(const Fuzz&) = delete;

  void Run() {
    for (int n = 0; n < kMaxOperations && in_.remaining_bytes() > 0; ++n) Step();
  }

 private:
  // ---- values ----
  int Wild() {
    switch (in_.ConsumeIntegralInRange(0, 7)) {
      case 0:
        return in_.ConsumeIntegral<int>();
      case 1:
        return in_.PickValueInArray(kEdges);
      default:
        return in_.ConsumeIntegralInRange(-8, kSmallSide + 8);
    }
  }
  COLORREF Colour() { return in_.ConsumeIntegral<std::uint32_t>(); }
  std::uint32_t Rop() {
    return in_.ConsumeBool() ? in_.PickValueInArray(kRops) : in_.ConsumeIntegral<std::uint32_t>();
  }
  RECT Rect() { return RECT{Wild(), Wild(), Wild(), Wild()}; }

  // The bytes of a width x height picture at `bits` per pixel plus `extra`, exactly.
  static __int128 Bytes(std::int64_t width, std::int64_t height, int bits, int extra) {
    const __int128 stride = ((__int128{width} * bits + 31) / 32) * 4;
    return stride * height + extra;
  }
  // A size for a new picture: a wild one that must be refused (beyond the limit), a small one,
  // or, when the wild one would be accepted but is large, that cut down to a small one. A
  // negative height counts by its magnitude (DIB sections take it for top-down rows).
  struct Size {
    int width, height;
    bool over;  // must be refused
  };
  Size PictureSize(int bits, int extra = 0) {
    int w = Wild(), h = Wild();
    const std::int64_t rows = h < 0 ? -std::int64_t{h} : h;
    if (w <= 0 || rows == 0) return {w, h, false};
    const __int128 bytes = Bytes(w, rows, bits, extra);
    if (bytes > kLimitBytes) return {w, h, true};
    if (bytes > kSmallBytes || std::int64_t{w} * rows > kSmallPixels) {
      w = 1 + w % kSmallSide;
      h = static_cast<int>(h < 0 ? -(1 + rows % kSmallSide) : 1 + rows % kSmallSide);
    }
    return {w, h, false};
  }

  HDC AnyDC() { return in_.ConsumeIntegralInRange(0, 7) == 0 ? screen_ : MemoryDC(); }
  HDC MemoryDC() { return dcs_[in_.ConsumeIntegralInRange<std::size_t>(0, dcs_.size() - 1)]; }
  HBITMAP AnyBitmap() {
    if (bitmaps_.empty() || in_.ConsumeIntegralInRange(0, 15) == 0) return nullptr;
    return bitmaps_[in_.ConsumeIntegralInRange<std::size_t>(0, bitmaps_.size() - 1)];
  }
  HICON AnyIcon() {
    if (icons_.empty() || in_.ConsumeIntegralInRange(0, 15) == 0) return nullptr;
    return icons_[in_.ConsumeIntegralInRange<std::size_t>(0, icons_.size() - 1)];
  }

  bool Selected(HBITMAP bitmap) const {
    for (HDC dc : dcs_) {
      if (GetCurrentBitmap(dc) == bitmap) return true;
    }
    return false;
  }

  void Keep(HBITMAP bitmap) {
    if (bitmap == nullptr) return;
    if (bitmaps_.size() == 6) {
      // The oldest goes; it can be deleted exactly when no DC holds it.
      HBITMAP old = bitmaps_.front();
      const bool selected = Selected(old);
      Check(DeleteObject(old) == !selected);
      if (selected) {
        for (HDC dc : dcs_) {
          if (GetCurrentBitmap(dc) == old) SelectObject(dc, GetCurrentBitmap(screen_));
        }
        Check(DeleteObject(old));
      }
      bitmaps_.erase(bitmaps_.begin());
    }
    bitmaps_.push_back(bitmap);
  }

  ImageEffectOptions Options() {
    ImageEffectOptions o;
    o.use_key = in_.ConsumeBool();
    o.key = Colour();
    o.flags = in_.ConsumeIntegral<int>();
    o.effect_colour = Colour();
    o.shadow = in_.ConsumeBool();
    o.dx = Wild();
    o.dy = Wild();
    o.blur_width = Wild();
    o.blur_height = Wild();
    return o;
  }

  // ---- operations ----
  void NewBitmap() {
    switch (in_.ConsumeIntegralInRange(0, 4)) {
      case 0: {
        HDC like = in_.ConsumeBool() ? nullptr : AnyDC();
        const bool mono = like != nullptr && like != screen_ && GetDeviceCaps(like, BITSPIXEL) == 1;
        const Size s = PictureSize(mono ? 1 : 32);
        HBITMAP b = CreateCompatibleBitmap(like, s.width, s.height);
        Expect(b, s, true);
        Keep(b);
        break;
      }
      case 1: {
        const unsigned bits = in_.ConsumeBool() ? in_.PickValueInArray({1u, 8u, 24u, 32u})
                                                : in_.ConsumeIntegralInRange(0u, 40u);
        const Size s = PictureSize(static_cast<int>(bits));
        std::vector<std::uint8_t> pixels;
        const bool with_pixels = !s.over && s.width > 0 && s.height > 0 && in_.ConsumeBool();
        if (with_pixels) {
          pixels = in_.ConsumeBytes<std::uint8_t>(
              static_cast<std::size_t>(Bytes(s.width, s.height, static_cast<int>(bits), 0)));
          pixels.resize(
              static_cast<std::size_t>(Bytes(s.width, s.height, static_cast<int>(bits), 0)));
        }
        HBITMAP b = CreateBitmap(s.width, s.height, 1, bits, with_pixels ? pixels.data() : nullptr);
        Expect(b, s, bits == 1 || bits == 8 || bits == 24 || bits == 32);
        Keep(b);
        break;
      }
      case 2: {
        struct {
          BITMAPINFOHEADER header;
          RGBQUAD colours[256];
        } info{};
        const int bits = in_.ConsumeBool() ? in_.PickValueInArray({1, 8, 24, 32})
                                           : in_.ConsumeIntegralInRange(0, 40);
        const Size s = PictureSize(bits);
        info.header.biWidth = s.width;
        info.header.biHeight = in_.ConsumeBool() || s.height == INT_MIN ? s.height : -s.height;
        info.header.biBitCount = static_cast<std::uint16_t>(bits);
        info.header.biClrUsed = in_.ConsumeIntegral<std::uint32_t>();
        for (RGBQUAD& q : info.colours) q.rgbGreen = in_.ConsumeIntegral<std::uint8_t>();
        void* memory = nullptr;
        HBITMAP b = CreateDIBSection(nullptr, reinterpret_cast<const BITMAPINFO*>(&info),
                                     DIB_RGB_COLORS, &memory, nullptr, 0);
        Check((b == nullptr) == (memory == nullptr));
        Expect(b, s, bits == 1 || bits == 8 || bits == 24 || bits == 32, true);
        Keep(b);
        break;
      }
      case 3:
        Keep(CopyBitmap(AnyBitmap()));
        break;
      default: {
        QImage image(in_.ConsumeIntegralInRange(0, 40), in_.ConsumeIntegralInRange(0, 40),
                     in_.ConsumeBool() ? QImage::Format_ARGB32 : QImage::Format_RGB32);
        for (int y = 0; y < image.height(); ++y) {
          for (int x = 0; x < image.width(); ++x) {
            image.setPixel(x, y, in_.ConsumeIntegral<std::uint32_t>());
          }
        }
        Keep(CreateBitmapFromImage(image));
        break;
      }
    }
  }

  // A new picture must be refused beyond the limit and made when small and of a known depth
  // (`rows_either_way`: a negative height counts as top-down rows, as for DIB sections).
  static void Expect(HBITMAP made, const Size& s, bool known_depth, bool rows_either_way = false) {
    const std::int64_t rows = rows_either_way && s.height < 0 ? -std::int64_t{s.height} : s.height;
    if (s.over) Check(made == nullptr);
    if (!s.over && s.width > 0 && rows > 0 && known_depth) Check(made != nullptr);
    if (made != nullptr) {
      BITMAP bm;
      Check(GetObject(made, sizeof bm, &bm) == static_cast<int>(sizeof bm));
      Check(bm.bmWidth == s.width && bm.bmHeight == rows);
      // The size is logical; the rows hold the pixels of the bitmap's scale (a compatible
      // bitmap takes that of its DC).
      Check(bm.bmWidthBytes ==
            DibStride(std::int64_t{s.width} * GetBitmapScale(made), bm.bmBitsPixel));
    }
  }

  void NewIcon() {
    if (icons_.size() == 3) {
      Check(DestroyIcon(icons_.front()));
      icons_.erase(icons_.begin());
    }
    ICONINFO info{true, Wild(), Wild(), AnyBitmap(), AnyBitmap()};
    if (HICON icon = CreateIconIndirect(&info)) icons_.push_back(icon);
  }

  void Select() {
    HDC dc = MemoryDC();
    HBITMAP b = AnyBitmap();
    if (b == nullptr) return;
    const bool elsewhere = Selected(b) && GetCurrentBitmap(dc) != b;
    HBITMAP previous = SelectObject(dc, b);
    Check((previous == nullptr) == elsewhere);
  }

  // A bitmap takes another scale where its sizes allow: every call then reads its coordinates
  // as logical pixels of that many pixels each. Kept to small scales, so that a picture stays
  // small in pixels.
  void Rescale() {
    HBITMAP b = AnyBitmap();
    const int before = GetBitmapScale(b);
    const int scale = in_.ConsumeIntegralInRange(-1, 4);
    const bool done = SetBitmapScale(b, scale);
    if (b == nullptr || scale < 1) Check(!done);
    Check(GetBitmapScale(b) == (done ? scale : before));
  }

  void Pixels() {
    HDC dc = AnyDC();
    const int x = Wild(), y = Wild();
    const bool inside = dc != screen_ && x >= 0 && y >= 0 && x < GetDeviceCaps(dc, HORZRES) &&
                        y < GetDeviceCaps(dc, VERTRES);
    if (in_.ConsumeBool()) {
      Check((SetPixel(dc, x, y, Colour()) == CLR_INVALID) == !inside);
    } else {
      Check((GetPixel(dc, x, y) == CLR_INVALID) == !inside);
    }
  }

  void Fill() {
    HDC dc = AnyDC();
    const RECT r = Rect();
    HBRUSH brush = CreateSolidBrush(Colour());
    switch (in_.ConsumeIntegralInRange(0, 3)) {
      case 0:
        FillRect(dc, &r, brush);
        break;
      case 1:
        FrameRect(dc, &r, brush);
        break;
      case 2:
        PatBlt(dc, r.left, r.top, r.right, r.bottom, Rop());
        break;
      default: {
        HPEN pen = CreatePen(in_.ConsumeIntegralInRange(-1, 6), in_.ConsumeIntegralInRange(-1, 40),
                             Colour());
        HPEN old_pen = SelectObject(dc, pen);
        HBRUSH old_brush = SelectObject(dc, brush);
        SetBkMode(dc, in_.ConsumeIntegralInRange(0, 3));
        Rectangle(dc, r.left, r.top, r.right, r.bottom);
        SelectObject(dc, old_brush);
        SelectObject(dc, old_pen);
        Check(DeleteObject(pen));
      }
    }
    Check(DeleteObject(brush));
  }

  void Blits() {
    HDC dest = AnyDC();
    HDC source = in_.ConsumeIntegralInRange(0, 7) == 0 ? nullptr : AnyDC();
    SetTextColor(dest, Colour());
    SetBkColor(dest, Colour());
    if (source != nullptr) SetBkColor(source, Colour());
    const int x = Wild(), y = Wild(), w = Wild(), h = Wild(), sx = Wild(), sy = Wild();
    if (in_.ConsumeBool()) {
      BitBlt(dest, x, y, w, h, source, sx, sy, Rop());
    } else {
      StretchBlt(dest, x, y, w, h, source, sx, sy, Wild(), Wild(), Rop());
    }
  }

  void Lines() {
    HDC dc = AnyDC();
    HPEN pen = CreatePen(in_.ConsumeIntegralInRange(-1, 6), Wild(), Colour());
    HPEN previous = SelectObject(dc, pen);
    SetBkMode(dc, in_.ConsumeIntegralInRange(1, 2));
    SetBkColor(dc, Colour());
    POINT at{Wild(), Wild()};
    MoveToEx(dc, at.x, at.y, nullptr);
    for (int i = in_.ConsumeIntegralInRange(1, 4); i > 0; --i) {
      // Along a row or a column a line may be of any length; a slanting one visits each of its
      // points, so it is kept short.
      POINT to;
      if (in_.ConsumeBool()) {
        to = in_.ConsumeBool() ? POINT{Wild(), at.y} : POINT{at.x, Wild()};
      } else {
        at = {in_.ConsumeIntegralInRange(-100, 200), in_.ConsumeIntegralInRange(-100, 200)};
        MoveToEx(dc, at.x, at.y, nullptr);
        to = {in_.ConsumeIntegralInRange(-100, 200), in_.ConsumeIntegralInRange(-100, 200)};
      }
      LineTo(dc, to.x, to.y);
      at = to;
    }
    SelectObject(dc, previous);
    Check(DeleteObject(pen));
  }

  void Surface() {
    switch (in_.ConsumeIntegralInRange(0, 6)) {
      case 0: {
        const int bits = in_.ConsumeIntegralInRange(-1, 33);
        const int palette = bits == 1 ? 2 : bits == 4 ? 16 : bits == 8 ? 256 : 0;
        const Size s = bits >= 1 && bits <= 32 ? PictureSize(bits, 40 + 4 * palette)
                                               : Size{Wild(), Wild(), false};
        std::uint8_t* block = surface_.Create(s.width, s.height, bits);
        if (s.over) Check(block == nullptr);
        if (!s.over && s.width >= 0 && s.height >= 0 && bits >= 1 && bits <= 32) {
          Check(block != nullptr);
        }
        break;
      }
      case 1:
        surface_.SetPixelIndex(Wild(), Wild(), in_.ConsumeIntegral<int>());
        break;
      case 2:
        surface_.SetPaletteEntry(Wild(), in_.ConsumeIntegral<std::uint8_t>(),
                                 in_.ConsumeIntegral<std::uint8_t>(),
                                 in_.ConsumeIntegral<std::uint8_t>());
        (void)surface_.PaletteEntry(Wild());
        break;
      case 3:
        surface_.TintPalette(Colour(), Wild());
        break;
      case 4:
        surface_.FillBytes(in_.ConsumeIntegral<int>());
        break;
      case 5:
        surface_.Draw(AnyDC(), Wild(), Wild());
        break;
      default:
        surface_.Release();
        break;
    }
  }

  void Background() {
    HDC dc = AnyDC();
    // Numbers outside the named effects too: the painter fills them solid.
    const auto effect = static_cast<BackgroundEffect>(in_.ConsumeIntegralInRange(-2, 17));
    RECT r = Rect();
    if (effect >= BackgroundEffect::Noise && effect <= BackgroundEffect::Metal) {
      // A texture is as large as its area: a drawable one is kept small.
      const std::int64_t w = std::int64_t{r.right} - r.left, h = std::int64_t{r.bottom} - r.top;
      if (w > 0 && h > 0 && w <= 32767 && h <= 32767 && w * h > kSmallPixels) {
        r.right = r.left + static_cast<int>(std::min<std::int64_t>(w, kSmallSide));
        r.bottom = r.top + static_cast<int>(std::min<std::int64_t>(h, kSmallSide));
      }
    }
    if (in_.ConsumeBool()) {
      // Designated initialisers take the input in their order.
      painter_.FillBackground(dc, r,
                              {.effect = effect,
                               .start = Colour(),
                               .middle = Colour(),
                               .end = Colour(),
                               .grain = Wild(),
                               .tint = Wild()});
    } else {
      painter_.FillGradient(dc, r, Colour(), Colour(), in_.ConsumeBool());
    }
  }

  void Borders() {
    HDC dc = AnyDC();
    const auto style = static_cast<BorderStyle>(in_.ConsumeIntegralInRange(-1, 7));
    const int width = Wild();
    if (in_.ConsumeBool()) {
      painter_.DrawBorder(dc, Rect(), Colour(), Colour(), style, width);
      return;
    }
    // A slanting line visits each of its points with its pen: kept short and thin.
    int x1 = Wild(), y1 = Wild(), x2 = Wild(), y2 = Wild();
    if (x1 != x2 && y1 != y2) {
      x1 %= 200, y1 %= 200, x2 %= 200, y2 %= 200;
      painter_.DrawStyledLine(dc, x1, y1, x2, y2, Colour(), style, width % 8);
    } else {
      painter_.DrawStyledLine(dc, x1, y1, x2, y2, Colour(), style, width);
    }
  }

  void Tiles() {
    // Tiles are drawn as far as the destination reaches: never onto the 1920 x 1080 screen.
    HDC dc = MemoryDC();
    if (in_.ConsumeBool()) {
      painter_.TileBitmap(dc, Wild(), Wild(), Wild(), Wild(), AnyDC(), Wild(), Wild(), Wild(),
                          Wild());
      return;
    }
    HBITMAP copy = CopyBitmap(AnyBitmap());
    CBitmap bitmap(copy);
    if (in_.ConsumeBool()) {
      TileBitmapRect(bitmap, dc, Wild(), Wild(), Wild(), Wild());
    } else {
      BlitBitmapAt(bitmap, dc, Wild(), Wild());
    }
  }

  void Icons() {
    HDC dc = AnyDC();
    HICON icon = AnyIcon();
    const int x = Wild(), y = Wild();
    switch (in_.ConsumeIntegralInRange(0, 2)) {
      case 0:
        DrawIconEx(dc, x, y, icon, Wild(), Wild(), 0, nullptr, in_.ConsumeIntegralInRange(0u, 3u));
        break;
      case 1:
        DrawState(dc, nullptr, nullptr, icon, 0, x, y, Wild(), Wild(),
                  DST_ICON | (in_.ConsumeBool() ? DSS_DISABLED : DSS_NORMAL));
        break;
      default: {
        const Size s = PictureSize(32);
        HICON stretched = CEffectPainter::StretchIcon(icon, s.width, s.height);
        if (s.over) Check(stretched == nullptr);
        (void)CEffectPainter::GetIconSize(stretched);
        DestroyIcon(stretched);
      }
    }
  }

  void ImageEffects() {
    HDC dc = AnyDC();
    const int x = Wild(), y = Wild();
    switch (in_.ConsumeIntegralInRange(0, 5)) {
      case 0: {
        const Size s = PictureSize(32);
        painter_.DrawBitmapEffect(dc, x, y, s.width, s.height, AnyBitmap(), Options());
        break;
      }
      case 1: {
        const Size s = PictureSize(32);
        painter_.DrawIconEffect(dc, x, y, s.width, s.height, AnyIcon(), Options());
        break;
      }
      case 2: {
        const Size s = PictureSize(32);
        const Size cell = PictureSize(32);
        painter_.DrawStripCell(dc, x, y, s.width, s.height, AnyBitmap(), Wild(),
                               {cell.width, cell.height}, Options());
        break;
      }
      case 3: {
        const Size s = PictureSize(32);
        HBITMAP copy = painter_.MakeEffectCopy(AnyBitmap(), s.width, s.height, Options());
        if (s.over) Check(copy == nullptr);
        if (copy != nullptr) Check(DeleteObject(copy));
        break;
      }
      case 4: {
        const Size s = PictureSize(32);
        painter_.BlendWithAlpha(dc, x, y, s.width, s.height, AnyDC(), Wild(), Wild());
        break;
      }
      default: {
        const Size s = PictureSize(32);
        painter_.DrawShadow(dc, x, y, s.width, s.height, AnyBitmap(), in_.ConsumeBool(), Wild(),
                            Wild());
        break;
      }
    }
  }

  // Text through a font of any height (made at most kMaxFontHeight high) at any position and in
  // any rectangle. Texts are short, so that a line break per character stays cheap.
  void Text() {
    HDC dc = AnyDC();
    LOGFONT lf;
    lf.lfHeight = in_.ConsumeBool() ? in_.ConsumeIntegralInRange(-40, 60) : Wild();
    lf.lfWeight = in_.ConsumeIntegralInRange(-1, 1001);
    lf.lfItalic = in_.ConsumeBool();
    lf.lfUnderline = in_.ConsumeBool();
    static constexpr std::array<const char*, 4> kFaces = {"Verdana", "Courier", "System", ""};
    std::strcpy(lf.lfFaceName, in_.PickValueInArray(kFaces));
    HFONT font = CreateFontIndirect(&lf);
    HFONT previous = SelectObject(dc, font);
    SetBkMode(dc, in_.ConsumeIntegralInRange(1, 2));
    SetTextColor(dc, Colour());
    const std::string text = in_.ConsumeRandomLengthString(16);
    const int length = in_.ConsumeBool() ? -1 : static_cast<int>(text.size());
    switch (in_.ConsumeIntegralInRange(0, 3)) {
      case 0:
        TextOut(dc, Wild(), Wild(), text.c_str(), length);
        break;
      case 1: {
        SIZE size;
        Check(GetTextExtentPoint32(dc, text.c_str(), length, &size));
        Check(size.cx >= 0 && size.cy >= 0);
        break;
      }
      case 2:
        SetTextJustification(dc, Wild(), Wild());
        TextOut(dc, Wild(), Wild(), text.c_str(), length);
        SetTextJustification(dc, 0, 0);
        break;
      default: {
        RECT r = Rect();
        DrawText(dc, text.c_str(), length, &r, in_.ConsumeIntegral<unsigned>() & 0xFFF);
        break;
      }
    }
    SelectObject(dc, previous);
    Check(DeleteObject(font));
  }

  void Step() {
    switch (in_.ConsumeIntegralInRange(0, 14)) {
      case 0:
      case 1:
        NewBitmap();
        break;
      case 2:
        Select();
        break;
      case 3:
        NewIcon();
        break;
      case 4:
        Pixels();
        break;
      case 5:
        Fill();
        break;
      case 6:
        Blits();
        break;
      case 7:
        Lines();
        break;
      case 8:
        Surface();
        break;
      case 9:
        Background();
        break;
      case 10:
        Borders();
        break;
      case 11:
        Tiles();
        Icons();
        break;
      case 12:
        Text();
        break;
      case 13:
        Rescale();
        break;
      default:
        ImageEffects();
        break;
    }
  }

  FuzzedDataProvider in_;
  std::array<HDC, 3> dcs_{};
  HDC screen_ = nullptr;
  std::vector<HBITMAP> bitmaps_;
  std::vector<HICON> icons_;
  CDibSurface surface_;
  CEffectPainter painter_;
};

}  // namespace

// Fonts need a Qt application; the offscreen platform needs no display.
extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  static QGuiApplication* app = new QGuiApplication(*argc, *argv);
  (void)app;
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  Fuzz fuzz(data, size);
  fuzz.Run();
  return 0;
}
