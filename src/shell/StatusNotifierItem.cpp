/*
 * Puts the program's icon on the session bus as an org.kde.StatusNotifierItem object and keeps the
 * watcher told of it. The constructor registers the D-Bus types, attaches ItemAdaptor, exports the
 * object and claims a name of this process's own, then listens for the watcher coming, going and
 * reporting hosts. ItemAdaptor answers a host's property reads from the item and turns its method
 * calls into the item's Activated signal. Each Refresh sends a registration and, once that
 * succeeds, the question whether a host is there; a question number lets only the newest chain
 * reach OnAnswer. OnAnswer and OnWatcherOwnerChanged both end in SetState, which emits HostChanged
 * only on a change.
 */
#include "shell/StatusNotifierItem.h"

#include <QCoreApplication>
#include <QDBusAbstractAdaptor>
#include <QDBusArgument>
#include <QDBusMessage>
#include <QDBusMetaType>
#include <QDBusPendingCallWatcher>
#include <QDBusServiceWatcher>
#include <QDBusVariant>
#include <QList>

namespace vocabrix::sni {

// An icon as the item's properties carry it: width, height and ARGB32 pixels, each in network
// byte order (alpha first).
struct Pixmap {
  int width = 0;
  int height = 0;
  QByteArray argb;
};

struct ToolTip {
  QString icon_name;
  QList<Pixmap> icon;
  QString title;
  QString text;
};

}  // namespace vocabrix::sni

Q_DECLARE_METATYPE(vocabrix::sni::Pixmap)
Q_DECLARE_METATYPE(vocabrix::sni::ToolTip)

namespace vocabrix {
namespace sni {

// Written as one struct of two ints and a byte array; the reader below must take the fields in the
// same order.
QDBusArgument& operator<<(QDBusArgument& argument, const Pixmap& pixmap) {
  argument.beginStructure();
  argument << pixmap.width << pixmap.height << pixmap.argb;
  argument.endStructure();
  return argument;
}

const QDBusArgument& operator>>(const QDBusArgument& argument, Pixmap& pixmap) {
  argument.beginStructure();
  argument >> pixmap.width >> pixmap.height >> pixmap.argb;
  argument.endStructure();
  return argument;
}

// The nested pixmap list goes through the Pixmap operator, so both types must be registered before
// a tooltip is sent.
QDBusArgument& operator<<(QDBusArgument& argument, const ToolTip& tip) {
  argument.beginStructure();
  argument << tip.icon_name << tip.icon << tip.title << tip.text;
  argument.endStructure();
  return argument;
}

const QDBusArgument& operator>>(const QDBusArgument& argument, ToolTip& tip) {
  argument.beginStructure();
  argument >> tip.icon_name >> tip.icon >> tip.title >> tip.text;
  argument.endStructure();
  return argument;
}

namespace {

const QString kWatcherService = QStringLiteral("org.kde.StatusNotifierWatcher");
const QString kWatcherPath = QStringLiteral("/StatusNotifierWatcher");
const QString kItemPath = QStringLiteral("/StatusNotifierItem");
// A registration or host question still unanswered after this many milliseconds fails with an
// error that OnAnswer counts as unanswered.
constexpr int kTimeoutMs = 5000;

// The icon at the sizes panels draw (16 and 22 pixels) and its own.
QList<Pixmap> Pixmaps(const QImage& icon) {
  QList<Pixmap> pixmaps;
  if (icon.isNull()) return pixmaps;
  QList<int> sizes = {16, 22};
  // Only the width is compared: a 16- or 22-pixel icon gives two sizes, a 48-pixel icon gives {16,
  // 22, 48}.
  if (!sizes.contains(icon.width())) sizes.append(icon.width());
  for (const int size : sizes) {
    // Scaling keeps the aspect ratio, so a 48x24 icon drawn at 16 comes out 16x8; its pixmap
    // records that real size.
    const QImage image = (icon.width() == size ? icon
                                               : icon.scaled(size, size, Qt::KeepAspectRatio,
                                                             Qt::SmoothTransformation))
                             .convertToFormat(QImage::Format_ARGB32);
    Pixmap pixmap{image.width(), image.height(), {}};
    pixmap.argb.reserve(image.width() * image.height() * 4);
    for (int y = 0; y < image.height(); ++y) {
      const auto* line = reinterpret_cast<const QRgb*>(image.constScanLine(y));
      for (int x = 0; x < image.width(); ++x) {
        // Shifts 24, 16, 8, 0 write alpha, red, green, blue, most significant first, whatever the
        // machine's byte order: 0x80FF0000 gives 80 FF 00 00.
        for (const int shift : {24, 16, 8, 0}) {
          pixmap.argb.append(static_cast<char>((line[x] >> shift) & 0xFF));
        }
      }
    }
    pixmaps.append(pixmap);
  }
  return pixmaps;
}

// The question whether the watcher has a host, read as a plain property call: no introspection,
// and no watcher started on the bus's behalf.
QDBusMessage HostQuestion() {
  QDBusMessage get = QDBusMessage::createMethodCall(
      kWatcherService, kWatcherPath, QStringLiteral("org.freedesktop.DBus.Properties"),
      QStringLiteral("Get"));
  // With no watcher on the bus the call fails instead of having the bus start one.
  get.setAutoStartService(false);
  // Properties.Get takes the interface and then the property; the watcher's interface has its
  // service's name.
  get << kWatcherService << QStringLiteral("IsStatusNotifierHostRegistered");
  return get;
}

QDBusMessage Registration(const QString& service) {
  QDBusMessage call = QDBusMessage::createMethodCall(kWatcherService, kWatcherPath, kWatcherService,
                                                     QStringLiteral("RegisterStatusNotifierItem"));
  call.setAutoStartService(false);
  call << service;
  return call;
}

bool HostAnswer(const QDBusMessage& reply) {
  // An error or an empty reply counts as no host.
  if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().isEmpty()) return false;
  QVariant value = reply.arguments().constFirst();
  // Get wraps its value in a variant; one level is unwrapped before toBool.
  if (value.metaType() == QMetaType::fromType<QDBusVariant>()) {
    value = value.value<QDBusVariant>().variant();
  }
  return value.toBool();
}

}  // namespace

// The org.kde.StatusNotifierItem interface of the item's object.
class ItemAdaptor : public QDBusAbstractAdaptor {
  Q_OBJECT
  Q_CLASSINFO("D-Bus Interface", "org.kde.StatusNotifierItem")
  Q_PROPERTY(QString Category READ Category)
  Q_PROPERTY(QString Id READ Id)
  Q_PROPERTY(QString Title READ Title)
  Q_PROPERTY(QString Status READ Status)
  Q_PROPERTY(int WindowId READ WindowId)
  Q_PROPERTY(bool ItemIsMenu READ ItemIsMenu)
  Q_PROPERTY(QString IconName READ NoName)
  Q_PROPERTY(QList<vocabrix::sni::Pixmap> IconPixmap READ IconPixmap)
  Q_PROPERTY(QString OverlayIconName READ NoName)
  Q_PROPERTY(QList<vocabrix::sni::Pixmap> OverlayIconPixmap READ NoPixmaps)
  Q_PROPERTY(QString AttentionIconName READ NoName)
  Q_PROPERTY(QList<vocabrix::sni::Pixmap> AttentionIconPixmap READ NoPixmaps)
  Q_PROPERTY(QString AttentionMovieName READ NoName)
  Q_PROPERTY(vocabrix::sni::ToolTip ToolTip READ ToolTip)

