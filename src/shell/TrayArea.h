// The program's icon in the desktop's notification area, of either kind: a StatusNotifierItem
// host on the session bus (KDE Plasma, Ubuntu's GNOME with AppIndicator, most panels; our
// CStatusNotifierItem) or an XEmbed area on the X server (older panels, trayer; Qt's
// QSystemTrayIcon). At login a program started with the session often comes up before its
// panel: the icon goes to whichever area is there, and to one that comes later.
//
// Contract. The StatusNotifierItem is on the bus for the whole life of a CTrayArea and goes to
// every watcher that comes. While no host shows it, Qt's icon stands in: Qt puts that one in an
// XEmbed area, one there now or one that comes later. Qt's icon is made only while no host is
// registered and the watcher answers (or there is none), as Qt on a Unix desktop decides once a
// process, when its first icon is made, between a D-Bus icon of its own (a host registered then)
// and XEmbed, asking the watcher and waiting for its answer; it is removed when a host comes.
// Available says whether an area shows the icon now, from what is already known (the watcher's
// last answer, whether Qt's icon sits in an area): it never waits for the bus or the X server, so
// the window's close may ask it. Gone is emitted when the area that showed the icon goes away (a
// panel that quits or restarts, a watcher that stops answering) and no other shows it: on the bus
// it is heard at once, an XEmbed area is looked for every second (Qt tells of that one only
// inside its X11 plugin). Activated carries a click on the icon and the screen point it belongs to:
// where a StatusNotifierItem host asks for the menu, or the pointer at a click on Qt's icon.
// User-interface thread only.
#pragma once

#include <memory>

#include <QImage>
#include <QObject>
#include <QPoint>
#include <QString>
#include <QSystemTrayIcon>
#include <QTimer>

namespace vocabrix {

class CStatusNotifierItem;

class CTrayArea : public QObject {
  Q_OBJECT

 public:
  CTrayArea(const QImage& icon, const QString& tooltip, QObject* parent = nullptr);
  ~CTrayArea() override;

  // Whether an area shows the icon now.
  bool Available() const;
  // The tooltip as Qt's icon shows it: the title given at construction, and below it the text
  // last set.
  QString toolTip() const;
  // Sets the tooltip's text below the title (empty: the title alone), on the icon shown now and
  // on one shown later.
  void SetToolTipText(const QString& text);

 signals:
  void Activated(QSystemTrayIcon::ActivationReason reason, QPoint screen_point);
  // The area that showed the icon has gone; emitted once for each going.
  void Gone();

 private:
  // Chooses Qt's icon or none after a change, and tells of an area that went.
  void Update();
  // Whether Qt's icon sits in an XEmbed area now.
  bool QtIconDocked() const;

  QImage icon_;
  QString tooltip_;
  QString tooltip_text_;
  CStatusNotifierItem* item_;
  std::unique_ptr<QSystemTrayIcon> qt_icon_;
  QTimer poll_;
  bool available_ = false;
};

}  // namespace vocabrix
