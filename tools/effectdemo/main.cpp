// vocabrix-effects-demo: draws every background effect, border style and image effect of the
// drawing component side by side and writes the picture as a PNG, to look at them as a learner
// would. Usage: vocabrix-effects-demo OUT.png
#include <cstdio>
#include <cstring>
#include <string>

#include <QGuiApplication>
#include <QImage>

#include "drawing/EffectPainter.h"
#include "platform/raster/GdiIcon.h"
#include "platform/raster/GdiResource.h"
#include "platform/raster/GdiText.h"

namespace vocabrix {
namespace {

// The layout fills this canvas: effect rows 100 px apart from y 10, border styles from y 412,
// image effects from y 512, and the last row from y 590 to 654.
constexpr int kWidth = 720;
constexpr int kHeight = 660;

// Each name is looked up by the same number that is cast to BackgroundEffect, so the order must
// follow that enum's values.
const char* const kEffectNames[] = {"solid",      "hgradient",  "vgradient",  "hcgradient",
                                    "vcgradient", "3hgradient", "3vgradient", "noise",
                                    "diagshade",  "hshade",     "vshade",     "hbump",
                                    "vbump",      "softbump",   "hardbump",   "metal"};

void Label(HDC dc, int x, int y, const std::string& text) {
  TextOut(dc, x, y, text.c_str(), static_cast<int>(text.size()));
}

// A 48 x 48 picture on a magenta key: a blue disc with a yellow square and a dark outline.
HBITMAP MakePicture() {
  QImage image(48, 48, QImage::Format_RGB32);
  for (int y = 0; y < 48; ++y) {
    for (int x = 0; x < 48; ++x) {
      // d is the squared distance from the centre. Beyond radius 22 lies the magenta key, then a
      // dark ring down to radius 20, then the blue disc, with the yellow square drawn over both.
      // Pixel (24, 3) has d 441, so it lands on the ring.
      const int dx = x - 24, dy = y - 24, d = dx * dx + dy * dy;
      QRgb c = qRgb(255, 0, 255);
      if (d < 22 * 22) c = qRgb(20, 20, 60);
      if (d < 20 * 20) c = qRgb(40, 110, 220);
      if (x >= 18 && x < 30 && y >= 14 && y < 26) c = qRgb(250, 210, 40);
      image.setPixel(x, y, c);
    }
  }
  return CreateBitmapFromImage(image);
}

// The same picture with a soft alpha edge, for the alpha path.
HBITMAP MakeAlphaPicture() {
  QImage image(48, 48, QImage::Format_ARGB32);
  for (int y = 0; y < 48; ++y) {
    for (int x = 0; x < 48; ++x) {
      const int dx = x - 24, dy = y - 24, d = dx * dx + dy * dy;
      // Alpha is opaque inside radius 14 (d below 196) and fades linearly to 0 at radius 23, since
      // 333 is 529 minus 196. At d 362, alpha is 255 - 166*255/333 = 128.
      const int alpha = d < 14 * 14 ? 255 : d < 23 * 23 ? 255 - (d - 196) * 255 / 333 : 0;
      image.setPixel(x, y, qRgba(220, 60, 40, alpha));
    }
  }
  return CreateBitmapFromImage(image);
}

HICON MakeIcon() {
  QImage image(32, 32, QImage::Format_ARGB32);
  image.fill(0);
  for (int y = 6; y < 26; ++y) {
    for (int x = 6; x < 26; ++x) {
      // This draws diagonal stripes four pixels wide, green where (x + y) % 8 is below 4, on a 20
      // x 20 square inside a transparent border.
      image.setPixel(x, y, (x + y) % 8 < 4 ? qRgba(0, 140, 60, 255) : qRgba(30, 30, 30, 255));
    }
  }
  return CreateIconFromImage(image, 0, 0);
}

void Draw(HDC dc) {
  CEffectPainter painter;
  const RECT all{0, 0, kWidth, kHeight};
  FillRect(dc, &all, GdiOwner<HBRUSH>(CreateSolidBrush(RGB(236, 233, 216))));

  LOGFONT lf;
  lf.lfHeight = 14;
  std::strcpy(lf.lfFaceName, "Verdana");
  const GdiOwner<HFONT> font(CreateFontIndirect(&lf));
  // Declared after font, so C++ destroys it before the font.
  const Selection<HFONT> selected_font(dc, font);
  SetBkMode(dc, TRANSPARENT);

  // Sixteen background effects, four to a row.
  for (int effect = 0; effect < 16; ++effect) {
    // Effect 6 falls in column 2, row 1: x 364, y 110. Its box spans 364,126 to 531,204, under a
    // 16 px label row.
    const int x = 10 + (effect % 4) * 177, y = 10 + (effect / 4) * 100;
    const RECT box{x, y + 16, x + 167, y + 94};
    painter.FillBackground(dc, box,
                           {.effect = static_cast<BackgroundEffect>(effect),
                            .start = RGB(255, 250, 220),
                            .middle = RGB(120, 170, 230),
                            .end = RGB(20, 50, 120),
                            .grain = 5});
    painter.DrawBorder(dc, box, RGB(255, 255, 255), RGB(100, 100, 100), BorderStyle::Solid, 1);
    Label(dc, x, y, std::to_string(effect) + " " + kEffectNames[effect]);
  }

  // Border styles 0 to 6 at widths 1 and 3, then rules.
  const char* const styles[] = {"none",    "solid",      "dashed", "dotted",
                                "dashdot", "dashdotdot", "double"};
  for (int number = 0; number < 7; ++number) {
    const auto style = static_cast<BorderStyle>(number);
    // The seven columns are 101 px apart; the last starts at x 616, so its 90 px box ends at 706.
    // Each style draws a width-1 border, a width-3 border inset by 8 px, and rules of widths 1 and
    // 2.
    const int x = 10 + number * 101, y = 412;
    Label(dc, x, y, styles[number]);
    painter.DrawBorder(dc, {x, y + 18, x + 90, y + 58}, RGB(255, 255, 255), RGB(64, 64, 64), style,
                       1);
    painter.DrawBorder(dc, {x + 8, y + 26, x + 82, y + 50}, RGB(200, 40, 40), RGB(40, 40, 200),
                       style, 3);
    painter.DrawStyledLine(dc, x, y + 70, x + 90, y + 70, RGB(0, 100, 0), style, 1);
    painter.DrawStyledLine(dc, x, y + 80, x + 90, y + 80, RGB(0, 100, 0), style, 2);
  }

  // Image effects on one picture.
  const GdiOwner<HBITMAP> picture(MakePicture());
  const GdiOwner<HBITMAP> alpha_picture(MakeAlphaPicture());
  const GdiOwner<HICON> icon(MakeIcon());
  struct Shot {
    const char* name;
    int flags;
    bool shadow;
  } shots[] = {{"plain", 0, false},
               {"gray", ImgGray, false},
               {"darken", ImgDarken, false},
               {"lighten", ImgLighten, false},
               {"colorize", ImgColorize, false},
               {"invert", ImgInvert, false},
               {"shadow", ImgShadow, true},
               {"soft", ImgSoftShadow, true}};
  const COLORREF shadow_colour = RGB(128, 128, 128);
  // Eight columns sit 88 px apart, each icon 52 px right of its picture. At i 7 the icon ends at x
  // 710.
  for (int i = 0; i < 8; ++i) {
    const int x = 10 + i * 88, y = 512;
    Label(dc, x, y, shots[i].name);
    // Only colorize gets its own colour; every other shot passes the gray shadow colour.
    const COLORREF effect = shots[i].flags == ImgColorize ? RGB(200, 60, 160) : shadow_colour;
    // The key is the magenta that MakePicture paints outside its disc.
    ImageEffectOptions options{.use_key = true,
                               .key = RGB(255, 0, 255),
                               .flags = shots[i].flags,
                               .effect_colour = effect,
                               .shadow = shots[i].shadow,
                               .dx = 4,
                               .dy = 4,
                               .blur_width = 5,
                               .blur_height = 5};
    painter.DrawBitmapEffect(dc, x, y + 18, 48, 48, picture, options);
    // The 32 px icon gets a smaller offset than the 48 px bitmap, which was already drawn with 4.
    options.dx = options.dy = 3;
    painter.DrawIconEffect(dc, x + 52, y + 18, 32, 32, icon, options);
  }
  Label(dc, 10, 590, "alpha");
  // No key is set here, so the picture's edge comes only from its own alpha.
  painter.DrawBitmapEffect(dc, 10, 606, 48, 48, alpha_picture, {});
  Label(dc, 98, 590, "scaled 96x48");
  painter.DrawBitmapEffect(dc, 98, 606, 96, 48, picture,
                           {.use_key = true, .key = RGB(255, 0, 255)});
  Label(dc, 210, 590, "icon 16 / 48 / disabled");
  painter.DrawIconEffect(dc, 210, 606, 16, 16, icon, {});
  painter.DrawIconEffect(dc, 232, 606, 48, 48, icon, {});
  // The platform's DrawState draws the same icon disabled, beside the painter's two sizes.
  DrawState(dc, nullptr, nullptr, icon, 0, 290, 606, 32, 32, DST_ICON | DSS_DISABLED);
  Label(dc, 340, 606, "词库 宋体 / Verdana");
}

}  // namespace
}  // namespace vocabrix

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: vocabrix-effects-demo OUT.png\n");
    return 2;
  }
  // Created before the back buffer and any drawing, so all that follows can use Qt's GUI classes.
  QGuiApplication app(argc, argv);
  vocabrix::BackBuffer buffer(vocabrix::kWidth, vocabrix::kHeight);
  vocabrix::Draw(buffer.dc());
  // With no format given, QImage::save picks the format from the name's extension, so OUT.png
  // gives a PNG. A failed write exits with 1; bad usage exits with 2.
  if (!buffer.Image().save(QString::fromLocal8Bit(argv[1]))) {
    std::fprintf(stderr, "cannot write %s\n", argv[1]);
    return 1;
  }
  return 0;
}