 public:
  // The pixmaps are built once here, and IconPixmap and the tooltip both return this same list.
  explicit ItemAdaptor(CStatusNotifierItem* item)
      : QDBusAbstractAdaptor(item), item_(item), pixmaps_(Pixmaps(item->icon())) {}

  QString Category() const { return QStringLiteral("ApplicationStatus"); }
  QString Id() const { return QStringLiteral("vocabrix"); }
  QString Title() const { return item_->title(); }
  QString Status() const { return QStringLiteral("Active"); }
  int WindowId() const { return 0; }
  bool ItemIsMenu() const { return false; }
  QString NoName() const { return {}; }
  QList<Pixmap> IconPixmap() const { return pixmaps_; }
  QList<Pixmap> NoPixmaps() const { return {}; }
  // No icon name; the title is the tooltip's heading and tooltip_text the text below it.
  sni::ToolTip ToolTip() const { return {{}, pixmaps_, item_->title(), item_->tooltip_text()}; }

 public slots:
  void Activate(int x, int y) { emit item_->Activated(QSystemTrayIcon::Trigger, QPoint(x, y)); }
  void SecondaryActivate(int x, int y) {
    emit item_->Activated(QSystemTrayIcon::MiddleClick, QPoint(x, y));
  }
  // x and y are where the host wants the menu, in screen coordinates.
  void ContextMenu(int x, int y) { emit item_->Activated(QSystemTrayIcon::Context, QPoint(x, y)); }
  // Accepted so that a host's call succeeds; scrolling does nothing.
  void Scroll(int, const QString&) {}

 signals:
  // Exported as the interface's signals; of them only NewToolTip is emitted, by SetToolTipText.
  void NewTitle();
  void NewIcon();
  void NewAttentionIcon();
  void NewOverlayIcon();
  void NewToolTip();
  void NewStatus(const QString& status);

 private:
  CStatusNotifierItem* item_;
  QList<Pixmap> pixmaps_;
};

}  // namespace sni

