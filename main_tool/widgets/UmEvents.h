// The program's own messages, one event class each, carrying exactly its
// arguments. Screens ask the shell for a change of screen, model, language,
// data folder or data object by posting one of these (CScreenContext::Post);
// the shell tells the current window of changes with CRefreshWindowEvent.
// The type numbers are fixed (1025 and up) and never reused. A receiver
// reads an event only through UmEventCast, which checks the type number and
// the class. Events carry values (texts, numbers, guarded widget pointers),
// never a pointer into a table that a reload may free.
#pragma once

#include <QEvent>
#include <QPointer>
#include <QWidget>
#include <cstdint>
#include <string>

#include "main_tool/widgets/ScreenContext.h"

constexpr QEvent::Type UM_SHOW_WINDOW = static_cast<QEvent::Type>(1025);
constexpr QEvent::Type UM_ASK_EXIT = static_cast<QEvent::Type>(1026);
constexpr QEvent::Type UM_SET_DATA_FOLDER = static_cast<QEvent::Type>(1028);
constexpr QEvent::Type UM_SET_LANGUAGE = static_cast<QEvent::Type>(1029);
constexpr QEvent::Type UM_SET_MODEL = static_cast<QEvent::Type>(1030);
constexpr QEvent::Type UM_RELOAD_DATA = static_cast<QEvent::Type>(1031);
constexpr QEvent::Type UM_REFRESH_WINDOW = static_cast<QEvent::Type>(1032);
constexpr QEvent::Type UM_EDIT_CONTROL_CAPTION = static_cast<QEvent::Type>(1034);
// The transfer dialog's chosen port, which the shell keeps.
constexpr QEvent::Type UM_SET_PORT = static_cast<QEvent::Type>(1035);
// The logo composer's picture folder, which the shell keeps as BmpPath.
constexpr QEvent::Type UM_SET_PICTURE_FOLDER = static_cast<QEvent::Type>(1036);

// The base of every message class: its type number as kType.
template <int Number>
class CUmEventOf : public QEvent {
 public:
  static constexpr QEvent::Type kType = static_cast<QEvent::Type>(Number);

 protected:
  CUmEventOf() : QEvent(kType) {}
};

// The event as `Event` when it is one, else null.
template <typename Event>
const Event* UmEventCast(const QEvent* event) {
  return event && event->type() == Event::kType ? dynamic_cast<const Event*>(event) : nullptr;
}

// Show the screen of a window number (an unknown number changes nothing).
class CShowWindowEvent : public CUmEventOf<UM_SHOW_WINDOW> {
 public:
  explicit CShowWindowEvent(int32_t windowNumber) : m_nWindowNumber(windowNumber) {}
  int32_t WindowNumber() const { return m_nWindowNumber; }

 private:
  int32_t m_nWindowNumber;
};

// Ask the user whether to end the program.
class CAskExitEvent : public CUmEventOf<UM_ASK_EXIT> {};

// Use another data folder.
class CSetDataFolderEvent : public CUmEventOf<UM_SET_DATA_FOLDER> {
 public:
  explicit CSetDataFolderEvent(std::wstring folder) : m_strFolder(std::move(folder)) {}
  const std::wstring& Folder() const { return m_strFolder; }

 private:
  std::wstring m_strFolder;
};

// Use another picture folder, which the settings keep as BmpPath.
class CSetPictureFolderEvent : public CUmEventOf<UM_SET_PICTURE_FOLDER> {
 public:
  explicit CSetPictureFolderEvent(std::wstring folder) : m_strFolder(std::move(folder)) {}
  const std::wstring& Folder() const { return m_strFolder; }

 private:
  std::wstring m_strFolder;
};

// Show the captions of another language.
class CSetLanguageEvent : public CUmEventOf<UM_SET_LANGUAGE> {
 public:
  explicit CSetLanguageEvent(std::wstring language) : m_strLanguage(std::move(language)) {}
  const std::wstring& Language() const { return m_strLanguage; }

 private:
  std::wstring m_strLanguage;
};

// Work with another register model: its name in the model list and its library.
class CSetModelEvent : public CUmEventOf<UM_SET_MODEL> {
 public:
  CSetModelEvent(std::wstring modelName, std::wstring libraryPath)
      : m_strModelName(std::move(modelName)), m_strLibraryPath(std::move(libraryPath)) {}
  const std::wstring& ModelName() const { return m_strModelName; }
  const std::wstring& LibraryPath() const { return m_strLibraryPath; }

 private:
  std::wstring m_strModelName;
  std::wstring m_strLibraryPath;
};

// A register file changed on disk: the data object named by a window number
// or by its index forgets what it read. Any other kind is ignored.
class CReloadDataEvent : public CUmEventOf<UM_RELOAD_DATA> {
 public:
  enum ReloadBy : int32_t { ByWindowNumber = 0, ByIndex = 1 };
  CReloadDataEvent(int32_t kind, int32_t number) : m_nKind(kind), m_nNumber(number) {}
  int32_t Kind() const { return m_nKind; }
  int32_t Number() const { return m_nNumber; }

 private:
  int32_t m_nKind;
  int32_t m_nNumber;
};

// The transfer dialog's port: its position in the port list, remembered in
// Tillora.ini at exit.
class CSetPortEvent : public CUmEventOf<UM_SET_PORT> {
 public:
  explicit CSetPortEvent(int32_t portNo) : m_nPortNo(portNo) {}
  int32_t PortNo() const { return m_nPortNo; }

 private:
  int32_t m_nPortNo;
};

// Sent to a window: the data, the captions or the settings changed. It brings
// the shell's context as it is now.
class CRefreshWindowEvent : public CUmEventOf<UM_REFRESH_WINDOW> {
 public:
  explicit CRefreshWindowEvent(CScreenContext context) : m_context(std::move(context)) {}
  const CScreenContext& Context() const { return m_context; }

 private:
  CScreenContext m_context;
};

// Posted by a dialog to itself: open the caption editor for the control.
class CEditControlCaptionEvent : public CUmEventOf<UM_EDIT_CONTROL_CAPTION> {
 public:
  explicit CEditControlCaptionEvent(QWidget* control) : m_pControl(control) {}
  QWidget* Control() const { return m_pControl; }

 private:
  QPointer<QWidget> m_pControl;  // empty once the control is gone
};
