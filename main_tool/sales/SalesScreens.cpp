/*
 * Registers window 26's factory, which builds a sales history screen from the shell's context and
 * ignores the second argument.
 */
#include "main_tool/sales/SalesScreens.h"

#include "main_tool/sales/SalesDlg.h"
#include "main_tool/widgets/ScreenRegistry.h"

void RegisterSalesScreens(CScreenRegistry& registry) {
  registry.AddScreen(CSalesDlg::kWindowNumber,
                     [](const CScreenContext& context, int32_t) { return new CSalesDlg(context); });
}
