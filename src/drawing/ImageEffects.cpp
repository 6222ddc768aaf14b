// The image operations of CEffectPainter: effect copies, keyed, shadowed and alpha-blended
// bitmaps, icons and strip cells.
#include <algorithm>
#include <cstdint>
#include <vector>

#include "drawing/EffectPainter.h"

namespace vocabrix {
namespace {

constexpr COLORREF kWhite = RGB(255, 255, 255);
constexpr COLORREF kBlack = RGB(0, 0, 0);

// A top-down 32-bit DIB section of width x height logical pixels at `scale` (pixels
// 0xAARRGGBB, row y at bits + y * width x scale), and the number of its pixels. The effects work
// on every pixel, so that a scaled picture or background keeps its detail.
struct Section {
  Section(int width, int height, int scale) {
    if (!BitmapFits(width, height, 32, scale)) return;
    BITMAPINFO info{};
    info.bmiHeader.biWidth = width * scale;
    info.bmiHeader.biHeight = -(height * scale);
    info.bmiHeader.biBitCount = 32;
    void* memory = nullptr;
    bitmap.Reset(CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &memory, nullptr, 0));
    if (!bitmap || !SetBitmapScale(bitmap, scale)) {
      bitmap.Reset();
      return;
    }
    bits = static_cast<std::uint32_t*>(memory);
    count = static_cast<std::size_t>(width) * static_cast<std::size_t>(height) *
            static_cast<std::size_t>(scale) * static_cast<std::size_t>(scale);
  }
  explicit operator bool() const { return static_cast<bool>(bitmap); }

  GdiOwner<HBITMAP> bitmap;
  std::uint32_t* bits = nullptr;
  std::size_t count = 0;
};

// The options of a mask copy: key pixels white, all others black.
ImageEffectOptions MaskOptions(const ImageEffectOptions& options) {
  return {.use_key = options.use_key,
          .key = options.key,
          .flags = ImgColorize | ImgInvert,
          .effect_colour = kWhite};
}

std::uint32_t Scale(std::uint32_t rgb, double factor) {
  std::uint32_t out = 0;
  for (int shift = 0; shift < 24; shift += 8) {
    const auto c = static_cast<int>(((rgb >> shift) & 0xFF) * factor);
    out |= static_cast<std::uint32_t>(std::min(c, 255)) << shift;
  }
  return out;
}

}  // namespace

HBITMAP CEffectPainter::MakeEffectCopy(HBITMAP bitmap, int width, int height,
                                       const ImageEffectOptions& options) {
  if (bitmap == nullptr || width <= 0 || height <= 0) return nullptr;
  Section section(width, height, GetBitmapScale(bitmap));
  if (!section) return nullptr;
  {
    SelectedDC source(nullptr, bitmap);
    SelectedDC dest(nullptr, section.bitmap);
    BitBlt(dest, 0, 0, width, height, source, 0, 0, SRCCOPY);
  }

  const std::uint32_t key_pixel = ColorToPixel(options.key);
  const std::uint32_t colorize = ColorToPixel(options.effect_colour);
  const int flags = options.flags;
  std::uint32_t* const bits = section.bits;
  for (std::size_t i = 0; i < section.count; ++i) {
    const std::uint32_t p = bits[i];
    const std::uint32_t alpha = p & 0xFF000000u;
    if (alpha != 0) alpha_seen_ = true;
    std::uint32_t colour = 0;
    if (!(options.use_key && p == key_pixel)) {
      colour = p & 0xFFFFFF;
      if (flags & ImgGray) {
        const double v = 0.587 * ((colour >> 8) & 0xFF) + 0.299 * ((colour >> 16) & 0xFF) +
                         0.114 * (colour & 0xFF);
        const std::uint32_t g = static_cast<std::uint32_t>(v) & 0xFF;
        colour = g * 0x010101u;
      }
      if (flags & ImgDarken) colour = Scale(colour, 0.75);
      if (flags & ImgLighten) colour = Scale(colour, 1.25);
      if (flags & ImgColorize) colour = colorize;
    }
    if (flags & ImgInvert) colour ^= 0xFFFFFF;
    bits[i] = alpha | colour;
  }
  return section.bitmap.Release();
}

