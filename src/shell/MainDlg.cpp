#include "shell/MainDlg.h"

#include <QApplication>
#include <QCloseEvent>
#include <QContextMenuEvent>
#include <QEventLoop>
#include <QGuiApplication>
#include <QIcon>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPixmap>
#include <QScreen>
#include <QShortcut>
#include <QWindow>

#include "app/VoicePlayer.h"
#include "controls/IconButton.h"
#include "platform/desktop/MessageBox.h"
#include "platform/desktop/OwnerWindow.h"
#include "platform/desktop/PopupMenu.h"
#include "platform/raster/GbkQt.h"
#include "platform/raster/GdiResource.h"
#include "platform/raster/GdiText.h"
#include "resources/Menus.h"
#include "resources/ResourceIds.h"
#include "shell/AboutDlg.h"
#include "shell/TrayArea.h"
#include "shell/TrayIcon.h"

namespace vocabrix {
namespace {

constexpr int kWindowWidth = 720;
constexpr int kWindowHeight = 600;

struct ButtonSpec {
  unsigned id;
  const char* caption;  // GBK; empty for none
  int icon;
  // Text colours: hot, normal, focus; the hide button keeps the defaults.
  bool coloured;
  COLORREF hot;
  COLORREF normal;
  COLORREF focus;
};

constexpr COLORREF kYellow = RGB(255, 255, 0);
constexpr COLORREF kPink = RGB(255, 166, 255);
constexpr COLORREF kWhite = RGB(255, 255, 255);

constexpr std::array<ButtonSpec, 4> kButtons = {{
    {IDC_HIDE_TO_TRAY, "", IDI_HIDE_TO_TRAY, false, 0, 0, 0},
    {IDC_TAB_WORD_LIBRARY, "词库", IDI_WORD_LIBRARY, true, kYellow, kPink, kPink},
    {IDC_TAB_STUDY, "记单词", IDI_STUDY, true, kYellow, kWhite, kWhite},
    {IDC_TAB_SPONSOR, "赞助广告", IDI_SPONSOR, true, kYellow, kWhite, kWhite},
}};

// The button's rectangle (left, top, right, bottom) in a client area of W x H.
QRect ButtonRect(unsigned id, int W, int H) {
  switch (id) {
    case IDC_HIDE_TO_TRAY:
      return QRect(QPoint(W - 24, 6), QPoint(W - 5 - 1, 23 - 1));
    case IDC_TAB_WORD_LIBRARY:
      return QRect(QPoint(8, H - 25), QPoint(78 - 1, H - 5 - 1));
    case IDC_TAB_STUDY:
      return QRect(QPoint(98, H - 25), QPoint(168 - 1, H - 5 - 1));
    default:
      return QRect(QPoint(188, H - 25), QPoint(268 - 1, H - 5 - 1));
  }
}

// Whether a window `width` wide at `top_left` has its drag strip on a screen, and the desktop
// lets a window choose its place (Wayland does not).
bool PlaceOnAScreen(QPoint top_left, int width) {
  if (QGuiApplication::platformName().startsWith(QStringLiteral("wayland"))) return false;
  const QRect strip(top_left, QSize(width, 25));
  for (const QScreen* screen : QGuiApplication::screens()) {
    const QRect shown = screen->availableGeometry().intersected(strip);
    if (shown.width() >= 100 && shown.height() >= 10) return true;
  }
  return false;
}

// A view that is not built yet: an empty panel of the skin's paper colour.
QWidget* Placeholder(QWidget* parent) {
  auto* view = new QWidget(parent);
  view->setAutoFillBackground(true);
  QPalette palette = view->palette();
  palette.setColor(QPalette::Window, QColor(252, 248, 236));
  view->setPalette(palette);
  return view;
}

}  // namespace

CMainDlg::CMainDlg(Options options, QWidget* parent)
    : QDialog(parent, Qt::Window | Qt::FramelessWindowHint), options_(std::move(options)) {
  setAttribute(Qt::WA_OpaquePaintEvent);  // the skin covers every pixel: nothing is erased
  OnInitDialog();
}

CMainDlg::~CMainDlg() {
  OnDestroy();
}

void CMainDlg::OnInitDialog() {
  setWindowIcon(QIcon(QPixmap::fromImage(LoadIconResourceImage(IDI_VOCABRIX))));
  setGeometry(0, 0, kWindowWidth, kWindowHeight);
  const int W = kWindowWidth;
  const int H = kWindowHeight;

  // LoadSkin: the buttons, then the skin pieces.
  tab_font_.Reset(CreatePointFont(90, "宋体"));
  caption_font_.Reset(CreatePointFont(100, "宋体"));
  for (std::size_t i = 0; i < kButtons.size(); ++i) {
    const ButtonSpec& spec = kButtons[i];
    auto* button = new CIconButton(this);
    buttons_[i] = button;
    button->setGeometry(ButtonRect(spec.id, W, H));
    button->setText(GbkToQString(spec.caption));
    if (spec.coloured) {
      button->SetFont(tab_font_.handle(), true);
    }
    button->SetIcons(spec.icon, 0);
    button->UseParentBackground(true);
    button->SetBorderVisible(false, true);
    if (spec.coloured) {
      button->SetStateColor(CIconButton::HotText, spec.hot, true);
      button->SetStateColor(CIconButton::NormalText, spec.normal, true);
      button->SetStateColor(CIconButton::FocusText, spec.focus, true);
    }
    const unsigned id = spec.id;
    connect(button, &QAbstractButton::clicked, this, [this, id] { OnCommand(id); });
    button->show();
  }
  LoadSkin(W, H);

  view_frame_ =
      QRect(w(kLeft), h(kTopLeft), W - w(kRight) - w(kLeft), H - h(kBottomLeft) - h(kTopLeft));
  saved_placement_ = geometry();
  TrayIconAdd(
      this, kTrayIconId,
      {.icon_resource = IDI_VOCABRIX,
       .gbk_tooltip = kMainCaption,
       .on_activated = [this](QSystemTrayIcon::ActivationReason reason,
                              QPoint screen_point) { OnTrayActivated(reason, screen_point); },
       .on_area_gone = [this] { OnTrayAreaGone(); }});

  word_library_ = options_.make_word_library ? options_.make_word_library(this) : Placeholder(this);
  word_library_->setGeometry(view_frame_);
  word_library_->show();
  study_ = options_.make_study ? options_.make_study(this) : Placeholder(this);
  study_->setGeometry(view_frame_);
  study_->hide();
  // The keys: Ctrl+1 and Ctrl+2 show the views as their tabs do, Ctrl+F the word library's
  // search box; the focus starts there. Tab goes through the view, then the tabs along the
  // bottom, then the hide button.
  const std::pair<QKeySequence, std::function<void()>> keys[] = {
      {QKeySequence(Qt::CTRL | Qt::Key_1), [this] { ShowView(true); }},
      {QKeySequence(Qt::CTRL | Qt::Key_2), [this] { ShowView(false); }},
      {QKeySequence(Qt::CTRL | Qt::Key_F), [this] { ShowView(true); }}};
  for (const auto& [sequence, action] : keys) {
    connect(new QShortcut(sequence, this), &QShortcut::activated, this, action);
  }
  setTabOrder(buttons_[3], buttons_[0]);
  if (options_.start_with_study) {
    word_library_->hide();
    study_->show();
  }
  (options_.start_with_study ? study_ : word_library_)->setFocus();

  if (options_.position && PlaceOnAScreen(*options_.position, width())) {
    move(*options_.position);
  } else if (const QScreen* screen = QGuiApplication::primaryScreen()) {
    QRect centred(QPoint(0, 0), size());
    centred.moveCenter(screen->availableGeometry().center());
    move(centred.topLeft());
  }
  setWindowTitle(GbkToQString(kMainCaption));
  website_timer_.setInterval(kWebsiteTimerPeriodMs);
  connect(&website_timer_, &QTimer::timeout, this, [this] { OnWebsiteTimer(); });
  website_timer_.start();

  StartReminder();
}

void CMainDlg::StartReminder() {
  reminder_.reset();
  if (options_.reminder.enabled) {
    ReminderOptions reminder = options_.reminder;
    reminder.show_in_tooltip = [](const QString& line) {
      if (CTrayArea* tray = TrayIconObject()) tray->SetToolTipText(line);
    };
    reminder.open_review = [this](const std::string& index_path, const std::string& theme) {
      if (!isVisible() || isMinimized()) RestoreFromTray();
      OnCommand(IDC_TAB_STUDY);
      if (options_.open_review) options_.open_review(study_, index_path, theme);
    };
    reminder_ = std::make_unique<CDailyReminder>(std::move(reminder));
  }
}

CIconButton* CMainDlg::button(unsigned id) const {
  for (std::size_t i = 0; i < kButtons.size(); ++i) {
    if (kButtons[i].id == id) return buttons_[i];
  }
  return nullptr;
}

void CMainDlg::paintEvent(QPaintEvent*) {
  if (!skin_loaded_) return;
  BackBuffer buffer(width(), height(), devicePixelRatioF());
  PaintSkin(buffer.dc(), width(), height());
  QPainter painter(this);
  buffer.PaintTo(painter);
  // Each button takes the skin behind it, in the order of their ids.
  for (CIconButton* button : buttons_) button->CaptureBackground(buffer.dc());
}

void CMainDlg::OnCommand(unsigned command) {
  switch (command) {
    case IDC_HIDE_TO_TRAY:
      HideToTray();
      break;
    case IDC_TAB_WORD_LIBRARY:
      ShowView(true);
      break;
    case IDC_TAB_STUDY:
      ShowView(false);
      break;
    case IDC_TAB_SPONSOR:
    case ID_TRAY_WEBSITE:
    case ID_TRAY_VOICE_DOWNLOAD:
      OpenWebsite(options_.opener, options_.program_dir);
      break;
    case ID_TRAY_FEEDBACK:
      SendFeedbackMail(options_.opener);
      break;
    case ID_TRAY_ABOUT:
      if (options_.run_about) {
        options_.run_about(this);
      } else {
        // Over the main window as the message boxes are (at the screen's centre while hidden).
        CAboutDlg about(OwnerWindow());
        about.exec();
      }
      break;
    case ID_TRAY_SETTINGS:
      if (options_.run_settings) options_.run_settings(this);
      if (options_.reminder_settings) {
        // The reminder as the page left it; where it looks and its clock stay the window's.
        const ReminderOptions now = options_.reminder_settings();
        options_.reminder.enabled = now.enabled;
        options_.reminder.time = now.time;
        options_.reminder.last_shown = now.last_shown;
        options_.reminder.store_last_shown = now.store_last_shown;
        options_.reminder.day_start_hour = now.day_start_hour;
        StartReminder();
      }
      break;
    case ID_TRAY_EXIT:
      ConfirmExit();
      break;
    default:
      break;
  }
}

void CMainDlg::ShowView(bool word_library) {
  word_library_->setVisible(word_library);
  study_->setVisible(!word_library);
  // The keys go to the view shown (its focus proxy: the search box, the study grid).
  (word_library ? word_library_ : study_)->setFocus(Qt::ShortcutFocusReason);
  if (options_.keep_view) options_.keep_view(word_library);
}

void CMainDlg::OnTrayActivated(QSystemTrayIcon::ActivationReason reason, QPoint screen_point) {
  switch (reason) {
    case QSystemTrayIcon::Context:
      // Where the host asks for it: a panel puts the menu beside its icon.
      ShowTrayMenu(screen_point);
      break;
    case QSystemTrayIcon::DoubleClick:
      RestoreFromTray();
      break;
    case QSystemTrayIcon::Trigger:
      // StatusNotifierItem hosts send only this single activation. While the window is shown it
      // comes to the front and stays: an XEmbed double click starts with a single click, and
      // hiding there would make the window blink away and back.
      Present();
      break;
    default:
      break;
  }
}

void CMainDlg::OnTrayAreaGone() {
  // The icon was the only way back to a hidden window.
  if (!isVisible() && !destroyed_) RestoreFromTray();
}

void CMainDlg::ShowTrayMenu(QPoint screen_point) {
  activateWindow();
  OnCommand(TrackPopupMenu(LoadMenuPopup(IDR_MENUS, 0), screen_point));
}

bool CMainDlg::TrayAvailable() const {
  return options_.tray_available ? options_.tray_available() : TrayIconAvailable();
}

int CMainDlg::RunModal() {
  // QDialog::exec() ends its loop whenever the dialog is hidden, and this window hides itself
  // to the notification area: the run waits for the end of the dialog instead.
  QEventLoop loop;
  connect(this, &QDialog::finished, &loop, &QEventLoop::quit);
  show();
  if (!destroyed_) loop.exec(QEventLoop::DialogExec);
  return result();
}

void CMainDlg::HideToTray() {
  saved_placement_ = geometry();
  if (!TrayAvailable()) {
    // Without a notification area a hidden window could not be brought back: minimise instead.
    showMinimized();
    return;
  }
  hide();
}

void CMainDlg::RestoreFromTray() {
  setGeometry(saved_placement_);
  showNormal();
  raise();
  activateWindow();
}

void CMainDlg::Present() {
  if (!isVisible()) {
    RestoreFromTray();
  } else {
    // Minimised (by the hide button without a notification area, or by the task bar), the
    // window comes back where it was: the placement saved at the last hiding may be older.
    if (isMinimized()) showNormal();
    raise();
    activateWindow();
  }
  // A question or dialog open over the window keeps the keys: it comes to the front with it.
  if (QWidget* modal = QApplication::activeModalWidget(); modal != nullptr && modal != this) {
    modal->raise();
    modal->activateWindow();
  }
}

void CMainDlg::ConfirmExit() {
  if (ShowMessageBox(kExitQuestion, "提示", MB_YESNO) == IDYES) reject();
}

void CMainDlg::OnWebsiteTimer() {
  const std::time_t now = options_.clock();
  if (now - last_website_opening_ >= kWebsiteInterval &&
      (!options_.open_website || options_.open_website())) {
    OpenWebsite(options_.opener, options_.program_dir);
  }
  last_website_opening_ = options_.clock();
}

bool CMainDlg::InDragStrip(QPoint client, int window_width) {
  return client.x() >= 1 && client.y() >= 1 && client.x() < window_width - 2 && client.y() < 25;
}

void CMainDlg::keyPressEvent(QKeyEvent* event) {
  // Enter and Escape would end the dialog: the main window ends only through the exit question.
  switch (event->key()) {
    case Qt::Key_Escape:
    case Qt::Key_Return:
    case Qt::Key_Enter:
      event->accept();
      return;
    default:
      QDialog::keyPressEvent(event);
  }
}

void CMainDlg::mousePressEvent(QMouseEvent* event) {
  if (event->button() == Qt::LeftButton && InDragStrip(event->position().toPoint(), width())) {
    // The window manager moves the window; where there is none, it follows the pointer.
    if (windowHandle() == nullptr || !windowHandle()->startSystemMove()) {
      drag_offset_ = std::make_unique<QPoint>(event->globalPosition().toPoint() - pos());
    }
    event->accept();
    return;
  }
  QDialog::mousePressEvent(event);
}

void CMainDlg::contextMenuEvent(QContextMenuEvent* event) {
  // The caption band offers the tray menu: where the desktop has no notification area it is the
  // only way to About and to the exit.
  if (event->reason() == QContextMenuEvent::Mouse && InDragStrip(event->pos(), width())) {
    event->accept();
    ShowTrayMenu(event->globalPos());
    return;
  }
  QDialog::contextMenuEvent(event);
}

void CMainDlg::closeEvent(QCloseEvent* event) {
  // The window manager's close (Alt+F4): to the notification area where there is one, else the
  // exit question. The window never closes by itself; QDialog's would end the program unasked.
  event->ignore();
  if (TrayAvailable()) {
    HideToTray();
  } else {
    ConfirmExit();
  }
}

void CMainDlg::mouseMoveEvent(QMouseEvent* event) {
  if (drag_offset_ && (event->buttons() & Qt::LeftButton)) {
    move(event->globalPosition().toPoint() - *drag_offset_);
    event->accept();
    return;
  }
  QDialog::mouseMoveEvent(event);
}

void CMainDlg::mouseReleaseEvent(QMouseEvent* event) {
  drag_offset_.reset();
  QDialog::mouseReleaseEvent(event);
}

void CMainDlg::done(int result) {
  QDialog::done(result);
  OnDestroy();
}

void CMainDlg::OnDestroy() {
  if (destroyed_) return;
  destroyed_ = true;
  website_timer_.stop();
  if (options_.keep_position) {
    options_.keep_position(isVisible() && !isMinimized() ? pos() : saved_placement_.topLeft());
  }
  reminder_.reset();  // its worker ends before the window's parts go
  if (options_.player != nullptr) options_.player->DestroyPlayer();
  TrayIconDelete(this, kTrayIconId);
}

}  // namespace vocabrix
