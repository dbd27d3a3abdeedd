/*
 * Stores a control's template id twice: as a dynamic property that ControlIdOf reads back, and as
 * an object name that FindControl searches for. It also sets the visible text of whichever control
 * kind it is given.
 */
#include "main_tool/widgets/ControlId.h"

#include <QAbstractButton>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QVariant>
#include <QWidget>

namespace {
const char* const kIdProperty = "controlId";
QString ObjectNameOf(int id) { return QStringLiteral("idc%1").arg(id); }
}  // namespace

void SetControlId(QWidget* control, int id) {
  control->setProperty(kIdProperty, id);
  control->setObjectName(ObjectNameOf(id));
}

// A widget without the property gives an invalid QVariant, which converts to 0.
int ControlIdOf(const QWidget* control) { return control ? control->property(kIdProperty).toInt() : 0; }

// findChild searches all descendants recursively and returns one match, so an id given to two
// controls of one dialog finds only one of them.
QWidget* FindControl(const QWidget* dialog, int id) { return dialog->findChild<QWidget*>(ObjectNameOf(id)); }

void SetControlText(QWidget* control, const QString& text) {
  // The kinds are tried in this order; a widget of none of them that is not a window gets no text.
  if (auto* button = qobject_cast<QAbstractButton*>(control)) button->setText(text);
  else if (auto* label = qobject_cast<QLabel*>(control)) label->setText(text);
  else if (auto* group = qobject_cast<QGroupBox*>(control)) group->setTitle(text);
  else if (auto* edit = qobject_cast<QLineEdit*>(control)) edit->setText(text);
  else if (control->isWindow()) control->setWindowTitle(text);
}
