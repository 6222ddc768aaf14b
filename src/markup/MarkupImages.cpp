// Images in the inline layout: bitmaps, icons and frames of image strips, from the program's
// resources, from picture files, or registered with the renderer by number.
#include "markup/MarkupRenderer.h"
#include "markup/MarkupText.h"
#include "platform/raster/GdiResource.h"
#include "platform/text/Gbk.h"

namespace vocabrix {
namespace {

// A loaded picture; frees what it loaded itself, never a registered one.
class Picture {
 public:
  Picture() = default;
  // The raw handle is kept for drawing in either case. The owner copy is made only for loaded
  // pictures and frees the handle when the Picture goes.
  Picture(HBITMAP bitmap, bool owned) : bitmap_(bitmap) {
    if (owned) owned_bitmap_.Reset(bitmap);
  }
  Picture(HICON icon, bool owned) : icon_(icon) {
    if (owned) owned_icon_.Reset(icon);
  }

  HBITMAP bitmap() const { return bitmap_; }
  HICON icon() const { return icon_; }
  bool empty() const { return bitmap_ == nullptr && icon_ == nullptr; }

 private:
  HBITMAP bitmap_ = nullptr;
  HICON icon_ = nullptr;
  GdiOwner<HBITMAP> owned_bitmap_;
  GdiOwner<HICON> owned_icon_;
};

// A percentage scales the natural size, so 32 at 150 gives 48. Otherwise the value is already in
// pixels.
int Scaled(int natural, int value, bool percent) {
  return percent ? MulDiv(natural, value, 100) : value;
}

// What the image operation of the drawing component is asked to draw.
struct ImageRequest {
  HBITMAP bitmap = nullptr;  // a bitmap or a strip (with frame_size set)
  HICON icon = nullptr;
  int frame = 0;
  SIZE frame_size;
  POINT at;
  SIZE size;
  ImageEffectOptions options;  // the mask colour, the style's effects and the shadow
};

// The one place that calls the drawing component's image operations.
void PaintImage(CEffectPainter& painter, HDC dc, const ImageRequest& r) {
  const ImageEffectOptions& options = r.options;
  // An icon takes precedence over a bitmap. A positive frame width selects one frame of a strip;
  // anything else draws the whole bitmap.
  if (r.icon != nullptr) {
    painter.DrawIconEffect(dc, r.at.x, r.at.y, r.size.cx, r.size.cy, r.icon, options);
  } else if (r.frame_size.cx > 0) {
    painter.DrawStripCell(dc, r.at.x, r.at.y, r.size.cx, r.size.cy, r.bitmap, r.frame, r.frame_size,
                          options);
  } else {
    painter.DrawBitmapEffect(dc, r.at.x, r.at.y, r.size.cx, r.size.cy, r.bitmap, options);
  }
}

}  // namespace

void MarkupRenderer::RegisterBitmap(int number, HBITMAP bitmap) {
  // A null handle removes the number; any other handle replaces an earlier one. Registered handles
  // are never freed here, because LoadPicture wraps them unowned.
  if (bitmap == nullptr) {
    bitmaps_.erase(number);
  } else {
    bitmaps_[number] = bitmap;
  }
}

void MarkupRenderer::RegisterIcon(int number, HICON icon) {
  if (icon == nullptr) {
    icons_.erase(number);
  } else {
    icons_[number] = icon;
  }
}

ImageAttributes MarkupRenderer::ReadImageAttributes(std::string_view attributes) const {
  ImageAttributes a;
  const auto percent_or_pixels = [this](std::string_view value, int& size, bool& percent) {
    // A trailing % marks a percentage of the natural size: "150%" gives 150 percent, while "40"
    // gives 40 pixels.
    percent = !value.empty() && value.back() == '%';
    size = ParseLength(value, 100, false);
  };
  std::size_t pos = 0;
  while (auto attribute = NextAttribute(attributes, pos)) {
    const std::string_view name = attribute->name;
    const std::string_view value = attribute->value;
    if (name == "index") {
      a.index = ParseLength(value, a.index, false);
    } else if (name == "idres") {
      a.resource_id = ParseLength(value, a.resource_id, false);
    } else if (name == "iddll") {
      a.module_resource_id = ParseLength(value, a.module_resource_id, false);
    } else if (name == "srcdll") {
      a.module = value;
    } else if (name == "handle") {
      a.handle = ParseLength(value, a.handle, false);
      a.has_handle = true;
    } else if (name == "file") {
      a.file = value;
    } else if (name == "cx") {
      a.frame_width = ParseLength(value, a.frame_width, false);
    } else if (name == "cy") {
      a.frame_height = ParseLength(value, a.frame_height, false);
    } else if (name == "width") {
      percent_or_pixels(value, a.width, a.width_percent);
    } else if (name == "height") {
      percent_or_pixels(value, a.height, a.height_percent);
    } else if (name == "speed") {
      a.period = ParseLength(value, a.period, false);
    } else if (name == "mask") {
      // The mere presence of mask turns keying on; its value only picks the key colour.
      a.use_mask = true;
      a.mask_color = ParseColor(value, a.mask_color);
    } else if (name == "style") {
      // style sets the hover style too, so hotstyle only takes effect when it comes after style.
      // With "hotstyle=a style=b", both end up as what b gives.
      a.style = a.hot_style = ImageStyle(value);
    } else if (name == "hotstyle") {
      a.hot_style = ImageStyle(value);
    }
  }
  return a;
}

namespace {

// The picture named by the first source given: a resource of the program, a picture file (its
// GBK name becomes the file system's bytes), a Windows module (never loaded here), or a
// registered handle. Icons are asked for at `icon_size`.
Picture LoadPicture(TagKind kind, const ImageAttributes& a, SIZE icon_size,
                    const std::map<int, HBITMAP>& bitmaps, const std::map<int, HICON>& icons) {
  const bool icon = kind == TagKind::Icon;
  // Sources are tried in a fixed order: resource id, file, module, then registered handle. The
  // first source given decides, even when it loads nothing.
  if (a.resource_id != 0) {
    if (icon)
      return {LoadIconImage(a.resource_id, icon_size.cx, icon_size.cy, LR_DEFAULTCOLOR), true};
    return {LoadBitmap(a.resource_id), true};
  }
  if (!a.file.empty()) {
    // The GBK file name is converted to UTF-8 before it reaches the loaders.
    const std::string path = GbkToUtf8(a.file);
    if (icon) return {LoadIconFile(path, icon_size.cx, icon_size.cy, LR_LOADFROMFILE), true};
    return {LoadBitmapFile(path), true};
  }
  // A module with an id yields no picture, which also keeps any handle attribute from being used.
  if (a.module_resource_id != 0 && !a.module.empty()) return {};
  if (a.has_handle) {
    if (icon) {
      const auto it = icons.find(a.handle);
      return it != icons.end() ? Picture(it->second, false) : Picture();
    }
    const auto it = bitmaps.find(a.handle);
    return it != bitmaps.end() ? Picture(it->second, false) : Picture();
  }
  return {};
}

}  // namespace

void MarkupRenderer::LayoutImage(TagKind kind, std::string_view attributes) {
  const ImageAttributes a = ReadImageAttributes(attributes);
  SIZE icon_size;
  if (kind == TagKind::Icon) {
    // Icons start from the system icon size: with 32 pixels and width=50%, the icon is 16 wide.
    icon_size = {Scaled(GetSystemMetrics(SM_CXICON), a.width, a.width_percent),
                 Scaled(GetSystemMetrics(SM_CYICON), a.height, a.height_percent)};
    // A size that is too large ends the tag with nothing laid out.
    if (!FitsPicture(icon_size.cx, icon_size.cy)) return;
  }
  const Picture picture = LoadPicture(kind, a, icon_size, bitmaps_, icons_);
  // A picture that cannot be loaded takes no space at all.
  if (picture.empty()) return;

  ImageRequest request;
  request.options = {.use_key = a.use_mask,
                     .key = a.mask_color,
                     .dx = kShadowOffsetX,
                     .dy = kShadowOffsetY,
                     .blur_width = kShadowBlur,
                     .blur_height = kShadowBlur};
  bool drawable = true;
  if (kind == TagKind::Icon) {
    request.icon = picture.icon();
    request.size = CEffectPainter::GetIconSize(picture.icon());
  } else {
    request.bitmap = picture.bitmap();
    const SIZE natural = CEffectPainter::GetBitmapSize(picture.bitmap());
    SIZE natural_frame = natural;
    if (kind == TagKind::ImageStrip) {
      SIZE& frame = request.frame_size;
      frame = {a.frame_width, a.frame_height};
      // With no frame size given, frames are squares of the shorter side, so a 160 by 32 strip has
      // 32 by 32 frames. When only one side is given, the other copies it.
      if (frame.cx == 0 && frame.cy == 0) frame.cx = frame.cy = std::min(natural.cx, natural.cy);
      if (frame.cx == 0) frame.cx = frame.cy;
      if (frame.cy == 0) frame.cy = frame.cx;
      // The count is frames per row times rows, by whole division. The 160 by 32 strip holds 5
      // frames; a frame larger than the bitmap gives 0.
      const std::int64_t count = frame.cx > 0 && frame.cy > 0
                                     ? std::int64_t{natural.cx / frame.cx} * (natural.cy / frame.cy)
                                     : 0;
      request.frame = a.index;
      if (a.period != 0) {
        // The counter counts animated strips in text order in every pass. A measuring pass appends
        // a state for each strip, starting at its index. A drawing pass takes the current frame
        // from the state at the same count when one exists.
        ++pass_.animation;
        const auto k = static_cast<std::size_t>(pass_.animation);
        if (pass_.measuring()) {
          animations_.push_back(AnimationState{
              a.index, static_cast<int>(std::min<std::int64_t>(count, INT_MAX)), 0, a.period});
        } else if (k < animations_.size()) {
          request.frame = animations_[k].frame;
        }
      }
      // A strip that cannot be drawn still takes its space; only the painting is skipped.
      drawable = count != 0 && request.frame < count;
      natural_frame = frame;
    }
    request.size = {Scaled(natural_frame.cx, a.width, a.width_percent),
                    Scaled(natural_frame.cy, a.height, a.height_percent)};
  }
  if (!FitsPicture(request.size.cx, request.size.cy)) return;

  // Both style and hover style are consulted, so the box keeps its size when the pointer moves
  // over it.
  request.options.shadow = ((a.style | a.hot_style) & (ImgShadow | ImgSoftShadow)) != 0;
  // A zero side gives no hot area and no painting, but the box still advances the pen.
  const bool drawn = request.size.cx != 0 && request.size.cy != 0;
  SIZE box = request.size;
  if (request.options.shadow && drawn) {
    box.cx += kShadowOffsetX;
    box.cy += kShadowOffsetY;
  }
  const int room = ClampCoordinate(std::int64_t{pass_.rect.right} - pass_.pen.x);
  // Moved to the next line when something stands before it (never leaving an empty line).
  if (wrap_width_ != 0 && pass_.line_width() != 0 && box.cx > room && !pass_.line_empty()) {
    EndLine(1, true);
  }
  // Measuring records the line's alignment, while drawing uses up the line's remaining width
  // instead.
  if (pass_.measuring()) {
    MeasuredLine().alignment = style_.h_align;
  } else {
    pass_.remaining_width -= box.cx;
  }
  const int y = PlaceBox(box.cy);
  const int x = pass_.pen.x;
  if (!pass_.measuring() && drawn) {
    AddHotArea(RECT{x, y, AddClamped(x, box.cx), AddClamped(y, box.cy)});
    // The image is hot when it sits inside a link and that link is the hovered one.
    const bool hot = style_.link_kind != LinkKind::None && pass_.link == hovered_link_;
    int& flags = request.options.flags;
    flags = hot ? a.hot_style : a.style;
    request.options.effect_colour = kShadowColor;
    // When disabled, the bits in 0xFF00 are kept and the rest are replaced by ImgColorize in the
    // disabled colour.
    if (!colors_enabled()) {
      flags = (flags & 0xFF00) | ImgColorize;
      request.options.effect_colour = disabled_color();
    }
    request.at = {x, y};
    if (drawable) PaintImage(painter_, dc_, request);
  }
  // The pen advances by the box, shadow included, clamped like every other position.
  pass_.pen.x = AddClamped(x, box.cx);
}

}  // namespace vocabrix
