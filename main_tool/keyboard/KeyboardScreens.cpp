/*
 * Registers window CKeyBoardDlg::kWindowNumber with the screen registry, built on the context's
 * data object for that window.
 */
#include "main_tool/keyboard/KeyboardScreens.h"

#include "main_tool/keyboard/KeyBoardDlg.h"
#include "main_tool/widgets/ScreenRegistry.h"

void RegisterKeyboardScreens(CScreenRegistry& registry) {
  registry.AddScreen(CKeyBoardDlg::kWindowNumber, [](const CScreenContext& context, int32_t windowNumber) {
    return new CKeyBoardDlg(context, context.DataObject(windowNumber));
  });
}
