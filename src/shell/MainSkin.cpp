// The main window's skin: the eight pieces loaded by id, drawn off screen, and the window's
// shape cut from the magenta pixels of the four corner squares.
#include <QImage>

#include "drawing/BitmapHelpers.h"
#include "platform/desktop/WindowRegion.h"
#include "platform/raster/GdiRegion.h"
#include "platform/raster/GdiText.h"
#include "resources/ResourceIds.h"
#include "shell/MainDlg.h"

namespace vocabrix {
namespace {

// Bitmap ids in the order of the pieces.
constexpr std::array<int, 8> kSkinIds = {
    IDB_SKIN_TOP_LEFT, IDB_SKIN_TOP,         IDB_SKIN_TOP_RIGHT, IDB_SKIN_LEFT,
    IDB_SKIN_RIGHT,    IDB_SKIN_BOTTOM_LEFT, IDB_SKIN_BOTTOM,    IDB_SKIN_BOTTOM_RIGHT};

constexpr COLORREF kMagenta = RGB(255, 0, 255);
constexpr int kCornerSquare = 5;

}  // namespace

void CMainDlg::LoadSkin(int, int) {
  for (std::size_t i = 0; i < skin_.size(); ++i) {
    // A piece that cannot be loaded has no size and draws nothing (tiling an empty bitmap
    // stops at once).
    LoadBitmapResource(skin_[i].bitmap, kSkinIds[i]);
    skin_[i].size = GetBitmapExtent(skin_[i].bitmap);
  }
  skin_loaded_ = 1;
}

void CMainDlg::PaintSkin(HDC dc, int width, int height) {
  Rectangle(dc, 0, 0, width, height);
  SetBkMode(dc, TRANSPARENT);
  const int W = width;
  const int H = height;
  BlitBitmapAt(skin_[kTopLeft].bitmap, dc, 0, 0);
  TileBitmapRect(skin_[kTop].bitmap, dc, w(kTopLeft), 0, W - w(kTopRight), h(kTop));
  BlitBitmapAt(skin_[kTopRight].bitmap, dc, W - w(kTopRight), 0);
  TileBitmapRect(skin_[kLeft].bitmap, dc, 0, h(kTopLeft), w(kLeft), H - h(kBottomLeft));
  TileBitmapRect(skin_[kRight].bitmap, dc, W - w(kRight), h(kTopRight), W, H - h(kBottomRight));
  BlitBitmapAt(skin_[kBottomLeft].bitmap, dc, 0, H - h(kBottomLeft));
  TileBitmapRect(skin_[kBottom].bitmap, dc, w(kBottomLeft), H - h(kBottom), W - w(kBottomRight), H);
  BlitBitmapAt(skin_[kBottomRight].bitmap, dc, W - w(kBottomRight), H - h(kBottomRight));
  {
    Selection font(dc, caption_font_.handle());
    SetTextColor(dc, RGB(255, 255, 255));
    TextOut(dc, 7, 6, kMainCaption, static_cast<int>(std::strlen(kMainCaption)));
  }
  ShapeWindow(dc, width, height);
}

HRGN CMainDlg::ShapeFromSkin(HDC dc, int width, int height) {
  HRGN shape = CreateRectRgn(0, 0, width, height);
  const int rows[] = {0, height - kCornerSquare};
  const int columns[] = {0, width - kCornerSquare};
  for (int top : rows) {
    for (int left : columns) {
      for (int y = top; y < top + kCornerSquare; ++y) {
        for (int x = left; x < left + kCornerSquare; ++x) {
          if (GetPixel(dc, x, y) != kMagenta) continue;
          GdiOwner<HRGN> pixel(CreateRectRgn(x, y, x + 1, y + 1));
          CombineRgn(shape, shape, pixel.handle(), RGN_DIFF);
        }
      }
    }
  }
  return shape;
}

void CMainDlg::ShapeWindow(HDC dc, int width, int height) {
  // The window is being painted right now: the new shape needs no repaint of its own.
  SetWindowRgn(this, ShapeFromSkin(dc, width, height), false);
}

QImage CMainDlg::SkinImage() const {
  BackBuffer buffer(width(), height(), devicePixelRatioF());
  const_cast<CMainDlg*>(this)->PaintSkin(buffer.dc(), width(), height());
  return buffer.Image();
}

}  // namespace vocabrix