void CEffectPainter::DrawBitmapEffect(HDC dc, int x, int y, int width, int height, HBITMAP bitmap,
                                      const ImageEffectOptions& options) {
  alpha_seen_ = false;
  // The effect copies are 32-bit: a picture too large for them draws nothing, so it is not
  // stretched into a work bitmap first (which on a monochrome DC could be far larger).
  if (bitmap == nullptr || !BitmapFits(width, height, 32, std::max(GetDeviceScale(dc), 1))) return;
  const SIZE size = GetBitmapSize(bitmap);
  GdiOwner<HBITMAP> work(CreateCompatibleBitmap(dc, width, height));
  if (!work) return;
  {
    SelectedDC source(dc, bitmap);
    SelectedDC target(dc, work);
    if (size.cx == width && size.cy == height) {
      BitBlt(target, 0, 0, width, height, source, 0, 0, SRCCOPY);
    } else {
      StretchBlt(target, 0, 0, width, height, source, 0, 0, size.cx, size.cy, SRCCOPY);
    }
  }
  DrawWorkBitmap(dc, x, y, width, height, work, options);
}

void CEffectPainter::DrawWorkBitmap(HDC dc, int x, int y, int width, int height, HBITMAP work,
                                    const ImageEffectOptions& options) {
  // Key pixels end white in the mask and all others black.
  GdiOwner<HBITMAP> mask(MakeEffectCopy(work, width, height, MaskOptions(options)));
  GdiOwner<HBITMAP> image(MakeEffectCopy(work, width, height, options));
  CastShadow(dc, x, y, width, height, work, options);
  if (!mask || !image) return;
  SelectedDC image_dc(dc, image);
  if (alpha_seen_) {
    BlendWithAlpha(dc, x, y, width, height, image_dc, 0, 0);
  } else {
    SelectedDC mask_dc(dc, mask);
    BitBlt(dc, x, y, width, height, mask_dc, 0, 0, SRCAND);
    BitBlt(dc, x, y, width, height, image_dc, 0, 0, SRCPAINT);
  }
}

void CEffectPainter::CastShadow(HDC dc, int& x, int& y, int width, int height, HBITMAP source,
                                const ImageEffectOptions& options) {
  if (!options.shadow) return;
  if (options.flags & (ImgShadow | ImgSoftShadow)) {
    // The inverted effect colour, inverted again: the effect colour where opaque, white where not.
    ImageEffectOptions cast_options = MaskOptions(options);
    cast_options.effect_colour = options.effect_colour ^ 0xFFFFFF;
    GdiOwner<HBITMAP> cast(MakeEffectCopy(source, width, height, cast_options));
    DrawShadow(dc, ClampedAdd(x, options.dx), ClampedAdd(y, options.dy), width, height, cast,
               (options.flags & ImgSoftShadow) != 0, options.blur_width, options.blur_height);
  } else {
    x = ClampedAdd(x, options.dx);
    y = ClampedAdd(y, options.dy);
  }
}

void CEffectPainter::DrawIconEffect(HDC dc, int x, int y, int width, int height, HICON icon,
                                    const ImageEffectOptions& options) {
  alpha_seen_ = false;
  // As for bitmaps.
  if (icon == nullptr || !BitmapFits(width, height, 32, std::max(GetDeviceScale(dc), 1))) return;
  const SIZE size = GetIconSize(icon);
  GdiOwner<HICON> copy(size.cx == width && size.cy == height ? CopyIcon(icon)
                                                             : StretchIcon(icon, width, height));
  const IconInfo info(copy);
  if (!info.ok()) return;
  // The mask is keyed on its white (transparent) part, the colour bitmap on its black one.
  ImageEffectOptions on_mask = options, on_colour = options;
  on_mask.use_key = on_colour.use_key = true;
  on_mask.key = kWhite;
  on_colour.key = kBlack;
  GdiOwner<HBITMAP> image((options.flags & ImgColorize)
                              ? MakeEffectCopy(info.mask, width, height, on_mask)
                              : MakeEffectCopy(info.colour, width, height, on_colour));
  CastShadow(dc, x, y, width, height, info.mask, on_mask);
  if (!image) return;
  SelectedDC image_dc(dc, image);
  if (alpha_seen_) {
    BlendWithAlpha(dc, x, y, width, height, image_dc, 0, 0);
    return;
  }
  // The monochrome mask turns into the DC's text colour (0 bits) and background colour (1 bits):
  // black and white keep the background where the icon is transparent.
  const COLORREF text = SetTextColor(dc, kBlack);
  const COLORREF back = SetBkColor(dc, kWhite);
  {
    SelectedDC mask_dc(dc, info.mask);
    BitBlt(dc, x, y, width, height, mask_dc, 0, 0, SRCAND);
    BitBlt(dc, x, y, width, height, image_dc, 0, 0, SRCPAINT);
  }
  SetTextColor(dc, text);
  SetBkColor(dc, back);
}

