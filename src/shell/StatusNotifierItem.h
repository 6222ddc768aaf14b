// The program's icon on a StatusNotifierItem host (KDE Plasma, Ubuntu's GNOME with AppIndicator,
// most panels): an org.kde.StatusNotifierItem object on the session bus, at /StatusNotifierItem
// under a name of this process's own, registered with the org.kde.StatusNotifierWatcher service.
//
// Contract. The item is exported for its whole life and registers whenever there is a watcher
// to take it: at once when one is on the bus, and again each time one comes (a panel that starts
// after the program, or restarts), and each time the watcher says a host has registered or gone.
// Nothing waits for the bus: the registration and the question whether a host is there are sent
// and their answers taken when they come, so that a panel that hangs never stops the window.
// HostShown says whether a host shows the item now (the watcher took it and has a host), as the
// last answer said; Answered whether that answer holds: the watcher answered the last question,
// or there is no watcher (or no bus) to ask. Until the first answer, and after a question the
// watcher left unanswered (5 s), the item counts as not shown and is not answered; the watcher
// is then asked again, one question at a time, until it answers or leaves the bus. HostChanged
// is emitted when either changes. A host's Activate, SecondaryActivate and ContextMenu
// come out as Activated with the reason Trigger, MiddleClick and Context and the screen point the
// host gave (where it wants the menu). Without a session bus the item exists but nothing shows it.
// User-interface thread only.
#pragma once

#include <cstdint>

#include <QDBusConnection>
#include <QDBusError>
#include <QImage>
#include <QObject>
#include <QPoint>
#include <QString>
#include <QSystemTrayIcon>

namespace vocabrix {

class CStatusNotifierItem : public QObject {
  Q_OBJECT

 public:
  CStatusNotifierItem(const QImage& icon, const QString& title, QObject* parent = nullptr);
  ~CStatusNotifierItem() override;

  bool HostShown() const { return host_shown_; }
  bool Answered() const { return answered_; }
  // The bus name the item is registered under; empty when it is not on a bus.
  const QString& service() const { return service_; }

  const QImage& icon() const { return icon_; }
  const QString& title() const { return title_; }
  // The tooltip's text below the title (empty: none); a host is told when it changes.
  const QString& tooltip_text() const { return tooltip_text_; }
  void SetToolTipText(const QString& text);

 signals:
  void Activated(QSystemTrayIcon::ActivationReason reason, QPoint screen_point);
  void HostChanged();

 private slots:
  // Registers with the watcher and asks whether a host is there, without waiting.
  void Refresh();

 private:
  void OnWatcherOwnerChanged(const QString& new_owner);
  // The answer to the latest question: `shown` read from it unless `error` says there was none.
  void OnAnswer(bool shown, const QDBusError& error);
  void SetState(bool shown, bool answered);

  QDBusConnection bus_;
  QString service_;
  QImage icon_;
  QString title_;
  QString tooltip_text_;
  bool host_shown_ = false;
  bool answered_ = true;
  // Each question to the watcher gets the next number; only the answer to the latest counts.
  std::uint64_t question_ = 0;
};

}  // namespace vocabrix
