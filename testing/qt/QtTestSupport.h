// Shared support of the Qt tests: one QApplication for the test program, a
// working folder per test (the main tool reads Tillora.ini from the current
// directory), answers for message boxes, and running a modal dialog. Test
// programs that link ecr_qt_test_main start offscreen when there is no display.
#pragma once

#include <QApplication>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>
#include <string>

#include "main_tool/widgets/MessageBox.h"
#include "testing/TempFolder.h"

// Without a display (neither DISPLAY nor WAYLAND_DISPLAY) Qt is told to draw
// offscreen, unless QT_QPA_PLATFORM already names a platform. Call it before
// the QApplication exists.
void UseOffscreenWithoutDisplay();
void EnsureQApplication();

// A temporary folder made the current directory while the object lives, with
// the model library Arvodll.so beside the settings, as in an installed folder.
class WorkingFolder {
 public:
  WorkingFolder();
  ~WorkingFolder();
  const TempFolder& Folder() const { return m_folder; }
  std::string Path(const std::string& name) const { return m_folder.File(name); }
  void Write(const std::string& name, const std::string& text) const;
  // A caption file, UTF-16LE with its byte-order mark, from UTF-8 lines.
  void WriteCaptionFile(const std::string& name, const std::string& utf8Text) const;

 private:
  TempFolder m_folder;
  std::string m_strOldDirectory;
};

// Answers every message box with `answer` and records the texts shown.
class MessageBoxRecorder {
 public:
  explicit MessageBoxRecorder(MsgAnswer answer);
  ~MessageBoxRecorder();
  QStringList texts;
  QStringList details;  // the lists behind the texts, where a box has one
};

// Runs `trigger`, waits (bounded) for a modal dialog to come up and hands it
// to `act`, which must close it. Returns whether a modal dialog came up.
bool WithModalDialog(const std::function<void()>& trigger, const std::function<void(QWidget*)>& act);

// A mouse click at `position` of `widget` (its centre when null) as the window
// system delivers it, through the widget's window: a right click then also
// asks for a context menu, as under a real window system.
void ClickThroughWindow(QWidget* widget, Qt::MouseButton button, QPoint position = QPoint());

// Runs `trigger` and returns the entries of the popup menu it brought up
// (closing the menu), or an empty list when no menu came up.
QStringList PopupMenuEntries(const std::function<void()>& trigger);

// Delivers posted events and deferred deletions.
void ProcessAll();

// The path of the partial test model library.
std::wstring PartialLibraryPath();
