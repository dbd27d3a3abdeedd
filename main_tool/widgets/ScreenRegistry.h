// What the shell can open: a factory per window number for the screens, an
// opener for each modal dialog of the function menu, and the caption editor.
// Each folder of screens fills it in its Register<Folder>Screens function,
// which shell/Screens.cpp calls; a window number without a factory is ignored.
#pragma once

#include <cstdint>
#include <functional>
#include <map>

class CEcrDialog;
struct CScreenContext;

enum class FunctionDialog { ReportConvert, DataReceive, DataSend };

class CScreenRegistry {
 public:
  using ScreenFactory = std::function<CEcrDialog*(const CScreenContext& context, int32_t windowNumber)>;
  // Runs the dialog modally over its owner, whose Context() it may use.
  using DialogOpener = std::function<void(CEcrDialog& owner)>;
  // Runs the caption editor for caption (window, caption) over its owner.
  using CaptionEditorOpener = std::function<void(CEcrDialog& owner, int32_t window, int32_t caption)>;

  void AddScreen(int32_t windowNumber, ScreenFactory factory) { m_mapScreens[windowNumber] = std::move(factory); }
  void AddDialog(FunctionDialog dialog, DialogOpener opener) { m_mapDialogs[dialog] = std::move(opener); }
  void SetCaptionEditor(CaptionEditorOpener opener) { m_captionEditor = std::move(opener); }

  // A new screen for the window number, or null when there is none.
  CEcrDialog* CreateScreen(const CScreenContext& context, int32_t windowNumber) const;
  // Runs the dialog; false when this build has none.
  bool OpenDialog(FunctionDialog dialog, CEcrDialog& owner) const;
  // Runs the caption editor; false when this build has none.
  bool EditCaption(CEcrDialog& owner, int32_t window, int32_t caption) const;

 private:
  std::map<int32_t, ScreenFactory> m_mapScreens;
  std::map<FunctionDialog, DialogOpener> m_mapDialogs;
  CaptionEditorOpener m_captionEditor;
};
