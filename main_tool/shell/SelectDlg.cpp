/*
 * Builds the function menu from one table of button entries. Each entry names its control and says
 * what a click does: post a show-window event, open a function dialog through the screen set, or
 * run the folder choice. It also names the window whose data object governs the button. On
 * construction and on each refresh, UpdateButtonsAndTitle walks the state windows in a fixed
 * order. It hides for good each button whose data object is absent and enables the others by that
 * object's m_bExists. A new data folder is asked for confirmation only when the model library
 * holds unsaved changes, and it is posted as an event rather than applied here.
 */
#include "main_tool/shell/SelectDlg.h"

#include <QPushButton>

#include "common/ModelLibrary.h"
#include "main_tool/widgets/ControlId.h"
#include "main_tool/widgets/MessageBox.h"
#include "main_tool/widgets/ScreenRegistry.h"
#include "main_tool/widgets/UmEvents.h"
#include "platform/FileSystem.h"

enum class MenuAction { ShowWindow, Dialog, FolderSelect };

// One button of the menu: its control, what it does, and the window number
// whose data object decides whether it is shown and enabled (0: always shown
// and enabled).
struct MenuButton {
  // Refers to one of CSelectDlg's static control definitions, which exist for the whole run of the
  // program.
  const CControlDef& control;
  MenuAction action;
  int32_t target;  // window number to show, or the FunctionDialog to open
  // A value of 0 matches no entry of kStateWindowOrder, so UpdateButtonsAndTitle never touches
  // such a button and it stays as built.
  int32_t stateWindow;
};

namespace {

constexpr int kTemplateWidth = 560;
constexpr int kTemplateHeight = 380;

constexpr int32_t DialogTarget(FunctionDialog dialog) { return static_cast<int32_t>(dialog); }

// Buttons are created and their captions bound in this order. ReportConvert takes its state from
// data window 3, not from its own dialog number.
const MenuButton kMenuButtons[] = {
    {CSelectDlg::kDept, MenuAction::ShowWindow, 17, 17},
    {CSelectDlg::kPlu, MenuAction::ShowWindow, 18, 18},
    {CSelectDlg::kClerk, MenuAction::ShowWindow, 19, 19},
    {CSelectDlg::kLogo, MenuAction::ShowWindow, 22, 0},
    {CSelectDlg::kKeyboard, MenuAction::ShowWindow, 23, 23},
    {CSelectDlg::kServiceMode, MenuAction::ShowWindow, 20, 20},
    {CSelectDlg::kProgramMode, MenuAction::ShowWindow, 21, 21},
    {CSelectDlg::kReportConvert, MenuAction::Dialog, DialogTarget(FunctionDialog::ReportConvert), 3},
    {CSelectDlg::kReportViewer, MenuAction::ShowWindow, 24, 24},
    {CSelectDlg::kSales, MenuAction::ShowWindow, 26, 0},
    {CSelectDlg::kFolderSelect, MenuAction::FolderSelect, 0, 0},
    {CSelectDlg::kDataReceive, MenuAction::Dialog, DialogTarget(FunctionDialog::DataReceive), 0},
    {CSelectDlg::kDataSend, MenuAction::Dialog, DialogTarget(FunctionDialog::DataSend), 0},
    {CSelectDlg::kBack, MenuAction::ShowWindow, 1, 0},
};

// The order in which the buttons' data objects are asked for.
const int32_t kStateWindowOrder[] = {17, 18, 19, 20, 21, 3, 24, 23};

// True when some data object holds changes that are not yet saved.
bool AnyUnsavedChanges(CModelLibrary* library) {
  // A null library counts as holding no changes, so the loop runs zero times.
  const int count = library ? library->GetEcrDataCount() : 0;
  for (int index = 0; index < count; ++index) {
    const CEcrData* data = library->GetEcrDataFromIndex(index);
    if (data && data->m_nChanges > 0) return true;
  }
  return false;
}

}  // namespace

