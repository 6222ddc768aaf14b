/*
 * Implements CDibSurface's single block. Create checks the sizes, then allocates header, colour
 * table and pixels in one zeroed block and copies the header to its front, so the block itself can
 * be passed as the BITMAPINFO. Bits and Palette address into that block by fixed offsets. Draw
 * makes the DIB section and memory DC on first use, then copies the block's pixels into the
 * section and blits them. Release drops all of these and zeroes the fields.
 */
#include "drawing/DibSurface.h"

#include <algorithm>
#include <cstring>
#include <new>

namespace vocabrix {
namespace {

constexpr std::size_t kHeaderSize = sizeof(BITMAPINFOHEADER);
// Blocks above this size are refused like a failed allocation.
constexpr std::int64_t kMaxBlock = std::int64_t{1} << 28;

// Only 1-, 4- and 8-bit depths get a colour table; every other depth, 16, 24 and 32 bits included,
// gets none.
std::uint16_t PaletteSizeFor(int bits) {
  switch (bits) {
    case 1:
      return 2;
    case 4:
      return 16;
    case 8:
      return 256;
    default:
      return 0;
  }
}

}  // namespace

CDibSurface::~CDibSurface() {
  Release();
}

std::uint8_t* CDibSurface::Create(int width, int height, int bits_per_pixel) {
  Release();
  if (width < 0 || height < 0 || bits_per_pixel <= 0 || bits_per_pixel > 32) return nullptr;
  const std::int64_t stride = DibStride(width, bits_per_pixel);
  const std::uint16_t palette = PaletteSizeFor(bits_per_pixel);
  // For 8 bits this is 40 + 256 x 4 = 1064 bytes before the first pixel row.
  const std::int64_t head = std::int64_t{kHeaderSize} + palette * 4;
  // The pixel rows must fit in what kMaxBlock leaves after header and table, so the size below
  // stays within kMaxBlock.
  if (!DibFits(stride, height, kMaxBlock - head)) return nullptr;
  const std::int64_t size = head + stride * height;
  // The () zero-fills table and pixels; on failure the object stays as the Release above left it.
  block_.reset(new (std::nothrow) std::uint8_t[static_cast<std::size_t>(size)]());
  if (!block_) return nullptr;
  stride_ = static_cast<int>(stride);
  palette_size_ = palette;
  header_ = BITMAPINFOHEADER{};
  header_.biSize = kHeaderSize;
  header_.biWidth = width;
  header_.biHeight = height;
  header_.biPlanes = 1;
  header_.biBitCount = static_cast<std::uint16_t>(bits_per_pixel);
  header_.biCompression = BI_RGB;
  header_.biSizeImage = static_cast<std::uint32_t>(stride * height);
  std::memcpy(block_.get(), &header_, kHeaderSize);
  return block_.get();
}

void CDibSurface::Release() {
  memory_dc_.Reset();
  section_.Reset();
  section_bits_ = nullptr;
  block_.reset();
  header_ = BITMAPINFOHEADER{0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0};
  stride_ = 0;
  palette_size_ = 0;
}

std::uint8_t* CDibSurface::Bits() const {
  return block_ ? block_.get() + kHeaderSize + palette_size_ * 4 : nullptr;
}

RGBQUAD* CDibSurface::Palette() const {
  return reinterpret_cast<RGBQUAD*>(block_.get() + kHeaderSize);
}

RGBQUAD CDibSurface::PaletteEntry(int index) const {
  if (!block_ || index < 0 || index >= palette_size_) return {};
  return Palette()[index];
}

void CDibSurface::SetPaletteEntry(int index, BYTE red, BYTE green, BYTE blue) {
  // Only the low byte counts, so 257 addresses entry 1 and -1 addresses entry 255.
  const int i = index & 0xFF;
  if (!block_ || i >= palette_size_) return;
  Palette()[i] = RGBQUAD{blue, green, red, 0};
}

void CDibSurface::TintPalette(COLORREF colour, int percent) {
  if (!block_ || palette_size_ == 0) return;
  const int p = std::clamp(percent, 0, 100);
  // A weighted mix, for example percent 25, colour 200 and entry 100 give (5000 + 7500) / 100 =
  // 125.
  auto mix = [p](int c, int e) { return static_cast<BYTE>((c * p + e * (100 - p)) / 100); };
  RGBQUAD* palette = Palette();
  for (int i = 0; i < palette_size_; ++i) {
    RGBQUAD& q = palette[i];
    q.rgbRed = mix(GetRValue(colour), q.rgbRed);
    q.rgbGreen = mix(GetGValue(colour), q.rgbGreen);
    q.rgbBlue = mix(GetBValue(colour), q.rgbBlue);
  }
}

void CDibSurface::FillBytes(int value) {
  if (block_) std::memset(Bits(), value & 0xFF, header_.biSizeImage);
}

void CDibSurface::SetPixelIndex(int x, int y, int value) {
  if (!block_ || palette_size_ == 0) return;
  if (x < 0 || y < 0 || x >= header_.biWidth || y >= header_.biHeight) return;
  // One byte per index whatever the depth: below 8 bits a row holds fewer bytes than pixels.
  if (x >= stride_) return;
  // Rows are stored bottom-up, so the top row y = 0 lands at memory row height - 1.
  Bits()[static_cast<std::size_t>(header_.biHeight - y - 1) * stride_ + x] =
      static_cast<std::uint8_t>(value);
}

void CDibSurface::Draw(HDC dc, int x, int y) {
  if (!block_) return;
  if (!section_) {
    // The section is made once per Create, so colour-table changes after the first Draw do not
    // reach it.
    section_.Reset(CreateDIBSection(dc, reinterpret_cast<const BITMAPINFO*>(block_.get()),
                                    DIB_RGB_COLORS, &section_bits_, nullptr, 0));
    if (!section_) return;
    if (section_bits_ == nullptr) {
      section_.Reset();
      return;
    }
  }
  // Pixels are copied on every draw, so pixel writes between draws do show.
  std::memcpy(section_bits_, Bits(), header_.biSizeImage);
  if (!memory_dc_) {
    memory_dc_.Reset(CreateCompatibleDC(dc));
    if (!memory_dc_) return;
  }
  const Selection<HBITMAP> selected(memory_dc_, section_);
  BitBlt(dc, x, y, header_.biWidth, header_.biHeight, memory_dc_, 0, 0, SRCCOPY);
}

}  // namespace vocabrix
