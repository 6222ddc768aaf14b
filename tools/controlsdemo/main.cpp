// vocabrix-controls-demo: draws the program's custom controls (image button, text label, search
// box, display control) in each of their states side by side and writes the picture as a PNG, to
// look at them as a learner would. Runs on the offscreen platform. Usage:
// vocabrix-controls-demo OUT.png [PROGRAM_DIR]   (the phonetic font is loaded from PROGRAM_DIR)
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include <QApplication>
#include <QImage>
#include <QMouseEvent>
#include <QPainter>

#include "controls/BitmapEdit.h"
#include "controls/IconButton.h"
#include "controls/TextLabel.h"
#include "markup/MarkupLabel.h"
#include "platform/raster/GbkQt.h"
#include "program/PhoneticFont.h"
#include "resources/ResourceIds.h"

namespace vocabrix {
namespace {

constexpr int kWidth = 920;
constexpr int kHeight = 760;
constexpr int kColumn = 150;  // the width of one state's cell

// One control in one state, drawn by the Qt widget itself and placed on the sheet.
struct Sheet {
  // The sheet that main saves as the PNG; every cell is painted into it, not onto a screen.
  QImage image{kWidth, kHeight, QImage::Format_RGB32};
  // Painting stays open on the image until main ends it just before saving.
  QPainter painter{&image};
  QWidget stage;  // the parent of every control: the dialog face behind them
  // The top-left corner of the next cell, starting 8 pixels in from the sheet's edge.
  int y = 8;
  int x = 8;

  Sheet() {
    // The image and the stage get the same face colour, so the edges of a grabbed control blend
    // with the sheet around it.
    image.fill(QColor(236, 233, 216));
    stage.resize(kWidth, kHeight);
    stage.setAutoFillBackground(true);
    QPalette palette = stage.palette();
    palette.setColor(QPalette::Window, QColor(236, 233, 216));
    stage.setPalette(palette);
    // A child widget is only visible while its parent is, so the stage must be shown before Cell
    // shows and grabs each control.
    stage.show();
    painter.setFont(QFont(QStringLiteral("DejaVu Sans"), 8));
  }

  void Row(const char* title) {
    // x still at 8 means the current row is empty and no step down is needed; otherwise the next
    // row starts below the tallest control plus 18 pixels for its caption.
    if (x != 8) y += row_height + 18;
    x = 8;
    row_height = 0;
    painter.setPen(QColor(30, 60, 90));
    painter.drawText(8, y + 10, QString::fromUtf8(title));
    y += 16;
  }

  // Places `widget` (a child of the stage) at the next cell and draws it with a caption below.
  void Cell(QWidget* widget, const char* caption, int width = kColumn) {
    // Wraps to a new row when the cell would cross the right edge: at x = 758 a 150-wide cell ends
    // at 908 and fits, at x = 908 it would not.
    if (x + width > kWidth) {
      y += row_height + 18;
      x = 8;
      row_height = 0;
    }
    widget->move(x, y);
    widget->show();
    // grab renders the widget on its own, so the control's look is copied onto the sheet whatever
    // the offscreen platform shows.
    painter.drawImage(x, y, widget->grab().toImage());
    painter.setPen(QColor(90, 90, 90));
    painter.drawText(x, y + widget->height() + 12, QString::fromUtf8(caption));
    row_height = std::max(row_height, widget->height());
    // The step is the cell width, or the widget's width plus a 10-pixel gap when the widget is
    // wider.
    x += std::max(width, widget->width() + 10);
  }