CSelectDlg::CSelectDlg(const CScreenContext& context) : CEcrDialog(context, kTemplateId, kWindowNumber) {
  BuildButtons();
  SetTemplateSize(kTemplateWidth, kTemplateHeight);
  for (const MenuButton& button : kMenuButtons) BindCaption(button.control);
  UpdateButtonsAndTitle();
}

void CSelectDlg::BuildButtons() {
  for (const MenuButton& entry : kMenuButtons) {
    auto* button = PlaceControl<QPushButton>(this, entry.control);
    // A focused button in a dialog would otherwise become the default, and Enter would click it.
    button->setAutoDefault(false);
    // The lambda keeps a reference into kMenuButtons, a static array that outlives every dialog.
    connect(button, &QPushButton::clicked, this, [this, &entry] { OnButton(entry); });
  }
}

QPushButton* CSelectDlg::Button(const CControlDef& def) const { return ControlOf<QPushButton>(this, def); }

// Both offsets are ignored, and every child goes to CentreChild instead.
int CSelectDlg::LayoutChild(QWidget* control, int, int) { return CentreChild(control); }

void CSelectDlg::OnRefreshWindow() {
  UpdateButtonsAndTitle();
  // The buttons and title are brought up to date before the base class refresh runs.
  CEcrDialog::OnRefreshWindow();
}

void CSelectDlg::UpdateButtonsAndTitle() {
  for (int32_t window : kStateWindowOrder) {
    const CEcrData* object = Context().DataObject(window);
    for (const MenuButton& entry : kMenuButtons) {
      // A button hidden on an earlier pass is not looked at again, even when its data object has
      // since appeared.
      if (entry.stateWindow != window || m_setHidden.contains(entry.control.id)) continue;
      QPushButton* button = Button(entry.control);
      if (!object) {
        button->hide();
        m_setHidden.insert(entry.control.id);
      } else {
        // A data object with m_bExists 0 greys the button instead of hiding it.
        button->setEnabled(object->m_bExists != 0);
      }
    }
  }
  setWindowTitle(Context().strTitle);
}

void CSelectDlg::OnButton(const MenuButton& button) {
  switch (button.action) {
    // Only posts the window number as an event; the switch itself is left to the event's handler.
    case MenuAction::ShowWindow: Context().Post(new CShowWindowEvent(button.target)); break;
    case MenuAction::FolderSelect: OnFolderSelect(); break;
    case MenuAction::Dialog:
      // A missing screen set and a refusal by OpenDialog both end in the same message. It names
      // the button's built-in English text, not its bound caption.
      if (!Context().pScreens || !Context().pScreens->OpenDialog(static_cast<FunctionDialog>(button.target), *this))
        EcrMessageBox(this, tr("\"%1\" is not available in this version.").arg(QString::fromLatin1(button.control.text)));
      break;
  }
}

void CSelectDlg::OnFolderSelect() {
  QPushButton* folderButton = Button(kFolderSelect);
  // The button stays disabled while the folder chooser and any question are open. It is enabled
  // again on every path out.
  folderButton->setEnabled(false);
  const std::wstring& dataPath = Context().strDataPath;
  const bool folderExists = platform::GetFileStatus(dataPath).bDirectory;
  const QString chosen = ChooseFolder(this, Context().CaptionText(kWindowNumber, 16, L"Select EcrData Folder"),
                                      folderExists ? QString::fromStdWString(dataPath) : QString());
  if (!chosen.isEmpty()) {
    // Short-circuits: with no unsaved changes the question is never asked; otherwise only Ok drops
    // the changes.
    const bool dropChanges =
        !AnyUnsavedChanges(Context().pLibrary) ||
        EcrMessageBox(this,
                      Context().CaptionText(kWindowNumber, 15, L"The content under the correction is annulled\nIs it good?"),
                      MsgButtons::OkCancel, MsgIcon::Question) == MsgAnswer::Ok;
    // The chosen folder is posted as an event, not applied here; an empty choice posts nothing.
    if (dropChanges) Context().Post(new CSetDataFolderEvent(chosen.toStdWString()));
  }
  folderButton->setEnabled(true);
}
