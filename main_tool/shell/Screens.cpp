// The screens of the main tool by window number, the modal dialogs of the
// function menu and the caption editor: each folder registers its own.
#include "main_tool/shell/Screens.h"

#include "main_tool/captions/CaptionScreens.h"
#include "main_tool/editing/EditingScreens.h"
#include "main_tool/front_ends/FrontEndScreens.h"
#include "main_tool/keyboard/KeyboardScreens.h"
#include "main_tool/logo/LogoScreens.h"
#include "main_tool/sales/SalesScreens.h"
#include "main_tool/shell/EcrTilloraDlg.h"
#include "main_tool/shell/SelectDlg.h"
#include "main_tool/widgets/ScreenRegistry.h"

namespace {

void RegisterShellScreens(CScreenRegistry& registry) {
  registry.AddScreen(CEcrTilloraDlg::kWindowNumber,
                     [](const CScreenContext& context, int32_t) { return new CEcrTilloraDlg(context); });
  registry.AddScreen(CSelectDlg::kWindowNumber,
                     [](const CScreenContext& context, int32_t) { return new CSelectDlg(context); });
}

}  // namespace

void RegisterScreens(CScreenRegistry& registry) {
  RegisterShellScreens(registry);
  RegisterEditingScreens(registry);
  RegisterCaptionScreens(registry);
  RegisterFrontEndScreens(registry);
  RegisterKeyboardScreens(registry);
  RegisterLogoScreens(registry);
  RegisterSalesScreens(registry);
}
