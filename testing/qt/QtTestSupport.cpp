/*
 * Supplies the Qt plumbing the tests share. WorkingFolder copies the model library into a
 * temporary folder and makes that folder the current directory until it is destroyed.
 * MessageBoxRecorder installs a hook that answers every box, and removes it again when destroyed.
 * ProcessAll drains posted events and deferred deletions in a fixed number of rounds. The polling
 * helper lets a test reach a modal dialog or popup menu from inside the event loop that the
 * trigger opens.
 */
#include "testing/qt/QtTestSupport.h"

#include <unistd.h>

#include <QAction>
#include <QMenu>
#include <QTest>
#include <QTimer>
#include <QWindow>
#include <filesystem>

#include "main_tool/widgets/MessageBox.h"
#include "platform/TextCodec.h"

void UseOffscreenWithoutDisplay() {
  // Set only when all three are empty, so a real display or an explicitly chosen platform wins.
  if (qEnvironmentVariableIsEmpty("DISPLAY") && qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY") &&
      qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
    qputenv("QT_QPA_PLATFORM", "offscreen");
}

void EnsureQApplication() {
  // Static because QApplication keeps references to argc and argv for its whole life; it is
  // created once and never deleted.
  static int argc = 1;
  static char name[] = "maintool_tests";
  static char* argv[] = {name, nullptr};
  if (!qApp) new QApplication(argc, argv);
}

WorkingFolder::WorkingFolder() {
  std::error_code error;
  m_strOldDirectory = std::filesystem::current_path(error).string();
  // Without a readable current directory, the destructor returns to the root instead.
  if (error) m_strOldDirectory = "/";
  std::filesystem::copy_file(ECR_BIN_DIR "/Arvodll.so", m_folder.File("Arvodll.so"));
  std::filesystem::current_path(m_folder.Path());  // throws when the folder cannot be entered
}

WorkingFolder::~WorkingFolder() {
  std::error_code ignored;
  // Errors are ignored so the destructor never throws.
  std::filesystem::current_path(m_strOldDirectory, ignored);
}

void WorkingFolder::Write(const std::string& name, const std::string& text) const {
  // Parent folders are created first, so nested names such as a file under Cap/ can be written
  // directly.
  std::filesystem::create_directories(std::filesystem::path(m_folder.File(name)).parent_path());
  m_folder.Write(name, text);
}

void WorkingFolder::WriteCaptionFile(const std::string& name, const std::string& utf8Text) const {
  // UTF-8 is widened, then encoded as UTF-16LE behind the two-byte mark.
  Write(name, "\xFF\xFE" + platform::WideToUtf16Le(platform::Utf8ToWide(utf8Text)));
}

MessageBoxRecorder::MessageBoxRecorder(MsgAnswer answer) {
  SetMessageBoxHook([this, answer](const MessageBoxRequest& request) {
    texts << request.text;
    // Details are added only when present, so the two lists may differ in length and their indexes
    // need not match.
    if (!request.details.isEmpty()) details << request.details;
    return answer;
  });
}

// Removing the hook stops later boxes from calling a lambda that captured this destroyed recorder.
MessageBoxRecorder::~MessageBoxRecorder() { SetMessageBoxHook(nullptr); }

void ProcessAll() {
  // Several rounds because handling one event may post others. Deferred deletions are sent
  // explicitly, since the plain call does not deliver them.
  for (int round = 0; round < 3; ++round) {
    QCoreApplication::sendPostedEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCoreApplication::processEvents();
  }
}

namespace {

// Runs `trigger` while looking for a widget with `find` every 5 ms, from
// inside any event loop the trigger opens; the first one found is handed to
// `act` (after the polling stops, as `act` may open loops of its own). False
// when none was found within 200 ms.
bool PollWhileTriggered(const std::function<void()>& trigger, const std::function<QWidget*()>& find,
                        const std::function<void(QWidget*)>& act) {
  bool seen = false;
  int polls = 0;
  QTimer poll;
  poll.setInterval(5);
  // With a 5 ms interval and at most 40 empty polls, the search gives up after roughly 200 ms.
  QObject::connect(&poll, &QTimer::timeout, [&] {
    if (QWidget* widget = find()) {
      seen = true;
      poll.stop();
      act(widget);
    } else if (++polls > 40) {
      poll.stop();
    }
  });
  // The timer starts before the trigger, so it also fires inside any modal loop the trigger runs.
  poll.start();
  trigger();
  while (poll.isActive()) QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
  // Lets the effects of closing the dialog or menu finish before returning.
  ProcessAll();
  return seen;
}

}  // namespace

bool WithModalDialog(const std::function<void()>& trigger, const std::function<void(QWidget*)>& act) {
  return PollWhileTriggered(trigger, [] { return QApplication::activeModalWidget(); }, act);
}

void ClickThroughWindow(QWidget* widget, Qt::MouseButton button, QPoint position) {
  if (position.isNull()) position = widget->rect().center();
  QWidget* window = widget->window();
  // Clicking the QWindow rather than the widget sends the event through the window's delivery
  // path; the position is first mapped into window coordinates.
  QTest::mouseClick(window->windowHandle(), button, {}, widget->mapTo(window, position));
}

QStringList PopupMenuEntries(const std::function<void()>& trigger) {
  QStringList entries;
  PollWhileTriggered(
      trigger, [] { return qobject_cast<QMenu*>(QApplication::activePopupWidget()); },
      [&entries](QWidget* menu) {
        for (const QAction* action : menu->actions()) entries << action->text();
        // Closing the menu ends its event loop so that the trigger can return.
        menu->close();
      });
  return entries;
}

std::wstring PartialLibraryPath() { return platform::Utf8ToWide(ECR_PARTIAL_LIBRARY); }
