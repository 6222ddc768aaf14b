// The desktop's notification area, of either kind Qt puts an icon in: a StatusNotifierItem host
// on the session bus (KDE Plasma, Ubuntu's GNOME with AppIndicator, most panels: the
// org.kde.StatusNotifierWatcher service with a host registered) or an XEmbed area on the X
// server (older panels, trayer). Qt's Unix desktops choose the kind once a process, when the
// first icon is made: the bus's if a host is registered then, else XEmbed. CTrayArea::Available
// asks the same of the kind chosen, so that a watcher left behind by a panel that went away does
// not count.
//
// A CTrayArea emits Gone when the area it started with (or found later) goes away: a panel that
// quits or restarts. On the bus it hears that at once (the watcher leaving the bus, or its host
// unregistering); an XEmbed area is looked for every second, as Qt tells of that one only inside
// its X11 plugin. User-interface thread only.
#pragma once

#include <QObject>
#include <QTimer>

namespace vocabrix {

class CTrayArea : public QObject {
  Q_OBJECT

 public:
  explicit CTrayArea(QObject* parent = nullptr);

  // Whether the desktop shows notification-area icons now.
  static bool Available();

 signals:
  // The area that was there has gone; emitted once for each going.
  void Gone();

 private slots:
  void Recheck();

 private:
  bool available_ = false;
  QTimer poll_;
};

}  // namespace vocabrix
