/*
 * Registers the dialogs the function menu opens. The report conversion dialog gets the data object
 * of its own window number. The transfer dialog is registered once for receive and once for send.
 * Each runs modally over the owning dialog.
 */
#include "main_tool/front_ends/FrontEndScreens.h"

#include "exchange/TransferRow.h"
#include "main_tool/front_ends/ConvraDlg.h"
#include "main_tool/front_ends/SendrixDlg.h"
#include "main_tool/widgets/ScreenRegistry.h"

void RegisterFrontEndScreens(CScreenRegistry& registry) {
  registry.AddDialog(FunctionDialog::ReportConvert, [](CEcrDialog& owner) {
    CConvraDlg dialog(owner.Context(), owner.Context().DataObject(CConvraDlg::kWindowNumber), &owner);
    dialog.DoModal();
  });
  for (const auto& [menuDialog, direction] : {std::pair{FunctionDialog::DataReceive, exchange::DIRECTION_RECEIVE},
                                              std::pair{FunctionDialog::DataSend, exchange::DIRECTION_SEND}})
    registry.AddDialog(menuDialog, [direction = direction](CEcrDialog& owner) {
      CSendrixDlg dialog(owner.Context(), direction, &owner);
      dialog.DoModal();
    });
}
