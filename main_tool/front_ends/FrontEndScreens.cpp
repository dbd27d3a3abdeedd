#include "main_tool/front_ends/FrontEndScreens.h"

#include "main_tool/front_ends/ConvraDlg.h"
#include "main_tool/widgets/ScreenRegistry.h"

void RegisterFrontEndScreens(CScreenRegistry& registry) {
  registry.AddDialog(FunctionDialog::ReportConvert, [](CEcrDialog& owner) {
    CConvraDlg dialog(owner.Context(), owner.Context().DataObject(CConvraDlg::kWindowNumber), &owner);
    dialog.DoModal();
  });
}