void CEffectPainter::DrawStripCell(HDC dc, int x, int y, int width, int height, HBITMAP strip,
                                   int index, SIZE cell_size, const ImageEffectOptions& options) {
  const int cell_width = cell_size.cx, cell_height = cell_size.cy;
  if (strip == nullptr || cell_width <= 0 || cell_height <= 0) return;
  const SIZE size = GetBitmapSize(strip);
  const int columns = size.cx / cell_width, rows = size.cy / cell_height;
  if (columns == 0 || rows == 0 || index < 0 || index >= columns * rows) return;
  GdiOwner<HBITMAP> cell(CreateCompatibleBitmap(dc, cell_width, cell_height));
  if (!cell) return;
  {
    SelectedDC source(dc, strip);
    SelectedDC target(dc, cell);
    BitBlt(target, 0, 0, cell_width, cell_height, source, cell_width * (index % columns),
           cell_height * (index / columns), SRCCOPY);
  }
  DrawBitmapEffect(dc, x, y, width, height, cell, options);
}

void CEffectPainter::BlendWithAlpha(HDC dc, int x, int y, int width, int height, HDC source,
                                    int source_x, int source_y) {
  if (width <= 0 || height <= 0) return;
  // At the destination's scale: the pixels under the picture keep their detail.
  const int scale = GetDeviceScale(dc);
  Section src_section(width, height, scale), dst_section(width, height, scale);
  if (!src_section || !dst_section) return;
  std::uint32_t* const src = src_section.bits;
  std::uint32_t* const dst = dst_section.bits;
  SelectedDC memory(dc, src_section.bitmap);
  BitBlt(memory, 0, 0, width, height, source, source_x, source_y, SRCCOPY);
  memory.Switch(dst_section.bitmap);
  BitBlt(memory, 0, 0, width, height, dc, x, y, SRCCOPY);
  const std::size_t count = dst_section.count;
  for (std::size_t i = 0; i < count; ++i) {
    const double a = (src[i] >> 24) / 255.0;
    std::uint32_t out = 0;
    for (int shift = 0; shift < 24; shift += 8) {
      const double s = (src[i] >> shift) & 0xFF, d = (dst[i] >> shift) & 0xFF;
      out |= static_cast<std::uint32_t>(s * a + d * (1 - a)) << shift;
    }
    dst[i] = out;
  }
  BitBlt(dc, x, y, width, height, memory, 0, 0, SRCCOPY);
}

