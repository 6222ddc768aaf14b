#include "shell/TrayArea.h"

#include <algorithm>

#include <QApplication>
#include <QCursor>
#include <QIcon>
#include <QPixmap>
#include <QWidget>

#include "shell/StatusNotifierItem.h"

namespace vocabrix {
namespace {

constexpr int kPollMs = 1000;

}  // namespace

CTrayArea::CTrayArea(const QImage& icon, const QString& tooltip, QObject* parent)
    : QObject(parent),
      icon_(icon),
      tooltip_(tooltip),
      item_(new CStatusNotifierItem(icon, tooltip, this)) {
  connect(item_, &CStatusNotifierItem::Activated, this, &CTrayArea::Activated);
  connect(item_, &CStatusNotifierItem::HostChanged, this, &CTrayArea::Update);
  connect(&poll_, &QTimer::timeout, this, &CTrayArea::Update);
  Update();
}

CTrayArea::~CTrayArea() = default;

QString CTrayArea::toolTip() const {
  return tooltip_text_.isEmpty() ? tooltip_ : tooltip_ + u'\n' + tooltip_text_;
}

void CTrayArea::SetToolTipText(const QString& text) {
  tooltip_text_ = text;
  item_->SetToolTipText(text);
  if (qt_icon_ != nullptr) qt_icon_->setToolTip(toolTip());
}

bool CTrayArea::Available() const {
  return item_->HostShown() || QtIconDocked();
}

bool CTrayArea::QtIconDocked() const {
  // Qt's icon in an XEmbed area is a small top-level widget of Qt's own, shown while an area
  // holds it and destroyed when the area goes. Asking QSystemTrayIcon::isSystemTrayAvailable()
  // instead would go to the X server, and on some desktops' Qt themes to the session bus.
  if (qt_icon_ == nullptr) return false;
  const QWidgetList windows = QApplication::topLevelWidgets();
  return std::any_of(windows.begin(), windows.end(), [](const QWidget* window) {
    return window->isVisible() && window->objectName() == u"QSystemTrayIconSys";
  });
}

void CTrayArea::Update() {
  if (item_->HostShown()) {
    qt_icon_.reset();
    poll_.stop();
  } else if (qt_icon_ == nullptr && item_->Answered()) {
    // Qt's first icon asks the watcher itself, waiting for its answer: it is made only once the
    // watcher has just answered ours, or when there is none.
    qt_icon_ = std::make_unique<QSystemTrayIcon>(QIcon(QPixmap::fromImage(icon_)));
    qt_icon_->setToolTip(toolTip());
    // The pointer is where the click was; read now, not when the owner gets to it.
    connect(qt_icon_.get(), &QSystemTrayIcon::activated, this,
            [this](QSystemTrayIcon::ActivationReason reason) {
              emit Activated(reason, QCursor::pos());
            });
    qt_icon_->show();
    poll_.start(kPollMs);
  }
  const bool was_available = available_;
  available_ = Available();
  if (was_available && !available_) emit Gone();
}

}  // namespace vocabrix
