// CMainDlg: the program's only top-level window. A borderless, skinned 720 x 600 dialog that
// draws its frame from eight bitmaps, cuts magenta corner pixels out of its shape, can be dragged
// by the 24-pixel strip along its top, and shows one of the two views (word library, study) in
// the rectangle inside the frame. Four image buttons sit on the skin: hide to the notification
// area (top right) and three tabs along the bottom. Ctrl+1 and Ctrl+2 show the views as the
// tabs do, Ctrl+F the word library with its search box; the view shown takes the keys. It owns the
// notification-area icon for its whole life and a timer that opens the product website every six
// hours at most (unless the learner turned it off in the
// settings).
//
// Contract. Everything outside the window comes in through Options: the program directory, the
// voice player it destroys when it closes, the clock, the opener of web and mail addresses, how
// the About box runs and whether the desktop has a notification area, so that tests open no
// browser and wait for no wall clock. The buttons' clicks and the tray menu's choices end in
// OnCommand (the buttons' ids, the menu's commands); the tray icon's activations reach it queued
// (see TrayIcon.h): the context click shows the tray menu at the point the click names (where a
// StatusNotifierItem host asks for it, else the pointer), a double click restores the window,
// a single click (all a StatusNotifierItem host sends) restores it too, or brings the shown
// window to the front. The tray menu also opens from a right click on the caption band, for
// desktops without a notification area. A hidden window comes back by itself when the
// notification area goes away. The window manager's close hides the window to the notification
// area where there is one, else asks the exit question. The daily reminder (DailyReminder.h)
// puts its line in the icon's tooltip where the desktop has no notification service, and its
// action shows the window on the study view and opens the review there. When it closes (the exit
// question answered Yes, or any other end of its modal run) it destroys the player, then removes
// the tray icon, once. User-interface thread only.
#pragma once

#include <array>
#include <ctime>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include <QDialog>
#include <QPoint>
#include <QRect>
#include <QSystemTrayIcon>
#include <QTimer>

#include "drawing/BitmapHelpers.h"
#include "platform/raster/Gdi.h"
#include "shell/DailyReminder.h"
#include "shell/Links.h"

namespace vocabrix {

class CIconButton;
class CVoicePlayer;

// Control and command ids of the window.
inline constexpr int IDC_VIEW_FRAME = 1000;
inline constexpr unsigned IDC_HIDE_TO_TRAY = 300;
inline constexpr unsigned IDC_TAB_WORD_LIBRARY = 301;
inline constexpr unsigned IDC_TAB_STUDY = 302;
inline constexpr unsigned IDC_TAB_SPONSOR = 303;
inline constexpr unsigned kTrayIconId = 128;
inline constexpr int kWebsiteTimerId = 2000;
inline constexpr int kWebsiteTimerPeriodMs = 10'000;
inline constexpr std::time_t kWebsiteInterval = 21'600;  // six hours

inline constexpr char kMainCaption[] = "Vocabrix英语";
inline constexpr char kExitQuestion[] = "你确定要退出【Vocabrix英语】?";

class CMainDlg : public QDialog {
 public:
  struct Options {
    std::string program_dir;         // ends with '/', or empty for the current directory
    CVoicePlayer* player = nullptr;  // destroyed (DestroyPlayer) when the window closes
    std::function<std::time_t()> clock = [] { return std::time(nullptr); };
    UrlOpener opener = DesktopUrlOpener();
    std::function<void(QWidget* owner)> run_about;  // empty: a modal CAboutDlg
    std::function<bool()> tray_available;           // empty: ask the desktop
    // The two views; empty makes a plain placeholder widget.
    std::function<QWidget*(QWidget* parent)> make_word_library;
    std::function<QWidget*(QWidget* parent)> make_study;
    // Whether the website timer opens the website, asked at each opening; empty: it does.
    std::function<bool()> open_website;
    // Runs the settings page (the menu's 设置); empty: the command does nothing.
    std::function<void(QWidget* owner)> run_settings;
    // The reminder's switch, time, last day and day hour as the settings have them, read again
    // once the settings page has closed (the reminder then starts anew with them); empty: the
    // reminder stays as it started.
    std::function<ReminderOptions()> reminder_settings;
    // What the window starts with: the study view instead of the word library, and its place
    // (taken where the desktop lets a window choose it and the window's top strip would be on a
    // screen; else centred). Told the view the learner shows, and the window's place when it
    // closes.
    bool start_with_study = false;
    std::optional<QPoint> position;
    std::function<void(bool word_library)> keep_view;
    std::function<void(QPoint position)> keep_position;
    // The daily reminder (off by default). The window gives it the tooltip of its icon and opens
    // a review it asks for on the study view, shown, through `open_review` (the study view,
    // the archive's index path and theme); its own `show_in_tooltip` and `open_review` are not
    // used.
    ReminderOptions reminder;
    std::function<void(QWidget* study_view, const std::string& index_path,
                       const std::string& theme)>
        open_review;
  };