void CEffectPainter::DrawShadow(HDC dc, int x, int y, int width, int height, HBITMAP shadow_image,
                                bool soft, int bw, int bh) {
  if (shadow_image == nullptr || width <= 0 || height <= 0) return;
  // At the destination's scale, the blur window scaled with it.
  const int scale = GetDeviceScale(dc);
  Section section_a(width, height, scale), section_b(width, height, scale);
  if (!section_a || !section_b) return;
  std::uint32_t* const a = section_a.bits;
  std::uint32_t* const b = section_b.bits;
  if (soft) {
    // The window is odd so that it has a centre; sizes below 1 count as 1.
    bw = std::max(bw, 1) | 1;
    bh = std::max(bh, 1) | 1;
  }
  SelectedDC work(dc, section_a.bitmap);
  SelectedDC image_dc(dc, shadow_image);
  if (soft) {
    BitBlt(work, 0, 0, width, height, nullptr, 0, 0, WHITENESS);
    StretchBlt(work, bw / 2, bh / 2, width - bw, height - bh, image_dc, 0, 0, width, height,
               SRCCOPY);
  } else {
    BitBlt(work, 0, 0, width, height, image_dc, 0, 0, SRCCOPY);
  }
  work.Switch(section_b.bitmap);
  BitBlt(work, 0, 0, width, height, dc, x, y, SRCCOPY);

  // From here on in pixels.
  const int columns = width * scale, rows = height * scale;
  const std::int64_t window_width = (std::int64_t{bw} * scale) | 1;
  const std::int64_t window_height = (std::int64_t{bh} * scale) | 1;
  const std::size_t count = section_a.count;
  std::vector<double> factor(count);
  if (soft) {
    // Box filter of the blue bytes over the window centred on each pixel, positions outside
    // counting as 255: the window's part on A is read from a table of running sums (exact
    // integers), the rest adds 255 a position, so the cost does not grow with the window.
    const std::size_t row = static_cast<std::size_t>(columns) + 1;
    std::vector<std::int64_t> sums(row * (static_cast<std::size_t>(rows) + 1), 0);
    for (int sy = 0; sy < rows; ++sy) {
      for (int sx = 0; sx < columns; ++sx) {
        const std::size_t at = (static_cast<std::size_t>(sy) + 1) * row + sx + 1;
        sums[at] = (a[static_cast<std::size_t>(sy) * columns + sx] & 0xFF) + sums[at - row] +
                   sums[at - 1] - sums[at - row - 1];
      }
    }
    const double window = static_cast<double>(window_width) * static_cast<double>(window_height);
    const double divisor = window * 255.0;
    for (int cy = 0; cy < rows; ++cy) {
      const std::int64_t y0 = std::max<std::int64_t>(0, std::int64_t{cy} - window_height / 2);
      const std::int64_t y1 =
          std::min<std::int64_t>(rows, std::int64_t{cy} + window_height / 2 + 1);
      for (int cx = 0; cx < columns; ++cx) {
        const std::int64_t x0 = std::max<std::int64_t>(0, std::int64_t{cx} - window_width / 2);
        const std::int64_t x1 =
            std::min<std::int64_t>(columns, std::int64_t{cx} + window_width / 2 + 1);
        auto sum_at = [&](std::int64_t y, std::int64_t x) {
          return sums[static_cast<std::size_t>(y) * row + static_cast<std::size_t>(x)];
        };
        const std::int64_t inside =
            sum_at(y1, x1) - sum_at(y0, x1) - sum_at(y1, x0) + sum_at(y0, x0);
        const double outside = window - static_cast<double>((x1 - x0) * (y1 - y0));
        factor[static_cast<std::size_t>(cy) * columns + cx] =
            (static_cast<double>(inside) + 255.0 * outside) / divisor;
      }
    }
  } else {
    for (std::size_t i = 0; i < count; ++i) factor[i] = (a[i] & 0xFF) / 255.0;
  }
  for (std::size_t i = 0; i < count; ++i) {
    const double f = factor[i];
    if (f >= 0 && f < 1) b[i] = Scale(b[i] & 0xFFFFFF, f);
  }
  BitBlt(dc, x, y, width, height, work, 0, 0, SRCCOPY);
}

HICON CEffectPainter::StretchIcon(HICON icon, int width, int height) {
  if (icon == nullptr || width <= 0 || height <= 0) return nullptr;
  const IconInfo own(icon);
  if (!own.ok()) return nullptr;
  const int source_width = 2 * own.x_hotspot, source_height = 2 * own.y_hotspot;
  // The stretched icon keeps the icon's scale.
  const int scale = GetBitmapScale(own.colour);
  // An icon is drawn on 32-bit surfaces: a size no 32-bit bitmap can have is refused before
  // either copy is made. A monochrome mask or colour bitmap of that size could be made (1 bit a
  // pixel) and would be stretched pixel by pixel, a gigapixel, for nothing.
  if (!BitmapFits(width, height, 32, scale)) return nullptr;
  auto stretch = [&](HBITMAP from) {
    BITMAP bm;
    GdiOwner<HBITMAP> to;
    if (GetObject(from, sizeof bm, &bm) == 0) return to;
    to.Reset(CreateBitmap(width * scale, height * scale, static_cast<unsigned>(bm.bmPlanes),
                          static_cast<unsigned>(bm.bmBitsPixel), nullptr));
    if (!to || !SetBitmapScale(to, scale)) return GdiOwner<HBITMAP>();
    SelectedDC source(nullptr, from);
    SelectedDC target(nullptr, to);
    StretchBlt(target, 0, 0, width, height, source, 0, 0, source_width, source_height, SRCCOPY);
    return to;
  };
  const GdiOwner<HBITMAP> mask = stretch(own.mask), colour = stretch(own.colour);
  ICONINFO made{true, 0, 0, mask, colour};
  return CreateIconIndirect(&made);
}

}  // namespace vocabrix