CStatusNotifierItem::CStatusNotifierItem(const QImage& icon, const QString& title, QObject* parent)
    : QObject(parent), bus_(QDBusConnection::sessionBus()), icon_(icon), title_(title) {
  // Without a session bus service_ stays empty, so Refresh and the destructor do nothing and the
  // item keeps its first state: not shown, answered.
  if (!bus_.isConnected()) return;
  qDBusRegisterMetaType<sni::Pixmap>();
  qDBusRegisterMetaType<QList<sni::Pixmap>>();
  qDBusRegisterMetaType<sni::ToolTip>();
  // Parented to the item, exported by ExportAdaptors in registerObject, and found again by
  // findChild in SetToolTipText.
  new sni::ItemAdaptor(this);
  const QString service = QStringLiteral("org.kde.StatusNotifierItem-%1-vocabrix")
                              .arg(QCoreApplication::applicationPid());
  if (!bus_.registerObject(sni::kItemPath, this, QDBusConnection::ExportAdaptors)) return;
  if (!bus_.registerService(service)) {
    // The path is unexported again, so that a failed name leaves nothing on the bus.
    bus_.unregisterObject(sni::kItemPath);
    return;
  }
  // Set only once both the object and the name are registered; an empty service_ is what Refresh
  // and the destructor test.
  service_ = service;

  auto* watcher = new QDBusServiceWatcher(sni::kWatcherService, bus_,
                                          QDBusServiceWatcher::WatchForOwnerChange, this);
  connect(watcher, &QDBusServiceWatcher::serviceOwnerChanged, this,
          [this](const QString&, const QString&, const QString& new_owner) {
            // An empty new owner means the watcher left the bus; any other means one arrived.
            OnWatcherOwnerChanged(new_owner);
          });
  // A host that registers may belong to a watcher that forgot its items; registering again is
  // harmless to one that kept them.
  for (const char* change : {"StatusNotifierHostRegistered", "StatusNotifierHostUnregistered"}) {
    bus_.connect(sni::kWatcherService, sni::kWatcherPath, sni::kWatcherService,
                 QString::fromLatin1(change), this, SLOT(Refresh()));
  }

  // Set directly rather than through SetState, so the item counts as unanswered until the first
  // answer and no HostChanged is emitted during construction.
  answered_ = false;
  Refresh();
}

CStatusNotifierItem::~CStatusNotifierItem() {
  if (service_.isEmpty()) return;
  // The watcher drops the item as its name leaves the bus.
  bus_.unregisterService(service_);
  bus_.unregisterObject(sni::kItemPath);
}

void CStatusNotifierItem::Refresh() {
  if (service_.isEmpty()) return;
  // Every chain started earlier now carries an older number and is dropped when it finishes.
  const std::uint64_t question = ++question_;
  auto* registering = new QDBusPendingCallWatcher(
      bus_.asyncCall(sni::Registration(service_), sni::kTimeoutMs), this);
  connect(registering, &QDBusPendingCallWatcher::finished, this,
          [this, question](QDBusPendingCallWatcher* registered) {
            // deleteLater, because the watcher is still emitting its finished signal.
            registered->deleteLater();
            if (question != question_) return;
            // A failed registration is not followed by the host question; a timed-out one is
            // retried through OnAnswer.
            if (registered->isError()) {
              OnAnswer(false, registered->error());
              return;
            }
            auto* asking = new QDBusPendingCallWatcher(
                bus_.asyncCall(sni::HostQuestion(), sni::kTimeoutMs), this);
            connect(asking, &QDBusPendingCallWatcher::finished, this,
                    [this, question](QDBusPendingCallWatcher* answered) {
                      answered->deleteLater();
                      if (question != question_) return;
                      OnAnswer(sni::HostAnswer(answered->reply()), answered->error());
                    });
          });
}

void CStatusNotifierItem::OnAnswer(bool shown, const QDBusError& error) {
  // A question the watcher let go unanswered: it may be hung, so until it answers nothing
  // shows the item; it is asked again, one question at a time.
  const bool unanswered = error.type() == QDBusError::NoReply ||
                          error.type() == QDBusError::Timeout ||
                          error.type() == QDBusError::TimedOut;
  // A timeout gives SetState(false, false) and a new question; a different error, such as no
  // watcher on the bus, gives SetState(false, true), an answer that holds.
  SetState(shown && !unanswered, !unanswered);
  if (unanswered) Refresh();
}

void CStatusNotifierItem::OnWatcherOwnerChanged(const QString& new_owner) {
  if (!new_owner.isEmpty()) {
    Refresh();
    return;
  }
  // The bumped number makes every chain still in flight drop its answer.
  ++question_;  // an answer still on its way came from the watcher that left
  SetState(false, true);
}

void CStatusNotifierItem::SetToolTipText(const QString& text) {
  // The same text again sends no change to the host.
  if (text == tooltip_text_) return;
  tooltip_text_ = text;
  // No adaptor exists when the bus was not connected, and then no one is told.
  if (auto* adaptor = findChild<sni::ItemAdaptor*>()) emit adaptor->NewToolTip();
}

void CStatusNotifierItem::SetState(bool shown, bool answered) {
  // HostChanged is emitted only when either value changes, so repeated equal answers stay silent.
  if (shown == host_shown_ && answered == answered_) return;
  host_shown_ = shown;
  answered_ = answered;
  emit HostChanged();
}

}  // namespace vocabrix

#include "StatusNotifierItem.moc"
