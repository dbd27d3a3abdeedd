/*
 * Builds window 23 on the CKeyvane keyboard view. It attaches a CKeyboardLayout to the window's
 * data object, fills the function list and the key grid from it, and then handles picks, saves and
 * print requests. The list texts and m_lstEntryCodes are filled in one loop, so row n of the list
 * names the function whose code is m_lstEntryCodes[n], and AssignPick relies on that. When
 * attaching fails, nothing is filled; a warning shows and a request to show the function menu
 * window is posted.
 */
#include "main_tool/keyboard/KeyBoardDlg.h"

#include <QApplication>
#include <QPushButton>

#include "main_tool/keyboard/BtnListCtrl.h"
#include "main_tool/keyboard/KeyGrid.h"
#include "main_tool/keyboard/KeyLayoutProgram.h"
#include "main_tool/widgets/KeptVersions.h"
#include "main_tool/widgets/MessageBox.h"
#include "main_tool/widgets/UmEvents.h"

namespace {

// Captions of window 23.
constexpr int32_t kNoDataCaption = 4;
constexpr int32_t kSavedCaption = 5;
constexpr int32_t kSaveFailedCaption = 6;

// The controls of the keyboard view that this window has no use for.
const CControlDef* const kUnusedControls[] = {&CKeyvane::kJoin,    &CKeyvane::kSeparation, &CKeyvane::kSetting,
                                              &CKeyvane::kLoad,    &CKeyvane::kZoom,       &CKeyvane::kZoomLabel};

// Converts the layout's wide strings for the Qt widgets.
QString Text(const std::wstring& text) { return QString::fromStdWString(text); }

}  // namespace

CKeyBoardDlg::CKeyBoardDlg(const CScreenContext& context, CEcrData* keyboard)
    : CKeyvane(context, kWindowNumber), m_pKeyboard(keyboard) {
  setWindowTitle(Context().strTitle);
  SetControlText(Button(kPrint), tr("Call KeyLayOut"));
  for (const CControlDef* def : {&kPrint, &kSave, &kClose}) BindCaption(*def);
  for (const CControlDef* def : kUnusedControls) FindControl(this, def->id)->hide();
  // The layout is read only here, at construction, which is why LoadBoard does nothing.
  Initialise(keyboard);
}

void CKeyBoardDlg::Initialise(CEcrData* keyboard) {
  const KeyboardAttach outcome = m_layout.Attach(keyboard);
  if (outcome == KEYBOARD_ATTACHED) {
    FillFunctionList();
    FillKeyGrid();
  } else if (outcome == KEYBOARD_NO_DATA) {
    // The no-data case takes its text from caption 4 of window 23 and passes the layout's own
    // message with it; every other failure shows that message directly.
    GiveUp(Context().CaptionText(kWindowNumber, kNoDataCaption, CKeyboardLayout::AttachMessage(outcome)));
  } else {
    GiveUp(Text(CKeyboardLayout::AttachMessage(outcome)));
  }
}

void CKeyBoardDlg::GiveUp(const QString& message) {
  EcrMessageBox(this, message, MsgButtons::Ok, MsgIcon::Warning);
  // After the warning, the window asks for the function menu through a posted event.
  Context().Post(new CShowWindowEvent(kFunctionMenuWindow));
}

void CKeyBoardDlg::FillFunctionList() {
  QStringList texts;
  for (const KeyFunction& function : m_layout.Functions()) {
    // Codes and texts are pushed together so list rows and codes stay aligned.
    m_lstEntryCodes.push_back(function.nCode);
    texts << Text(function.strName);
  }
  FunctionList()->SetEntries(texts);
}

void CKeyBoardDlg::FillKeyGrid() {
  KeyGrid()->SetKeyCount(m_layout.Rows(), m_layout.Columns());
  // Walks every position from the top-left to the bottom-right corner; the assignable flag picks
  // the cell colour.
  for (const KeyPosition& key : CKeyboardLayout::KeysBetween({0, 0}, {m_layout.Rows() - 1, m_layout.Columns() - 1}))
    KeyGrid()->SetKey(key, Text(m_layout.KeyName(key.nRow, key.nColumn)), m_layout.IsAssignable(key.nRow, key.nColumn));
}

void CKeyBoardDlg::AssignPick(int32_t row) {
  // A release below the last entry reports -1, and any row outside the code list is ignored here.
  if (row < 0 || static_cast<size_t>(row) >= m_lstEntryCodes.size()) return;
  const int code = m_lstEntryCodes[row];
  const std::vector<KeyPosition> keys = KeyGrid()->SelectedKeys();
  // A zero result from Assign means nothing changed, so the grid is left alone.
  if (m_layout.Assign(code, keys) == 0) return;
  const QString name = Text(m_layout.FunctionName(code));
  // Only keys that now hold the picked code are relabelled, so keys that Assign did not change
  // keep their text.
  for (const KeyPosition& key : keys)
    if (m_layout.Code(key.nRow, key.nColumn) == code) KeyGrid()->SetKeyText(key, name);
}

void CKeyBoardDlg::SaveBoard() {
  // With a data object, the save goes ahead only when KeepBeforeSaving succeeds; with none, that
  // step is skipped.
  if (m_pKeyboard && !KeepBeforeSaving(this, Context(), *m_pKeyboard)) return;
  QApplication::setOverrideCursor(Qt::WaitCursor);
  const int saved = m_layout.Save();
  QApplication::restoreOverrideCursor();
  // A nonzero result from Save counts as success.
  if (saved)
    EcrMessageBox(this, Context().CaptionText(kWindowNumber, kSavedCaption, L"Update Success"), MsgButtons::Ok,
                  MsgIcon::Information);
  else
    EcrMessageBox(this,
                  Context().CaptionText(kWindowNumber, kSaveFailedCaption,
                                        L"Update Fail\nThe unique key (PLU code etc.) overlaps"),
                  MsgButtons::Ok, MsgIcon::Warning);
}

void CKeyBoardDlg::PrintBoard() {
  switch (StartKeyLayoutProgram(QApplication::applicationDirPath(), Text(Context().strCapPath),
                                Text(Context().strLanguage))) {
    case KeyLayoutStart::ProcessListError: EcrMessageBox(this, tr("Snapshot Error")); break;
    case KeyLayoutStart::NotFound: EcrMessageBox(this, tr("Keyvane.EXE Not Found")); break;
    case KeyLayoutStart::Started:
    // A started or already running program needs no message.
    case KeyLayoutStart::AlreadyRunning: break;
  }
}
