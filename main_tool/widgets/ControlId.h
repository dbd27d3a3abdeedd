// Controls keep the ids of the dialog templates they come from: as the
// property "controlId" and as the object name "idc<id>". A dialog names each
// of its controls once, as a CControlDef row in its header; the dialog builds
// the control from the row and the tests find it by the row.
#pragma once

#include <QRect>
#include <QString>
#include <QWidget>
#include <cstdint>

// One control of a dialog template.
struct CControlDef {
  int id;                      // the template's control id
  QRect rect;                  // place in the template; empty where the code computes it
  int32_t caption = 0;         // caption number bound to it; 0 for none
  const char* text = nullptr;  // template text (UTF-8), shown while no caption replaces it
};

void SetControlId(QWidget* control, int id);
int ControlIdOf(const QWidget* control);  // 0 when the widget has none
// The control with the id among the dialog's descendants, or null.
QWidget* FindControl(const QWidget* dialog, int id);

// Sets the text of a control of any kind (button, label, group, edit box,
// or the window's title when it is the window itself).
void SetControlText(QWidget* control, const QString& text);

// A new control of the dialog at the template place, with its id (0: none);
// `arguments` go to the control's constructor before its parent.
template <typename Control, typename... Arguments>
Control* PlaceControl(QWidget* dialog, int id, const QRect& rect, const Arguments&... arguments) {
  auto* control = new Control(arguments..., dialog);
  if (id) SetControlId(control, id);
  control->setGeometry(rect);
  return control;
}

// The same from the control's row: its id, place (left to a layout when
// empty) and template text.
template <typename Control, typename... Arguments>
Control* PlaceControl(QWidget* dialog, const CControlDef& def, const Arguments&... arguments) {
  auto* control = new Control(arguments..., dialog);
  if (def.id) SetControlId(control, def.id);
  if (!def.rect.isNull()) control->setGeometry(def.rect);
  if (def.text) SetControlText(control, QString::fromUtf8(def.text));
  return control;
}

// The dialog's control of the row, or null.
template <typename Control>
Control* ControlOf(const QWidget* dialog, const CControlDef& def) {
  return qobject_cast<Control*>(FindControl(dialog, def.id));
}
