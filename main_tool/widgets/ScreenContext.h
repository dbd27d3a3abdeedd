// What a screen or an editing widget of the main tool may use, handed to it by
// the shell when it is created. Screens reach nothing else of the shell: no
// singletons, no settings record. They read the values here, ask the shell
// for changes by posting an event, and get a fresh context with every
// CRefreshWindowEvent.
//
// Making a new screen:
//  - Derive from CEcrDialog, in the folder of its subsystem. The constructor
//    takes the context first and hands it on:
//        CLogoDlg(const CScreenContext& context, int32_t windowNumber)
//            : CEcrDialog(context, kTemplateId, windowNumber) { ... }
//    A modal dialog takes its owner last and runs with DoModal().
//  - Each control is named once, as a CControlDef row in the class (id,
//    template place, caption number, template text):
//        static constexpr CControlDef kSend{1002, QRect(20, 300, 90, 30), 3, "Send"};
//    The constructor builds it with PlaceControl<QPushButton>(this, kSend)
//    and binds its caption with BindCaption(kSend); tests find it with
//    ControlOf<QPushButton>(dialog, CXxxDlg::kSend).
//  - Register it in the folder's Register<Folder>Screens(CScreenRegistry&)
//    (see editing/EditingScreens.h): a screen by its window number,
//        registry.AddScreen(22, [](const CScreenContext& c, int32_t) { return new CLogoDlg(c, 22); });
//    a modal dialog of the function menu by registry.AddDialog. The shell's
//    Screens.cpp calls that function once, so a new folder adds one line
//    there (a folder that scripts/check-includes.py does not list yet also
//    needs its row there).
//  - Ask for a change by posting a typed event of widgets/UmEvents.h:
//        Context().Post(new CShowWindowEvent(kFunctionMenu));
//    Posting is safe from a worker thread too. Only the shell's handlers
//    change the settings; the screen hears of it in OnRefreshWindow(), when
//    Context() already holds the new values.
//  - A setting a new screen reads that is not here yet becomes a member here,
//    filled in CEcrTilloraApp::ScreenContext().
#pragma once

#include <QObject>
#include <QString>
#include <cstdint>
#include <map>
#include <string>

#include "model_library/contract/CaptionManagerBase.h"
#include "model_library/contract/EcrData.h"

class CModelLibrary;
class CScreenRegistry;
class QEvent;

struct CScreenContext {
  // The application object: every posted event goes there.
  QObject* pShell = nullptr;
  // The model library session: the data objects by window number or index.
  CModelLibrary* pLibrary = nullptr;
  // Captions of the chosen model and language; null shows template texts.
  CCaptionManagerBase* pCaptions = nullptr;
  // The modal dialogs of the function menu and the caption editor.
  const CScreenRegistry* pScreens = nullptr;

  int nLevel = 0;             // tables and fields below it are not shown
  bool bCaptionEdit = false;  // a right click edits the caption under the mouse
  bool bAutoPopup = false;    // the table editor opens the record card by itself
  QString strTitle;           // "model - data folder", the title of the screens

  std::wstring strDataPath;
  std::wstring strBmpPath;
  std::wstring strCapPath;
  std::wstring strLanguage;
  std::wstring strModel;                             // the model's name in the model list
  std::map<std::wstring, std::wstring> mapModels;    // model name -> library path
  std::wstring strIniPath;                           // Tillora.ini
  std::wstring strToolName;                          // the model selection's headline
  std::wstring strEcrBmp;                            // the model selection's pictures
  std::wstring strLogoBmp;
  // The transfer dialog's settings.
  std::wstring strSendrix;  // the transfer program
  int nPortNo = 0;          // position of the chosen entry in the port list
  int nBaudRate = 19200;
  std::wstring strSAnime;   // played while receiving
  std::wstring strRAnime;   // played while sending
  // The logo converter's settings.
  std::wstring strPictra;    // the logo converter
  std::wstring strLogoAnim;  // played while the logo converter runs

  // Posts the event to the shell, which takes it; without a shell it is dropped.
  void Post(QEvent* event) const;
  // The data object of the window number; null without one or without a library.
  CEcrData* DataObject(int32_t windowNumber) const;
  bool LibraryLoaded() const;
  // The caption, or null when there is none.
  const S_ECR_CAP* Caption(int32_t window, int32_t caption) const;
  // The caption's text as shown on screen, else the fallback.
  QString CaptionText(int32_t window, int32_t caption, const wchar_t* fallback) const;
};

// The text of a caption as shown on screen, else the fallback: for widgets
// that hold only the caption manager.
QString CaptionTextOf(CCaptionManagerBase* captions, int32_t window, int32_t caption, const wchar_t* fallback);
