// Scope helpers of the raster layer: an owner that deletes a GDI object, a DC or an icon when
// its scope ends, a selection that puts a DC's previous object back when its scope ends, a
// memory DC that holds one bitmap for its life, and an icon's bitmaps owned.
//
// An object cannot be deleted while a DC holds it, and members and locals end in the reverse
// order of their declaration: declare the owner of an object before any selection of it, so
// that the selection has ended when the owner deletes the object. Nothing here reports errors
// beyond ok(); a failed selection leaves nothing to put back. UI thread only.
#pragma once

#include <type_traits>
#include <utility>

#include "platform/raster/GdiDC.h"
#include "platform/raster/GdiIcon.h"

namespace vocabrix {

// Owns one handle: deletes a bitmap, pen, brush, font or region with DeleteObject, a DC with
// DeleteDC and an icon with DestroyIcon. Converts to the handle, so it can be passed where the
// handle is expected.
template <typename Handle>
class GdiOwner {
 public:
  GdiOwner() = default;
  explicit GdiOwner(Handle handle) : handle_(handle) {}
  ~GdiOwner() { Destroy(handle_); }
  GdiOwner(GdiOwner&& other) noexcept : handle_(other.Release()) {}
  GdiOwner& operator=(GdiOwner&& other) noexcept {
    Reset(other.Release());
    return *this;
  }

  Handle handle() const { return handle_; }
  operator Handle() const { return handle_; }
  Handle operator->() const { return handle_; }
  explicit operator bool() const { return handle_ != nullptr; }

  // Takes over `handle`, deleting the one held before (unless it is the same).
  void Reset(Handle handle = nullptr) {
    if (handle != handle_) Destroy(std::exchange(handle_, handle));
  }
  // Hands the handle back without deleting it.
  Handle Release() { return std::exchange(handle_, nullptr); }

 private:
  static void Destroy(Handle handle) {
    if (handle == nullptr) return;
    if constexpr (std::is_same_v<Handle, HDC>) {
      DeleteDC(handle);
    } else if constexpr (std::is_same_v<Handle, HICON>) {
      DestroyIcon(handle);
    } else {
      DeleteObject(handle);
    }
  }

  Handle handle_ = nullptr;
};

// Selects an object into a DC and, when the scope ends, selects back the object the DC held
// before. ok() is false when the selection failed (no DC, or a bitmap another DC holds).
template <typename Handle>
class Selection {
 public:
  Selection(HDC dc, Handle object) : dc_(dc), previous_(SelectObject(dc, object)) {}
  ~Selection() {
    if (previous_ != nullptr) SelectObject(dc_, previous_);
  }
  Selection(const Selection&) = delete;
  Selection& operator=(const Selection&) = delete;

  bool ok() const { return previous_ != nullptr; }
  // Selects another object of the kind; the end of the scope still puts back the first previous
  // one. False when it fails.
  bool Switch(Handle object) { return ok() && SelectObject(dc_, object) != nullptr; }

 private:
  HDC dc_;
  Handle previous_;
};

// A memory DC compatible with `like`, holding `bitmap` for its life (ok() when it could be
// selected); it converts to the DC.
class SelectedDC {
 public:
  SelectedDC(HDC like, HBITMAP bitmap) : dc_(CreateCompatibleDC(like)), selection_(dc_, bitmap) {}

  bool ok() const { return selection_.ok(); }
  operator HDC() const { return dc_; }
  bool Switch(HBITMAP bitmap) { return selection_.Switch(bitmap); }

 private:
  GdiOwner<HDC> dc_;
  Selection<HBITMAP> selection_;
};

// The two bitmaps GetIconInfo hands out, owned (both deleted when the scope ends), with the
// icon's hot spot. ok() is false when there is no icon or its bitmaps could not be copied.
struct IconInfo {
  explicit IconInfo(HICON icon) {
    ICONINFO info;
    if (icon == nullptr || !GetIconInfo(icon, &info)) return;
    mask.Reset(info.hbmMask);
    colour.Reset(info.hbmColor);
    x_hotspot = info.xHotspot;
    y_hotspot = info.yHotspot;
  }
  bool ok() const { return mask && colour; }

  GdiOwner<HBITMAP> mask;
  GdiOwner<HBITMAP> colour;
  int x_hotspot = 0;
  int y_hotspot = 0;
};

}  // namespace vocabrix
