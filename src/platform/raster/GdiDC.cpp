// Device contexts, object selection and deletion, stock objects and DC attributes.
#include "platform/raster/GdiDC.h"

#include <cstring>
#include <initializer_list>
#include <utility>

#include <QGuiApplication>

#include "platform/raster/Gdi.h"
#include "platform/raster/GdiObjects.h"

namespace vocabrix {
namespace {

Bitmap& StockMonoBitmap() {
  // Created on first use and never freed. Being stock, it is skipped by selection counting and
  // refused by DeleteObject. Every DC that holds no bitmap of its own shares this one.
  static Bitmap* bitmap = [] {
    auto* b = new Bitmap(1, 1, 1, false);
    b->stock = true;
    return b;
  }();
  return *bitmap;
}

template <typename T, typename... Args>
T* MakeStock(Args... args) {
  // Arguments are taken by value and forwarded to the constructor; the object is then marked
  // stock.
  T* object = new T(args...);
  object->stock = true;
  return object;
}

HDC NewDC(bool screen, int scale) {
  auto* dc = new DeviceContext;
  dc->screen = screen;
  // This scale is the one DeviceScale reports only while the shared stock bitmap is selected.
  dc->scale = scale;
  // All four defaults are stock objects, so no selection count changes here.
  dc->bitmap = &StockMonoBitmap();
  dc->pen = GetStockObject(BLACK_PEN);
  dc->brush = GetStockObject(WHITE_BRUSH);
  dc->font = GetStockObject(SYSTEM_FONT);
  return dc;
}

template <typename T>
T* Swap(T*& slot, T* object) {
  // A null object leaves the slot untouched, and the nullptr return is the caller's failure value.
  if (object == nullptr) return nullptr;
  T* previous = slot;
  // Reselecting the current object returns it with the counts unchanged.
  if (previous == object) return previous;
  // Counts change only for non-stock objects: the previous one loses a selection and the new one
  // gains one.
  if (!previous->stock) --previous->selections;
  if (!object->stock) ++object->selections;
  slot = object;
  return previous;
}

}  // namespace

int DeviceScale(const DeviceContext& dc) {
  return dc.bitmap->stock ? dc.scale : dc.bitmap->scale;
}

int ScreenScale() {
  // Without a QGuiApplication instance the scale is 1.
  return qGuiApp != nullptr ? ScaleForRatio(qGuiApp->devicePixelRatio()) : 1;
}

// ---- device contexts ----

HDC GetDC(std::nullptr_t) {
  // The screen flag makes drawing calls and bitmap selection on this DC do nothing.
  return NewDC(true, ScreenScale());
}

void ReleaseDC(std::nullptr_t, HDC dc) {
  DeleteDC(dc);
}

HDC CreateCompatibleDC(HDC dc) {
  // The new DC starts at the scale of the DC it is made from, or of the screen for nullptr.
  return NewDC(false, dc != nullptr ? DeviceScale(*dc) : ScreenScale());
}

int GetDeviceScale(HDC dc) {
  return dc == nullptr ? 0 : DeviceScale(*dc);
}

bool DeleteDC(HDC dc) {
  if (dc == nullptr) return false;
  // Only the selection counts drop, so the DC's objects become deletable. The objects themselves
  // are not deleted.
  for (GdiObject* o : std::initializer_list<GdiObject*>{dc->bitmap, dc->pen, dc->brush, dc->font}) {
    if (!o->stock) --o->selections;
  }
  delete dc;
  return true;
}

int GetDeviceCaps(HDC dc, int index) {
  switch (index) {
    case LOGPIXELSX:
    case LOGPIXELSY:
      return 96;
    case BITSPIXEL:
      // The screen DC and nullptr report a fixed 32 bits and 1920 x 1080; any other index gives 0.
      return dc != nullptr && !dc->screen ? dc->bitmap->bits_per_pixel : 32;
    case HORZRES:
      return dc != nullptr && !dc->screen ? dc->bitmap->LogicalWidth() : 1920;
    case VERTRES:
      return dc != nullptr && !dc->screen ? dc->bitmap->LogicalHeight() : 1080;
    default:
      return 0;
  }
}

HBITMAP SelectObject(HDC dc, HBITMAP bitmap) {
  if (dc == nullptr || bitmap == nullptr || dc->screen) return nullptr;
  // A non-stock bitmap already selected into some DC is refused, so a bitmap is in at most one DC.
  // Reselecting the same bitmap is allowed.
  if (bitmap != dc->bitmap && !bitmap->stock && bitmap->selections > 0) return nullptr;
  return Swap(dc->bitmap, bitmap);
}
HPEN SelectObject(HDC dc, HPEN pen) {
  // Pens, brushes and fonts may be selected into many DCs at once; their counts track how many.
  return dc == nullptr ? nullptr : Swap(dc->pen, pen);
}
HBRUSH SelectObject(HDC dc, HBRUSH brush) {
  return dc == nullptr ? nullptr : Swap(dc->brush, brush);
}
HFONT SelectObject(HDC dc, HFONT font) {
  return dc == nullptr ? nullptr : Swap(dc->font, font);
}
HBITMAP GetCurrentBitmap(HDC dc) {
  return dc == nullptr ? nullptr : dc->bitmap;
}
HPEN GetCurrentPen(HDC dc) {
  return dc == nullptr ? nullptr : dc->pen;
}
HBRUSH GetCurrentBrush(HDC dc) {
  return dc == nullptr ? nullptr : dc->brush;
}
HFONT GetCurrentFont(HDC dc) {
  return dc == nullptr ? nullptr : dc->font;
}

bool DeleteObject(HGDIOBJ object) {
  // Any object with a selection count above zero is refused until every DC holding it selects
  // something else.
  if (object == nullptr || object->stock || object->selections > 0) return false;
  delete object;
  return true;
}
bool DeleteObject(HBITMAP object) {
  return DeleteObject(static_cast<HGDIOBJ>(object));
}
bool DeleteObject(HPEN object) {
  return DeleteObject(static_cast<HGDIOBJ>(object));
}
bool DeleteObject(HBRUSH object) {
  return DeleteObject(static_cast<HGDIOBJ>(object));
}
bool DeleteObject(HFONT object) {
  return DeleteObject(static_cast<HGDIOBJ>(object));
}
bool DeleteObject(HRGN object) {
  return DeleteObject(static_cast<HGDIOBJ>(object));
}

bool DeleteObject(StockHandle) {
  return false;
}

StockHandle::operator HBRUSH() const {
  // Each conversion checks the kind, so GetStockObject(BLACK_PEN) converted to HBRUSH gives
  // nullptr.
  return object_ != nullptr && object_->kind == ObjectKind::kBrush ? static_cast<HBRUSH>(object_)
                                                                   : nullptr;
}
StockHandle::operator HPEN() const {
  return object_ != nullptr && object_->kind == ObjectKind::kPen ? static_cast<HPEN>(object_)
                                                                 : nullptr;
}
StockHandle::operator HFONT() const {
  return object_ != nullptr && object_->kind == ObjectKind::kFont ? static_cast<HFONT>(object_)
                                                                  : nullptr;
}

HGDIOBJ SelectObject(HDC dc, StockHandle object) {
  return SelectObject(dc, static_cast<HGDIOBJ>(object));
}

HGDIOBJ SelectObject(HDC dc, HGDIOBJ object) {
  if (object == nullptr) return nullptr;
  switch (object->kind) {
    case ObjectKind::kBitmap:
      return SelectObject(dc, static_cast<HBITMAP>(object));
    case ObjectKind::kPen:
      return SelectObject(dc, static_cast<HPEN>(object));
    case ObjectKind::kBrush:
      return SelectObject(dc, static_cast<HBRUSH>(object));
    case ObjectKind::kFont:
      return SelectObject(dc, static_cast<HFONT>(object));
    // Regions and any other kind select nothing.
    default:
      return nullptr;
  }
}

COLORREF SetTextColor(HDC dc, COLORREF colour) {
  if (dc == nullptr) return CLR_INVALID;
  // Only the low 24 bits are kept; the previous value is returned.
  return std::exchange(dc->text_colour, colour & 0xFFFFFF);
}
COLORREF GetTextColor(HDC dc) {
  return dc == nullptr ? CLR_INVALID : dc->text_colour;
}
COLORREF SetBkColor(HDC dc, COLORREF colour) {
  if (dc == nullptr) return CLR_INVALID;
  return std::exchange(dc->bk_colour, colour & 0xFFFFFF);
}
COLORREF GetBkColor(HDC dc) {
  return dc == nullptr ? CLR_INVALID : dc->bk_colour;
}
int SetBkMode(HDC dc, int mode) {
  // Any mode other than TRANSPARENT or OPAQUE returns 0 and leaves the DC unchanged.
  if (dc == nullptr || (mode != TRANSPARENT && mode != OPAQUE)) return 0;
  return std::exchange(dc->bk_mode, mode);
}
int GetBkMode(HDC dc) {
  return dc == nullptr ? 0 : dc->bk_mode;
}

StockHandle GetStockObject(int which) {
  // Each stock object is created on the first call and lives for the rest of the program.
  static Brush* white = MakeStock<Brush>(false, RGB(255, 255, 255));
  static Brush* ltgray = MakeStock<Brush>(false, RGB(192, 192, 192));
  static Brush* gray = MakeStock<Brush>(false, RGB(128, 128, 128));
  static Brush* dkgray = MakeStock<Brush>(false, RGB(64, 64, 64));
  static Brush* black = MakeStock<Brush>(false, RGB(0, 0, 0));
  static Brush* null_brush = MakeStock<Brush>(true, RGB(0, 0, 0));
  static Pen* white_pen = MakeStock<Pen>(PS_SOLID, 1, RGB(255, 255, 255));
  static Pen* black_pen = MakeStock<Pen>(PS_SOLID, 1, RGB(0, 0, 0));
  static Pen* null_pen = MakeStock<Pen>(PS_NULL, 1, RGB(0, 0, 0));
  switch (which) {
    case WHITE_BRUSH:
      return StockHandle(white);
    case LTGRAY_BRUSH:
      return StockHandle(ltgray);
    case GRAY_BRUSH:
      return StockHandle(gray);
    case DKGRAY_BRUSH:
      return StockHandle(dkgray);
    case BLACK_BRUSH:
      return StockHandle(black);
    case NULL_BRUSH:
      return StockHandle(null_brush);
    case WHITE_PEN:
      return StockHandle(white_pen);
    case BLACK_PEN:
      return StockHandle(black_pen);
    case NULL_PEN:
      return StockHandle(null_pen);
    // ANSI_VAR_FONT and DEFAULT_GUI_FONT share one font; only SYSTEM_FONT has its own.
    case ANSI_VAR_FONT:
    case SYSTEM_FONT:
    case DEFAULT_GUI_FONT: {
      // Chinese Windows: the GUI font is 宋体 9 pt, the system font a bold 16-pixel face.
      static Font* gui = [] {
        LOGFONT lf;
        // A negative height requests the character height in pixels: 12 pixels at 96 per inch is 9
        // points.
        lf.lfHeight = -12;
        lf.lfWeight = FW_NORMAL;
        lf.lfCharSet = DEFAULT_CHARSET;
        std::strcpy(lf.lfFaceName, "宋体");
        return MakeStock<Font>(lf);
      }();
      static Font* system = [] {
        LOGFONT lf;
        // A positive height requests the cell height.
        lf.lfHeight = 16;
        lf.lfWeight = FW_BOLD;
        lf.lfCharSet = DEFAULT_CHARSET;
        std::strcpy(lf.lfFaceName, "System");
        return MakeStock<Font>(lf);
      }();
      return StockHandle(which == SYSTEM_FONT ? system : gui);
    }
    default:
      // An unknown id gives a null handle, which converts to nullptr for every handle type.
      return StockHandle(nullptr);
  }
}

}  // namespace vocabrix
