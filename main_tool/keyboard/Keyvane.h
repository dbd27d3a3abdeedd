// The keyboard view: the register keyboard as a grid of keys beside a list
// of the functions that may be put on them, with the buttons of the keyboard
// screens. Screens derive from it and say what loading, saving, picking a
// function and printing mean for them. Enter and Esc go to the control that
// has the focus, so neither closes the window nor presses a button.
#pragma once

#include <cstdint>

#include "main_tool/widgets/EcrDialog.h"

class CBtnListCtrl;
class CKeyGrid;
class QPushButton;

class CKeyvane : public CEcrDialog {
  Q_OBJECT
 public:
  static constexpr int kTemplateId = 502;
  static constexpr int32_t kFunctionMenuWindow = 16;

  static constexpr CControlDef kFunctionList{3040, QRect(16, 16, 170, 340)};
  static constexpr CControlDef kKeyGrid{1065, QRect(200, 16, 684, 328)};
  static constexpr CControlDef kPrint{3030, QRect(16, 372, 170, 44), 1, "Print"};
  static constexpr CControlDef kSave{3028, QRect(594, 372, 140, 44), 2, "Save"};
  static constexpr CControlDef kClose{3029, QRect(744, 372, 140, 44), 3, "Close"};
  // Controls of views that join, separate and zoom keys.
  static constexpr CControlDef kJoin{3032, QRect(200, 372, 90, 44), 0, "Join"};
  static constexpr CControlDef kSeparation{3033, QRect(296, 372, 90, 44), 0, "Separation"};
  static constexpr CControlDef kSetting{3035, QRect(392, 372, 90, 44), 0, "Setting"};
  static constexpr CControlDef kLoad{3034, QRect(488, 372, 90, 44), 0, "Load"};
  static constexpr CControlDef kZoomLabel{3054, QRect(200, 348, 40, 20), 0, "Zoom"};
  static constexpr CControlDef kZoom{3056, QRect(244, 346, 90, 24)};

  CKeyvane(const CScreenContext& context, int32_t windowNumber);

  CBtnListCtrl* FunctionList() const { return m_pFunctionList; }
  CKeyGrid* KeyGrid() const { return m_pKeyGrid; }
  QPushButton* Button(const CControlDef& def) const;

  // "Load": reads the keyboard again.
  virtual void LoadBoard() = 0;
  // "Save": writes the keyboard.
  virtual void SaveBoard() = 0;
  // An entry of the function list was picked: its row in the list.
  virtual void AssignPick(int32_t row);
  // "Print": the key legends.
  virtual void PrintBoard() = 0;

 protected:
  void keyPressEvent(QKeyEvent* event) override;

 private:
  void BuildControls();

  CBtnListCtrl* m_pFunctionList;
  CKeyGrid* m_pKeyGrid;
};
