// Window 23, the keyboard mapping: the function list holds every function
// that may be put on a key, in code order; picking one puts it on every
// selected key whose function is not fixed. Changes stay in the shared
// service-mode object until "Save" writes its file; "Close" goes back to the
// function menu without a question. "Call KeyLayOut" starts Keyvane, which
// prints the key legends.
#pragma once

#include <vector>

#include "keyboard_layout/KeyboardLayout.h"
#include "main_tool/keyboard/Keyvane.h"

class CKeyBoardDlg : public CKeyvane {
  Q_OBJECT
 public:
  static constexpr int32_t kWindowNumber = 23;

  // `keyboard` is the data object of window 23 (borrowed; may be null).
  CKeyBoardDlg(const CScreenContext& context, CEcrData* keyboard);

  // Everything shown is read once, when the window opens.
  void LoadBoard() override {}
  void SaveBoard() override;
  void AssignPick(int32_t row) override;
  void PrintBoard() override;

 private:
  void Initialise(CEcrData* keyboard);
  void FillFunctionList();
  void FillKeyGrid();
  void GiveUp(const QString& message);

  CEcrData* m_pKeyboard;  // its file goes into the history before a save
  CKeyboardLayout m_layout;
  std::vector<int> m_lstEntryCodes;  // the function code of each entry of the list
};
