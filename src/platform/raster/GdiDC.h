// Handles and device contexts of the raster layer (Gdi.h brings the whole layer).
//
// Handles. HDC, HBITMAP, HPEN, HBRUSH, HFONT (GdiText.h), HRGN (GdiRegion.h) are pointers to
// objects of this layer; HGDIOBJ is their common base. Whoever creates an object deletes it
// (DeleteObject, DeleteDC); stock objects (GetStockObject) are never deleted. As in GDI an object
// that is selected into a device context cannot be deleted (DeleteObject returns false): select
// the previous object back first. A DC does not own what is selected into it. GdiScoped.h has
// owners and selections that do both at the end of a scope.
//
// Device contexts. CreateCompatibleDC makes a memory DC that starts with a 1 x 1 monochrome
// bitmap, the black pen, the white brush and the system font selected, text colour black,
// background colour white, background mode OPAQUE. Drawing goes into the selected bitmap; a
// widget paints through BackBuffer (Gdi.h), whose DC draws into a 32-bit bitmap of the widget's
// size. GetDC(nullptr) gives a screen-compatible DC to create others from (release it with
// ReleaseDC); nothing drawn on it is kept. Every DC reports 96 pixels per inch and its bitmap's
// logical size: coordinates are logical pixels, drawn at the scale of the selected bitmap (see
// Gdi.h). Everything runs on the user-interface thread.
#pragma once

#include <cstddef>

#include "platform/raster/GdiTypes.h"

namespace vocabrix {

struct GdiObject;
struct DeviceContext;
struct Bitmap;
struct Pen;
struct Brush;
struct Font;
struct Region;
using HGDIOBJ = GdiObject*;
using HDC = DeviceContext*;
using HBITMAP = Bitmap*;
using HPEN = Pen*;
using HBRUSH = Brush*;
using HFONT = Font*;
using HRGN = Region*;

// ---- device contexts ----
HDC GetDC(std::nullptr_t);  // the screen DC; pass it to ReleaseDC
void ReleaseDC(std::nullptr_t, HDC dc);
HDC CreateCompatibleDC(HDC dc);  // nullptr: compatible with the screen
bool DeleteDC(HDC dc);

enum DeviceCap : int {
  HORZRES = 8,
  VERTRES = 10,
  BITSPIXEL = 12,
  LOGPIXELSX = 88,
  LOGPIXELSY = 90
};
int GetDeviceCaps(HDC dc, int index);
// The pixels per logical pixel the DC draws at: its bitmap's scale, or while it holds no bitmap
// of its own the scale of what it was made compatible with (the screen's for nullptr and the
// screen DC). 0 for none.
int GetDeviceScale(HDC dc);

HBITMAP SelectObject(HDC dc, HBITMAP bitmap);  // returns the previous bitmap, nullptr on failure
HPEN SelectObject(HDC dc, HPEN pen);
HBRUSH SelectObject(HDC dc, HBRUSH brush);
HFONT SelectObject(HDC dc, HFONT font);
HBITMAP GetCurrentBitmap(HDC dc);
HPEN GetCurrentPen(HDC dc);
HBRUSH GetCurrentBrush(HDC dc);
HFONT GetCurrentFont(HDC dc);

class StockHandle;
// False for nullptr, stock objects and selected objects. One overload per handle type, since
// the objects behind the handles are not visible here.
bool DeleteObject(HGDIOBJ object);
bool DeleteObject(HBITMAP object);
bool DeleteObject(HPEN object);
bool DeleteObject(HBRUSH object);
bool DeleteObject(HFONT object);
bool DeleteObject(HRGN object);
bool DeleteObject(StockHandle object);  // always false: stock objects live for the program

COLORREF SetTextColor(HDC dc, COLORREF colour);  // each returns the previous value
COLORREF GetTextColor(HDC dc);
COLORREF SetBkColor(HDC dc, COLORREF colour);
COLORREF GetBkColor(HDC dc);
enum BkMode : int { TRANSPARENT = 1, OPAQUE = 2 };
int SetBkMode(HDC dc, int mode);
int GetBkMode(HDC dc);

// ---- stock objects ----
enum StockObjectId : int {
  WHITE_BRUSH = 0,
  LTGRAY_BRUSH = 1,
  GRAY_BRUSH = 2,
  DKGRAY_BRUSH = 3,
  BLACK_BRUSH = 4,
  NULL_BRUSH = 5,
  HOLLOW_BRUSH = 5,
  WHITE_PEN = 6,
  BLACK_PEN = 7,
  NULL_PEN = 8,
  ANSI_VAR_FONT = 12,
  SYSTEM_FONT = 13,
  DEFAULT_GUI_FONT = 17,
};
// What GetStockObject returns: converts to the handle type of the object (nullptr when the kind
// does not match), so both `HBRUSH b = GetStockObject(WHITE_BRUSH);` and
// `SelectObject(dc, GetStockObject(DEFAULT_GUI_FONT))` read as in GDI.
class StockHandle {
 public:
  explicit StockHandle(HGDIOBJ object) : object_(object) {}
  operator HGDIOBJ() const { return object_; }
  operator HBRUSH() const;
  operator HPEN() const;
  operator HFONT() const;

 private:
  HGDIOBJ object_;
};
StockHandle GetStockObject(int which);
HGDIOBJ SelectObject(HDC dc, StockHandle object);  // the previous object of that kind
// Any bitmap, pen, brush or font by its common handle (a region selects nothing).
HGDIOBJ SelectObject(HDC dc, HGDIOBJ object);

}  // namespace vocabrix
