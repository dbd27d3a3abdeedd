#include "main_tool/keyboard/Keyvane.h"

#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <functional>
#include <utility>

#include "main_tool/keyboard/BtnListCtrl.h"
#include "main_tool/keyboard/KeyGrid.h"
#include "main_tool/widgets/UmEvents.h"

namespace {

constexpr int kTemplateWidth = 900;
constexpr int kTemplateHeight = 432;

}  // namespace

CKeyvane::CKeyvane(const CScreenContext& context, int32_t windowNumber)
    : CEcrDialog(context, kTemplateId, windowNumber),
      m_pFunctionList(PlaceControl<CBtnListCtrl>(this, kFunctionList)),
      m_pKeyGrid(PlaceControl<CKeyGrid>(this, kKeyGrid)) {
  BuildControls();
  SetTemplateSize(kTemplateWidth, kTemplateHeight);
  // The whole keyboard stays in view, even when the window takes the place
  // of a smaller screen.
  setMinimumSize(kTemplateWidth, kTemplateHeight);
}

void CKeyvane::BuildControls() {
  // Join, separation and setting belong to views that reshape keys: this
  // view has them without a function.
  const std::pair<const CControlDef&, std::function<void()>> buttons[] = {
      {kPrint, [this] { PrintBoard(); }},
      {kSave, [this] { SaveBoard(); }},
      {kClose, [this] { Context().Post(new CShowWindowEvent(kFunctionMenuWindow)); }},
      {kLoad, [this] { LoadBoard(); }},
      {kJoin, nullptr},
      {kSeparation, nullptr},
      {kSetting, nullptr},
  };
  for (const auto& [def, handler] : buttons) {
    auto* button = PlaceControl<QPushButton>(this, def);
    button->setAutoDefault(false);  // Enter is never a dialog key here
    if (handler) connect(button, &QPushButton::clicked, this, handler);
  }
  PlaceControl<QLabel>(this, kZoomLabel);
  PlaceControl<QComboBox>(this, kZoom);
  connect(m_pFunctionList, &CBtnListCtrl::EntryPicked, this, [this](int row) {
    if (row >= 0) AssignPick(row);
  });
}

QPushButton* CKeyvane::Button(const CControlDef& def) const { return ControlOf<QPushButton>(this, def); }

void CKeyvane::AssignPick(int32_t) {}

void CKeyvane::keyPressEvent(QKeyEvent* event) {
  switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Escape: event->accept(); break;
    default: CEcrDialog::keyPressEvent(event);
  }
}
