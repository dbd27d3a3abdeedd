// The logo screens as the shell opens them: a picture folder, a data folder
// and the settings naming the converter; the model library loaded on the data
// folder; a screen context; a stand-in for the shell that keeps what the
// screens post; and answers for the modal dialogs that come up.
#pragma once

#include <QApplication>
#include <QListWidget>
#include <QObject>
#include <QPointer>
#include <QPushButton>
#include <QStringList>
#include <QEvent>
#include <QTimer>
#include <functional>
#include <gtest/gtest.h>
#include <string>
#include <vector>

#include "common/ModelLibrary.h"
#include "main_tool/logo/tests/LogoTestSupport.h"
#include "testing/qt/QtTestSupport.h"
#include "main_tool/widgets/ControlId.h"
#include "main_tool/widgets/ScreenContext.h"
#include "main_tool/widgets/UmEvents.h"
#include "model_library/contract/EcrGraphic.h"
#include "platform/FileSystem.h"

// Keeps the shell's events that the screens post.
class ShellRecorder : public QObject {
 public:
  std::vector<int32_t> shownWindows;
  std::vector<std::wstring> pictureFolders;

 protected:
  bool event(QEvent* event) override {
    if (const auto* show = UmEventCast<CShowWindowEvent>(event)) {
      shownWindows.push_back(show->WindowNumber());
      return true;
    }
    if (const auto* folder = UmEventCast<CSetPictureFolderEvent>(event)) {
      pictureFolders.push_back(folder->Folder());
      return true;
    }
    return QObject::event(event);
  }
};

// Runs `trigger`; each modal dialog that comes up meanwhile is handed once to
// `act` as soon as its modal loop runs; `act` may close it or leave it to
// close by itself. The class names of the dialogs shown, in order, also of
// those that closed before `act` could see them.
class ModalDialogWatcher : public QObject {
 public:
  explicit ModalDialogWatcher(std::function<void(QWidget*)> act) : m_act(std::move(act)) {
    qApp->installEventFilter(this);
  }
  ~ModalDialogWatcher() override { qApp->removeEventFilter(this); }
  QStringList seen;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    auto* widget = qobject_cast<QWidget*>(watched);
    if (event->type() == QEvent::Show && widget && widget->isWindow() && widget->isModal()) {
      seen << QString::fromLatin1(widget->metaObject()->className());
      QPointer<QWidget> dialog(widget);
      QTimer::singleShot(0, this, [this, dialog] {
        if (dialog && dialog->isVisible()) m_act(dialog);
      });
    }
    return QObject::eventFilter(watched, event);
  }

 private:
  std::function<void(QWidget*)> m_act;
};

inline QStringList WithModalDialogs(const std::function<void()>& trigger, const std::function<void(QWidget*)>& act) {
  ModalDialogWatcher watcher(act);
  trigger();
  ProcessAll();
  return watcher.seen;
}

class LogoScreens : public testing::Test {
 protected:
  void SetUp() override {
    EnsureQApplication();
    std::filesystem::create_directories(root.File("Data"));
    std::filesystem::create_directories(root.File("Bmp"));
    UseConverter(PictraPath());
    ASSERT_TRUE(library.Load(platform::FromNativePath(ECR_BIN_DIR "/Arvodll.so"), kAllExportsRequired));
    library.SetEcrFolder(DataFolder().c_str());
  }
  void TearDown() override {
    SetFolderChooserHook(nullptr);
    SetMessageBoxHook(nullptr);
  }

  std::wstring DataFolder() const { return platform::FromNativePath(root.File("Data")); }
  std::wstring PictureFolder() const { return platform::FromNativePath(root.File("Bmp")); }
  std::string Picture(const std::string& name) const { return root.File("Bmp/" + name); }
  std::string DataFile(const std::string& name) const { return root.File("Data/" + name); }

  // The converter from now on; the screen on display hears of it as the
  // shell tells it of any change of settings.
  void UseConverter(const std::wstring& converter) {
    m_strConverter = converter;
    if (!screen) return;
    CRefreshWindowEvent refresh(Context());
    QCoreApplication::sendEvent(screen, &refresh);
  }

  CScreenContext Context() {
    CScreenContext context;
    context.pShell = &shell;
    context.pLibrary = &library;
    context.pCaptions = pCaptions;
    context.strTitle = QStringLiteral("ARVO-5X Ver1.00 - ./Data");
    context.strDataPath = DataFolder();
    context.strBmpPath = PictureFolder();
    context.strPictra = m_strConverter;
    context.strLogoAnim = platform::FromNativePath(root.File("no-animation.gif"));
    return context;
  }

  CEcrGraphic* Logo(int windowIndex) {
    int found = 0;
    for (int index = 0; index < library.GetEcrDataCount(); ++index) {
      CEcrData* data = library.GetEcrDataFromIndex(index);
      if (data && data->m_nKind == KIND_GRAPHIC && found++ == windowIndex) return static_cast<CEcrGraphic*>(data);
    }
    return nullptr;
  }

  LogoRuntimeFolder runtime;
  TempFolder root;
  CModelLibrary library;
  ShellRecorder shell;
  CCaptionManagerBase* pCaptions = nullptr;
  QPointer<QWidget> screen;  // the screen on display
  std::wstring m_strConverter;
};
