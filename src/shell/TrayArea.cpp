#include "shell/TrayArea.h"

#include <QCursor>
#include <QIcon>
#include <QPixmap>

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
  if (item_->HostShown()) return true;
  // Asked only once Qt's icon exists: Qt makes its choice of the kind of area on the first ask.
  return qt_icon_ != nullptr && QSystemTrayIcon::isSystemTrayAvailable();
}

void CTrayArea::Update() {
  if (item_->HostShown()) {
    qt_icon_.reset();
    poll_.stop();
  } else if (qt_icon_ == nullptr) {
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
