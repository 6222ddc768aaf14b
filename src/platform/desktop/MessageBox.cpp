#include "platform/desktop/MessageBox.h"

#include <QMessageBox>
#include <QPointer>

#include "platform/desktop/OwnerWindow.h"
#include "platform/raster/GbkQt.h"

namespace vocabrix {
namespace {

QString& Caption() {
  static QString caption;
  return caption;
}

MessageBoxPresenter& Presenter() {
  static MessageBoxPresenter presenter;
  return presenter;
}

int ShowQtMessageBox(std::string_view gbk_text, const QString& caption, unsigned type) {
  // Over the window it belongs to (Qt centres a dialog over its parent); made on the heap, as
  // that window could be destroyed while the box is open, and the box with it.
  const QPointer<QMessageBox> box = new QMessageBox(OwnerWindow());
  box->setWindowTitle(caption);
  box->setText(GbkToQString(gbk_text));
  switch (type & 0xF0) {
    case MB_ICONERROR:
      box->setIcon(QMessageBox::Critical);
      break;
    case MB_ICONQUESTION:
      box->setIcon(QMessageBox::Question);
      break;
    case MB_ICONWARNING:
      box->setIcon(QMessageBox::Warning);
      break;
    case MB_ICONINFORMATION:
      box->setIcon(QMessageBox::Information);
      break;
    default:
      break;
  }
  // Enter answers with the first button, as on Windows, whatever order the desktop's Qt theme
  // lays the buttons out in (GNOME's puts 否 first, and Qt would give Enter to the button with
  // the focus).
  switch (type & 0x0F) {
    case MB_OKCANCEL:
      box->setStandardButtons(QMessageBox::Ok | QMessageBox::Cancel);
      box->setDefaultButton(QMessageBox::Ok);
      break;
    case MB_YESNO:
      box->setStandardButtons(QMessageBox::Yes | QMessageBox::No);
      box->setDefaultButton(QMessageBox::Yes);
      break;
    default:
      box->setStandardButtons(QMessageBox::Ok);
      break;
  }
  const int answer = box->exec();
  if (box == nullptr) {
    // Gone with its window before the learner answered: the answer that changes nothing.
    switch (type & 0x0F) {
      case MB_OKCANCEL:
        return IDCANCEL;
      case MB_YESNO:
        return IDNO;
      default:
        return IDOK;
    }
  }
  delete box;
  switch (answer) {
    case QMessageBox::Cancel:
      return IDCANCEL;
    case QMessageBox::Yes:
      return IDYES;
    case QMessageBox::No:
      return IDNO;
    default:
      return IDOK;
  }
}

}  // namespace

void SetMessageBoxCaption(const QString& caption) {
  Caption() = caption;
}
const QString& MessageBoxCaption() {
  return Caption();
}

MessageBoxPresenter SetMessageBoxPresenter(MessageBoxPresenter presenter) {
  MessageBoxPresenter previous = std::move(Presenter());
  Presenter() = std::move(presenter);
  return previous;
}

namespace {

int Present(std::string_view gbk_text, const QString& caption, unsigned type) {
  if (Presenter()) return Presenter()(gbk_text, caption, type);
  return ShowQtMessageBox(gbk_text, caption, type);
}

}  // namespace

int ShowMessageBox(std::string_view gbk_text, unsigned type) {
  return Present(gbk_text, Caption(), type);
}

int ShowMessageBox(std::string_view gbk_text, std::string_view gbk_caption, unsigned type) {
  return Present(gbk_text, GbkToQString(gbk_caption), type);
}

}  // namespace vocabrix
