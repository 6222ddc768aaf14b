// The program as the desktop launches it: the org.freedesktop.Application interface on the session
// bus, under the well-known name that equals the desktop entry's id, at the object path derived
// from it ("example.vocabrix.Vocabrix" -> /example/vocabrix/Vocabrix). A desktop that launches
// entries by D-Bus calls Activate, and a second start of the program calls it too, so that one
// process shows its window instead of a second one starting.
//
// Contract. CApplicationService exports the object, then asks for the name (never queued behind
// another owner; the answer is awaited a second at most, at start); Claimed() says whether it has
// it. Activate and Open (the program opens no files: it shows its window for them too) run
// `present` on the object's thread; ActivateAction answers an error, as the entry declares no
// actions. The name is released when the object goes. Without a session bus nothing is exported.
// User-interface thread only.
//
// ActivateRunningInstance is the second start's side: it waits up to `bound` for the name to have
// an owner (the first process may still be opening its dictionary), then calls Activate on it
// without letting the bus start a program for the name; true only when the owner answered.
#pragma once

#include <chrono>
#include <functional>

#include <QObject>
#include <QString>

namespace vocabrix {

// The object path of the application `app_id`: '.' becomes '/', '-' becomes '_', after a '/'.
QString ApplicationObjectPath(const QString& app_id);

class CApplicationService : public QObject {
  Q_OBJECT

 public:
  CApplicationService(const QString& app_id, std::function<void()> present,
                      QObject* parent = nullptr);
  ~CApplicationService() override;

  bool Claimed() const { return claimed_; }
  void Present() const { present_(); }

 private:
  QString app_id_;
  QString path_;
  std::function<void()> present_;
  bool claimed_ = false;
};

bool ActivateRunningInstance(const QString& app_id, std::chrono::milliseconds bound);

}  // namespace vocabrix