  int row_height = 0;
};

void Hover(QWidget* widget, QPoint at) {
  // A synthetic move with no button held, at a point in the widget's own coordinates, is enough to
  // make the control draw its hover state.
  QMouseEvent move(QEvent::MouseMove, QPointF(at), widget->mapToGlobal(QPointF(at)), Qt::NoButton,
                   Qt::NoButton, {});
  // sendEvent delivers the event at once, so the control has taken the hover state before the
  // caller grabs it again.
  QApplication::sendEvent(widget, &move);
}

CIconButton* Button(Sheet& sheet, const char* caption, WindowStyle style = BS_PUSHBUTTON) {
  auto* button = new CIconButton(&sheet.stage, style | WS_TABSTOP);
  // A button without a caption is made square at 26 by 26; one with a caption is 96 wide.
  button->resize(caption[0] != '\0' ? 96 : 26, 26);
  button->setText(GbkToQString(caption));
  button->SetIcons(IDI_NEXT_PAGE, CIconButton::IconAutoGray);
  return button;
}

void DrawButtons(Sheet& sheet) {
  sheet.Row("CIconButton: push button (resting icon derived gray)");
  sheet.Cell(Button(sheet, "下一页"), "resting");
  CIconButton* hot = Button(sheet, "下一页");
  sheet.Cell(hot, "hot (pointer over it)");
  // The button is placed first, so its cell starts with the resting look; it is then hovered and
  // grabbed again at its own position, and that grab paints over the first.
  Hover(hot, QPoint(10, 10));
  sheet.painter.drawImage(hot->pos(), hot->grab().toImage());
  CIconButton* pressed = Button(sheet, "下一页");
  // The button is pressed before Cell grabs it, so the single grab shows it down.
  pressed->setDown(true);
  sheet.Cell(pressed, "pressed (moved 1,1)");
  CIconButton* disabled = Button(sheet, "下一页");
  disabled->setEnabled(false);
  sheet.Cell(disabled, "disabled");
  CIconButton* bare = Button(sheet, "");
  sheet.Cell(bare, "no caption: centred");
  CIconButton* coloured = Button(sheet, "下一页");
  coloured->SetStateColor(CIconButton::NormalText, RGB(0, 0, 255), false);
  coloured->SetFaceColor(RGB(255, 255, 255));
  sheet.Cell(coloured, "white face, blue text");

  sheet.Row("CIconButton: check box (ticked / empty icons), frame off");
  for (int state = 0; state < 3; ++state) {
    auto* box = new CIconButton(&sheet.stage, BS_AUTOCHECKBOX | WS_TABSTOP);
    box->resize(96, 26);
    box->setText(GbkToQString("隐藏单词"));
    box->SetIcons(IDI_TICKED, IDI_UNTICKED);
    if (state == 2) box->SetBorderVisible(false, false);
    // The ticks run checked, unchecked, checked: only state 1 is unticked, and that is the one
    // hovered below.
    box->SetChecked(state != 1, false);
    const char* captions[] = {"checked", "unchecked, hot", "checked, frame off"};
    sheet.Cell(box, captions[state]);
    if (state == 1) {
      Hover(box, QPoint(10, 10));
      sheet.painter.drawImage(box->pos(), box->grab().toImage());
    }
  }
}

void DrawLabels(Sheet& sheet) {
  sheet.Row("CTextLabel");
  auto* plain = new CTextLabel(&sheet.stage);
  plain->resize(140, 24);
  plain->SetLabelText("【22691】单词 【1/2270】页");
  sheet.Cell(plain, "default colours");
  auto* coloured = new CTextLabel(&sheet.stage, SS_CENTER | SS_CENTERIMAGE);
  coloured->resize(140, 24);
  coloured->SetBackColor(RGB(255, 252, 170)).SetForeColor(RGB(200, 0, 0));
  coloured->SetLabelText("居中 centred");
  sheet.Cell(coloured, "centred both ways");
  auto* tabbed = new CTextLabel(&sheet.stage, SS_RIGHT);
  tabbed->resize(140, 36);
  tabbed->SetBackColor(RGB(255, 255, 255));
  // A tab and a CRLF inside the label text show how the label lays out a tab stop and a second
  // line.
  tabbed->SetLabelText("右对齐\tright\r\n第二行");
  sheet.Cell(tabbed, "right, tab, two lines");

  sheet.Row("CBitmapEdit (search box)");
  auto* search = new CBitmapEdit(&sheet.stage);
  search->SetBackBitmap(IDB_SEARCH_BOX);
  search->SetTextQuietly("abandon");
  // The 220-pixel cells leave room for the search boxes, which are wider than a standard 150-pixel
  // column.
  sheet.Cell(search, "bitmap 143 with text", 220);
  auto* bare = new CBitmapEdit(&sheet.stage);
  bare->resize(200, 24);
  bare->SetTextQuietly("放弃");
  sheet.Cell(bare, "no bitmap: white", 220);
}

std::string CategoryMenu() {
  const char* names[] = {"全部分类",       "高中英语",    "大学英语四级", "大学英语六级",
                         "研究生英语考试", "托福(TOELF)", "GRE",          "雅思",
                         "医学英语",       "外贸英语",    "职称英语考试"};
  std::string menu =
      "<center><table align=center><tr><td></td></tr>"
      "<tr><td><font color=red><b>   词汇分类   </b></font></td></tr>"
      "<tr><td height=26><hr></td></tr>";
  // The 11 ids match the 11 names; each row is a link whose msg is the category id, and id 2 alone
  // is set bold in magenta.
  for (int id = 0; id < 11; ++id) {
    const std::string number = std::to_string(id);
    if (id == 2) {
      menu += "<tr><td height=26><b><a msg=" + number + "><font size=14 color=magenta>" +
              names[id] + "</font></a></b></td></tr>";
    } else {
      menu += "<tr><td height=26><font size=14><a msg=" + number + ">" + names[id] +
              "</a></font></td></tr>";
    }
  }
  return menu + "</table></center>";
}

// Sample details-panel markup: the word, its transcription in the phonetic font face between
// brackets, a speaker icon linked with msg 5, and a two-line explanation in which each part of
// speech is red italics.
constexpr char kDetails[] =
    "<table align='left' valign='top'><tr><td height=20><b><font size=14>abandon</font></b></td>"
    "</tr><tr><td><font size=12>[</font><font color=blue face='Vocabrix Phonetic Plain'>"
    "X'bCndXn</font><font size=12>]</font> <a msg='5'><icon idres=139 width=16 height=16></a>"
    "</td></tr><tr><td><font face='宋体' size=13><font color=red><i>vt.  </i></font>放弃, 抛弃, "
    "遗弃\n<font color=red><i>n.   </i></font>放任, 无拘束, 狂热</font></td></tr></table>";

CMarkupLabel* MenuPanel(Sheet& sheet) {
  auto* menu = new CMarkupLabel(&sheet.stage, SS_CENTER);
  menu->resize(140, 400);
  menu->SetAlignment(3);
  menu->SetBackgroundEffect(BackgroundEffect::ThreeVGradient, 5);
  menu->SetBackgroundColors(RGB(255, 255, 255), RGB(240, 247, 255), RGB(192, 192, 208));
  menu->SetMargins(4, 2);
  menu->SetMarkupText(CategoryMenu());
  return menu;
}

CMarkupLabel* DetailsPanel(Sheet& sheet) {
  auto* panel = new CMarkupLabel(&sheet.stage);
  panel->resize(280, 110);
  panel->SetAlignment(5);
  panel->SetBackgroundEffect(BackgroundEffect::ThreeHGradient, 5);
  panel->SetBackgroundColors(RGB(255, 252, 170), RGB(240, 247, 255), RGB(255, 255, 255));
  panel->SetMargins(6, 6);
  panel->SetFrameColor(RGB(128, 128, 128), 1, 1);
  // Word wrap is off here; the last panel in DrawMarkup turns it on to show the difference.
  panel->SetWordWrap(false);
  panel->SetMarkupText(kDetails);
  return panel;
}

void DrawMarkup(Sheet& sheet) {
  sheet.Row("CMarkupLabel: category menu, word details (resting, link hovered, disabled)");
  sheet.Cell(MenuPanel(sheet), "category menu", 150);
  CMarkupLabel* hovered_menu = MenuPanel(sheet);
  sheet.Cell(hovered_menu, "a link hovered", 150);
  const auto& areas = hovered_menu->renderer().hot_areas();
  // The hover goes to the fourth hot area, 4 pixels inside its rectangle; the size check keeps the
  // index in range when fewer links were laid out.
  if (areas.size() > 3) {
    Hover(hovered_menu, QPoint(areas[3].rect.left + 4, areas[3].rect.top + 4));
    sheet.painter.drawImage(hovered_menu->pos(), hovered_menu->grab().toImage());
  }
  // The corner is saved before the two details panels are placed, so the disabled panel can go
  // directly below the first one.
  const int top = sheet.y;
  const int left = sheet.x;
  CMarkupLabel* resting = DetailsPanel(sheet);
  sheet.Cell(resting, "details", 300);
  CMarkupLabel* hovered = DetailsPanel(sheet);
  sheet.Cell(hovered, "speaker link hovered", 300);
  // Without a hot area the hover falls back to (2, 2) in an empty RECT, and the second grab looks
  // like the first.
  const RECT speaker = hovered->renderer().hot_areas().empty()
                           ? RECT{}
                           : hovered->renderer().hot_areas().front().rect;
  Hover(hovered, QPoint(speaker.left + 2, speaker.top + 2));
  sheet.painter.drawImage(hovered->pos(), hovered->grab().toImage());
  // 140 pixels clears the 110-pixel panel and its caption; clearing row_height stops a later wrap
  // from adding the height of the panels above.
  sheet.y = top + 140;
  sheet.x = left;
  sheet.row_height = 0;
  CMarkupLabel* disabled = DetailsPanel(sheet);
  disabled->setEnabled(false);
  sheet.Cell(disabled, "disabled (embossed)", 300);
  auto* wrapped = new CMarkupLabel(&sheet.stage);
  wrapped->resize(280, 110);
  wrapped->SetBackgroundColor(RGB(255, 255, 255));
  wrapped->SetMargins(6, 6);
  wrapped->SetFrameColor(RGB(128, 128, 128), 1, 1);
  wrapped->SetMarkupText(
      "<b>Word wrap on:</b> a long line of the explanation breaks at the client width less the "
      "margins; 长的中文释义在字与字之间换行, never inside a character.");
  sheet.Cell(wrapped, "word wrap on", 300);
}

}  // namespace
}  // namespace vocabrix

int main(int argc, char** argv) {
  // One or two arguments are accepted; anything else prints the usage line and exits with status
  // 2.
  if (argc != 2 && argc != 3) {
    std::fprintf(stderr, "usage: vocabrix-controls-demo OUT.png [PROGRAM_DIR]\n");
    return 2;
  }
  // A platform chosen in the environment is kept; otherwise offscreen is set, and it must be set
  // before QApplication is constructed.
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  // The font is loaded before any control is drawn, so markup naming the phonetic face can find
  // it.
  if (argc == 3) vocabrix::LoadPhoneticFont(std::string(argv[2]) + "/");
  vocabrix::Sheet sheet;
  vocabrix::DrawButtons(sheet);
  vocabrix::DrawLabels(sheet);
  vocabrix::DrawMarkup(sheet);
  // Painting on the image is ended before it is written, so everything drawn so far is in the
  // saved PNG.
  sheet.painter.end();
  // The path is taken in the local 8-bit encoding, as the command line gave its bytes.
  if (!sheet.image.save(QString::fromLocal8Bit(argv[1]), "PNG")) {
    std::fprintf(stderr, "vocabrix-controls-demo: cannot write %s\n", argv[1]);
    return 1;
  }
  return 0;
}
