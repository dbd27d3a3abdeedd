/*
 * Registers a callback that opens a modal caption editor on the owner dialog's context for one
 * window and caption.
 */
#include "main_tool/captions/CaptionScreens.h"

#include "main_tool/captions/CaptionEditer.h"
#include "main_tool/widgets/EcrDialog.h"
#include "main_tool/widgets/ScreenRegistry.h"

void RegisterCaptionScreens(CScreenRegistry& registry) {
  registry.SetCaptionEditor([](CEcrDialog& owner, int32_t window, int32_t caption) {
    CCaptionEditer editor(owner.Context(), window, caption, &owner);
    editor.exec();
  });
}
