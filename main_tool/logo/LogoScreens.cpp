/*
 * Window 22 is registered with a factory that builds a new composer each time it opens.
 */
#include "main_tool/logo/LogoScreens.h"

#include "main_tool/logo/LogoDlg.h"
#include "main_tool/widgets/ScreenRegistry.h"

void RegisterLogoScreens(CScreenRegistry& registry) {
  registry.AddScreen(CLogoDlg::kWindowNumber, [](const CScreenContext& context, int32_t windowNumber) {
    return new CLogoDlg(context, windowNumber);
  });
}
