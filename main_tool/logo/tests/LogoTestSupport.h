// Helpers of the logo tests: a runtime folder of the test's own (so that the
// conversion lock of other test runs on the machine never meets ours), a
// second process that holds the conversion lock, small stand-in converters,
// and the real converter of the build.
#pragma once

#include <QImage>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>

#include "platform/FileSystem.h"
#include "platform/NamedEvent.h"
#include "platform/Process.h"
#include "testing/TempFolder.h"

inline std::wstring PictraPath() { return platform::FromNativePath(ECR_BIN_DIR "/Pictra"); }

inline QImage WhitePicture(int width, int height) {
  QImage picture(width, height, QImage::Format_RGB32);
  picture.fill(Qt::white);
  return picture;
}

// Polls `done` every few milliseconds for at most five seconds.
template <typename Condition>
bool WaitFor(Condition done) {
  for (int poll = 0; poll < 1000; ++poll) {
    if (done()) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  return done();
}

class LogoRuntimeFolder {
 public:
  LogoRuntimeFolder() {
    const char* old = std::getenv("XDG_RUNTIME_DIR");
    m_bHadOld = old != nullptr;
    if (old) m_strOld = old;
    setenv("XDG_RUNTIME_DIR", m_folder.Path().c_str(), 1);
  }
  ~LogoRuntimeFolder() {
    if (m_bHadOld)
      setenv("XDG_RUNTIME_DIR", m_strOld.c_str(), 1);
    else
      unsetenv("XDG_RUNTIME_DIR");
  }
  LogoRuntimeFolder(const LogoRuntimeFolder&) = delete;
  LogoRuntimeFolder& operator=(const LogoRuntimeFolder&) = delete;

 private:
  TempFolder m_folder;
  std::string m_strOld;
  bool m_bHadOld = false;
};

// Another process converting: a shell that holds the conversion lock until
// it is ended (the lock is held by the process itself, so it goes with it).
class LockHolder {
 public:
  explicit LockHolder(const LogoRuntimeFolder&) {
    const std::string lock = platform::RuntimeFolder() + "/EV_PICTRA_CANCEL.lock";
    m_process.Start("/bin/sh", {"-c", "exec 9>\"$0\" && flock -n 9 && exec sleep 60", lock});
    WaitFor([] { return platform::CNamedEvent::Exists("EV_PICTRA_CANCEL"); });
  }
  ~LockHolder() {
    m_process.Signal(SIGTERM);
    m_process.Wait();
  }
  LockHolder(const LockHolder&) = delete;
  LockHolder& operator=(const LockHolder&) = delete;

 private:
  platform::CChildProcess m_process;
};

// A converter that stands in for the real one where the test needs it to
// wait for a cancel, to fail without a result line, or to show what it was
// given. It leaves "started" and, when it ends by its own hand, "ended" in
// the picture folder; RecordAndCancel also leaves its arguments in
// "arguments" and its input picture as "given.bmp".
class FakeConverter {
 public:
  enum class Behaviour { WaitForCancel, ExitUnreadable, RecordAndCancel };

  FakeConverter(const std::string& pictureFolder, Behaviour behaviour) : m_strPictures(pictureFolder + "/") {
    m_folder.Write("converter", Script(behaviour));
    std::filesystem::permissions(m_folder.File("converter"), std::filesystem::perms::owner_all);
  }
  std::wstring Path() const { return platform::FromNativePath(m_folder.File("converter")); }
  bool WaitUntilStarted() const { return WaitFor([this] { return std::filesystem::exists(m_strPictures + "started"); }); }
  bool EndedByItself() const { return std::filesystem::exists(m_strPictures + "ended"); }

 private:
  // "started" is written only once the script is ready for the close request.
  static std::string Script(Behaviour behaviour) {
    const std::string started = "echo started > \"$1started\"\n";
    switch (behaviour) {
      case Behaviour::ExitUnreadable: return "#!/bin/sh\n" + started + "exit 4\n";
      case Behaviour::RecordAndCancel:
        return "#!/bin/sh\n" + started +
               "echo \"$@\" > \"$1arguments\"\ncp \"$1$2\" \"$1given.bmp\"\necho \"result 0x02010000\"\nexit 1\n";
      case Behaviour::WaitForCancel: break;
    }
    return "#!/bin/sh\n"
           "trap 'sleep 0.1; echo ended > \"$1ended\"; echo \"result 0x02010000\"; exit 1' TERM\n" +
           started + "while :; do sleep 0.02; done\n";
  }

  std::string m_strPictures;
  TempFolder m_folder;
};
