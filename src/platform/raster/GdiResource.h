// Bitmaps and icons from the program's resources (by numeric id) and from files.
//
// Resources live in Qt's resource system: the bitmap of id N is ":/res/bitmap/N.bmp" or
// ":/res/bitmap/N.png", the icon ":/res/icon/N.png" or ":/res/icon/N.ico" (src/resources holds
// the program's; a test may embed its own under the same names). These stand in for LoadBitmap
// and LoadImage(IMAGE_BITMAP / IMAGE_ICON): each returns a new object the caller deletes
// (DeleteObject, DestroyIcon), or nullptr when the resource or file is missing or unreadable.
// Fully opaque images become bitmaps with alpha 0 (as GDI's); translucent ones keep their alpha.
// Icons with only fully opaque and fully transparent pixels get a mask; others are alpha icons.
// Loaded bitmaps and icons keep their logical size and are made at the screen's scale (the
// densest screen's device pixel ratio, rounded up; see Gdi.h): enlarged once, when loaded, each
// pixel of the picture becoming a block of pixels, so that drawing them copies pixels one for one.
#pragma once

#include <string>

#include <QImage>

#include "platform/raster/Gdi.h"
#include "platform/raster/GdiIcon.h"

namespace vocabrix {

enum LoadImageFlags : unsigned {
  LR_DEFAULTCOLOR = 0x0,
  LR_LOADFROMFILE = 0x10,
  LR_DEFAULTSIZE = 0x40,
  LR_CREATEDIBSECTION = 0x2000,
};

HBITMAP LoadBitmap(int id);
// A bitmap file (BMP, PNG, ...) at its own size.
HBITMAP LoadBitmapFile(const std::string& path);
// An icon at cx x cy; 0 means the image's own size, or SM_CXICON/SM_CYICON with LR_DEFAULTSIZE.
HICON LoadIconImage(int id, int cx, int cy, unsigned flags);
HICON LoadIconFile(const std::string& path, int cx, int cy, unsigned flags);
// The picture of icon `id` as it is stored (for the window and tray icons, which Qt draws
// itself); a null image when there is none.
QImage LoadIconResourceImage(int id);
// The whole of the file at `path` (the file system's bytes, never decoded: a folder named in
// another encoding than UTF-8 is read all the same, where a QString path would lose its bytes);
// empty when it cannot be read.
QByteArray ReadFileData(const std::string& path);
// An icon made from an image's alpha channel (see above), scaled to cx x cy (logical) when not
// 0. Its scale is the image's device pixel ratio when that is a whole number, else 1.
HICON CreateIconFromImage(const QImage& image, int cx, int cy);

}  // namespace vocabrix