  explicit CMainDlg(Options options, QWidget* parent = nullptr);
  ~CMainDlg() override;

  // Shows the window and runs it modally until it ends (the exit question answered Yes, or any
  // other end of its run); returns the result. Unlike QDialog::exec(), hiding the window to the
  // notification area does not end the run.
  int RunModal();

  // The commands of the buttons and of the tray menu.
  void OnCommand(unsigned command);
  void HideToTray();
  void RestoreFromTray();
  // Shows the window wherever it is (hidden to the notification area, minimised, behind others)
  // and brings it to the front with the dialog open over it, if any.
  void Present();
  void ConfirmExit();
  // One tick of the website timer.
  void OnWebsiteTimer();

  // Whether a client point lies in the drag strip: (1, 1) to (width - 2, 25), left and top
  // inclusive.
  static bool InDragStrip(QPoint client, int window_width);
  // The window's shape for a skin drawn in `dc`: the whole W x H rectangle without the magenta
  // pixels of the four 5 x 5 corner squares (magenta elsewhere stays). The caller deletes it.
  static HRGN ShapeFromSkin(HDC dc, int width, int height);
  // The skin drawn off screen, as the window shows it (W x H).
  QImage SkinImage() const;

  QWidget* word_library_view() const { return word_library_; }
  QWidget* study_view() const { return study_; }
  CDailyReminder* reminder() const { return reminder_.get(); }
  CIconButton* button(unsigned id) const;
  bool skin_loaded() const { return skin_loaded_ != 0; }
  QRect saved_placement() const { return saved_placement_; }

 protected:
  void paintEvent(QPaintEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void contextMenuEvent(QContextMenuEvent* event) override;
  void closeEvent(QCloseEvent* event) override;
  void done(int result) override;

 private:
  // (Re)starts the daily reminder from options_.reminder; none while it is off.
  void StartReminder();
  struct SkinPiece {
    CBitmap bitmap;
    SIZE size;
  };
  enum Piece { kTopLeft, kTop, kTopRight, kLeft, kRight, kBottomLeft, kBottom, kBottomRight };

  void OnInitDialog();
  void LoadSkin(int width, int height);
  // Draws the skin and the caption into `dc` (W x H) and shapes the window from it.
  void PaintSkin(HDC dc, int width, int height);
  void ShapeWindow(HDC dc, int width, int height);
  void OnTrayActivated(QSystemTrayIcon::ActivationReason reason, QPoint screen_point);
  void OnTrayAreaGone();
  void ShowTrayMenu(QPoint screen_point);
  bool TrayAvailable() const;
  void ShowView(bool word_library);
  // The close steps: the player, then the tray icon; once.
  void OnDestroy();
  int w(Piece piece) const { return skin_[piece].size.cx; }
  int h(Piece piece) const { return skin_[piece].size.cy; }

  Options options_;
  std::array<SkinPiece, 8> skin_{};
  int skin_loaded_ = 0;
  QRect saved_placement_;
  GdiOwner<HFONT> tab_font_;
  GdiOwner<HFONT> caption_font_;
  std::array<CIconButton*, 4> buttons_{};  // ids 300 to 303; children of the window
  QWidget* word_library_ = nullptr;
  QWidget* study_ = nullptr;
  QRect view_frame_;
  QTimer website_timer_;
  std::time_t last_website_opening_ = 0;
  std::unique_ptr<CDailyReminder> reminder_;
  std::unique_ptr<QPoint> drag_offset_;  // while the window is moved by hand
  bool destroyed_ = false;
};

}  // namespace vocabrix
