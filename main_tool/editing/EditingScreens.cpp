#include "main_tool/editing/EditingScreens.h"

#include "main_tool/editing/FlexListDlg.h"
#include "main_tool/widgets/ScreenRegistry.h"

namespace {

// Departments, PLUs, clerks, service mode, program mode and the report viewer.
constexpr int32_t kTableEditorWindows[] = {17, 18, 19, 20, 21, 24};

}  // namespace

void RegisterEditingScreens(CScreenRegistry& registry) {
  for (int32_t window : kTableEditorWindows)
    registry.AddScreen(window, [](const CScreenContext& context, int32_t windowNumber) {
      return new CFlexListDlg(context, windowNumber, context.DataObject(windowNumber));
    });
}
