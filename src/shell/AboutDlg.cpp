/*
 * Builds the About dialog as two labels in a vertical layout: the picture, converted from a GDI
 * bitmap resource into a QPixmap, and the plain text that AboutText assembles in GBK and converts
 * once to a QString.
 */
#include "shell/AboutDlg.h"

#include <QLabel>
#include <QPixmap>
#include <QVBoxLayout>

#include "platform/raster/GbkQt.h"
#include "platform/raster/Gdi.h"
#include "platform/raster/GdiResource.h"
#include "platform/raster/GdiText.h"
#include "platform/text/Gbk.h"
#include "resources/ResourceIds.h"
#include "shell/ShellSettings.h"

namespace vocabrix {
namespace {

// The dialog's font: 9-point "宋体", as in every dialog of the program.
QFont DialogQtFont() {
  GdiOwner<HFONT> font(CreatePointFont(90, "宋体"));
  return QtFont(font.handle());
}

}  // namespace

std::string CAboutDlg::AboutText() {
  // The settings are ASCII or UTF-8; the window's texts are GBK.
  return std::string(kProductName) + "\n" + "\n" + " 版本:     1.2 \n" +
         " 程序开发: " + Utf8ToGbk(DeveloperName()) + "\n" +
         " 邮箱:     " + Utf8ToGbk(FeedbackEmail()) + "\n" +
         " 网站:     " + Utf8ToGbk(WebsiteHostName());
}

CAboutDlg::CAboutDlg(QWidget* parent) : QDialog(parent) {
  setWindowTitle(GbkToQString(kAboutCaption));
  setFont(DialogQtFont());
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(7, 7, 7, 7);
  auto* picture = new QLabel(this);
  GdiOwner<HBITMAP> bitmap(LoadBitmap(IDB_ABOUT));
  // A bitmap that fails to load leaves the picture label empty; the text is still shown.
  if (bitmap) picture->setPixmap(QPixmap::fromImage(BitmapToImage(bitmap.handle())));
  layout->addWidget(picture);
  auto* text = new QLabel(GbkToQString(AboutText()), this);
  // Plain text keeps a setting that happens to look like markup from being rendered as rich text.
  text->setTextFormat(Qt::PlainText);
  layout->addWidget(text);
  // SetFixedSize sizes the dialog to its layout's size hint and stops the user from resizing it.
  layout->setSizeConstraint(QLayout::SetFixedSize);
}

}  // namespace vocabrix
