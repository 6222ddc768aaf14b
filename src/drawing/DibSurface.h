// CDibSurface: an in-memory device-independent bitmap the owner writes directly and then draws
// to any device context.
//
// One block holds the 40-byte header, the colour table and the pixels, in that order; rows are
// stored bottom-up (the first row in memory is the bottom row of the picture) with a stride of
// ((width x bits + 31) / 32) x 4 bytes. Create allocates the block and leaves colour table and
// pixels to the owner. The first Draw after a Create makes a DIB section from the block (so the
// colour table of that moment stays with the section) and a memory DC; later draws copy only the
// pixels. The surface owns block, section and DC; Release, Create and destruction free them.
// Nothing reports errors: a failed allocation or section draws nothing. UI thread only.
#pragma once

#include <cstdint>
#include <memory>

#include "platform/raster/Gdi.h"

namespace vocabrix {

class CDibSurface {
 public:
  CDibSurface() = default;
  virtual ~CDibSurface();
  CDibSurface(const CDibSurface&) = delete;
  CDibSurface& operator=(const CDibSurface&) = delete;

  // The block, or nullptr when the allocation fails (or a size is negative).
  std::uint8_t* Create(int width, int height, int bits_per_pixel);
  void Release();

  std::uint8_t* Bits() const;  // the bottom row of the picture; nullptr when empty
  int Stride() const { return stride_; }
  int Width() const { return header_.biWidth; }
  int Height() const { return header_.biHeight; }
  int BitsPerPixel() const { return header_.biBitCount; }
  std::uint16_t PaletteSize() const { return palette_size_; }
  const BITMAPINFOHEADER& Header() const { return header_; }
  RGBQUAD PaletteEntry(int index) const;  // zero outside the table

  void SetPaletteEntry(int index, BYTE red, BYTE green, BYTE blue);
  void TintPalette(COLORREF colour, int percent);
  void FillBytes(int value);
  // Writes `value` into byte x of row y (rows counted from the top), one byte per index as at
  // 8 bits. Only with a palette, and only where the row holds that byte: a position outside the
  // picture, or beyond a 1- or 4-bit row's bytes, changes nothing.
  void SetPixelIndex(int x, int y, int value);
  void Draw(HDC dc, int x, int y);

 private:
  RGBQUAD* Palette() const;

  std::unique_ptr<std::uint8_t[]> block_;
  BITMAPINFOHEADER header_{0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0};
  int stride_ = 0;
  std::uint16_t palette_size_ = 0;
  GdiOwner<HBITMAP> section_;  // declared before the DC, which ends first
  GdiOwner<HDC> memory_dc_;
  void* section_bits_ = nullptr;
};

}  // namespace vocabrix
