/*
 * Implements the host dialog. Captions go from the context through ApplyCaption to each bound
 * control, once when bound and again on every refresh event, which also replaces the held context.
 * Once the dialog is shown, it filters the events of its own non-window widgets, including widgets
 * added later through ChildAdded. In caption-edit mode a right press then posts an event that
 * opens the caption editor for the bound control under the mouse. On resize, direct children are
 * moved or stretched by the change since the last size, unless LayoutChild places them.
 */
#include "main_tool/widgets/EcrDialog.h"

#include <QAction>
#include <QChildEvent>
#include <QApplication>
#include <QListView>
#include <QMouseEvent>
#include <QResizeEvent>
#include <QTableView>
#include <algorithm>

#include "main_tool/widgets/AboutDlg.h"
#include "main_tool/widgets/CaptionFont.h"
#include "main_tool/widgets/ControlId.h"
#include "main_tool/widgets/ProgramIcon.h"
#include "main_tool/widgets/ScreenRegistry.h"
#include "main_tool/widgets/UmEvents.h"

namespace {

// Controls that grow with the window: grids in both directions (the button
// list of the keyboard screen only downwards), list boxes downwards.
enum class Growth { None, Both, Height };

// The inherits test comes before the view casts, so that class grows only in height whatever view
// it derives from.
Growth GrowthOf(const QWidget* control) {
  if (control->inherits("CBtnListCtrl")) return Growth::Height;
  if (qobject_cast<const QTableView*>(control)) return Growth::Both;
  if (qobject_cast<const QListView*>(control)) return Growth::Height;
  return Growth::None;
}

}  // namespace

CEcrDialog::CEcrDialog(const CScreenContext& context, int templateId, int32_t windowNumber, QWidget* parent)
    : QDialog(parent), m_context(context), m_nTemplateId(templateId), m_nWindowNumber(windowNumber) {
  // Only a parentless dialog gets window flags with a title, a system menu, minimize and maximize
  // buttons and a close box.
  if (!parent)
    setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowMinMaxButtonsHint |
                   Qt::WindowCloseButtonHint);
  setWindowIcon(ProgramIcon());
  AddAboutEntry();
}

void CEcrDialog::AddAboutEntry() {
  // Linux window managers offer no system menu to extend: the about entry is
  // the window's context menu and F1.
  auto* about = new QAction(tr("Version Info EcrTillora(&A)..."), this);
  about->setShortcut(QKeySequence::HelpContents);
  about->setShortcutContext(Qt::WindowShortcut);
  // The about box lives on the stack: exec shows it modally, and it is destroyed when the lambda
  // returns.
  connect(about, &QAction::triggered, this, [this] { CAboutDlg(this).exec(); });
  addAction(about);
  // ActionsContextMenu shows the dialog's actions, here the about entry, as its context menu.
  setContextMenuPolicy(Qt::ActionsContextMenu);
}

void CEcrDialog::SetTemplateSize(int width, int height) {
  resize(width, height);
  m_nLastWidth = width;
  m_nLastHeight = height;
  m_templateSize = QSize(width, height);
  // Only direct children that exist at this call are recorded, so CentreChild returns 0 for any
  // control created afterwards.
  for (QWidget* control : findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
    m_mapTemplatePositions.insert(control, control->pos());
}

int CEcrDialog::CentreChild(QWidget* control) {
  auto found = m_mapTemplatePositions.constFind(control);
  if (found == m_mapTemplatePositions.constEnd()) return 0;
  const QSize growth = size() - m_templateSize;
  // Only growth is shared out, never shrinking. For a 400x300 template shown at 500x280, the
  // control moves 50 to the right and not vertically.
  control->move(found.value() + QPoint(std::max(0, growth.width()) / 2, std::max(0, growth.height()) / 2));
  return 1;
}

int CEcrDialog::DoModal() {
  m_bModal = 1;
  return exec();
}

void CEcrDialog::reject() {
  if (m_bModal) {
    QDialog::reject();
    return;
  }
  // Outside DoModal, reject only posts an exit question through the context, and the window stays
  // open here.
  m_context.Post(new CAskExitEvent);
}

CEcrDialog::Binding* CEcrDialog::FindBinding(const QWidget* control) {
  for (Binding& binding : m_bindings)
    if (binding.control == control) return &binding;
  return nullptr;
}

void CEcrDialog::BindCaption(QWidget* control, int32_t caption) {
  if (!control) return;
  Binding* binding = FindBinding(control);
  // Binding the same caption again does nothing. A new caption for a bound control replaces the
  // old one instead of adding a second binding.
  if (binding && binding->caption == caption) return;
  if (binding) binding->caption = caption;
  else m_bindings.push_back({control, caption});
  ApplyCaption(control, caption);
}

void CEcrDialog::BindCaption(const CControlDef& def) {
  // Rows with caption 0 are skipped. A row whose control is not found reaches the null check of
  // the other overload.
  if (def.caption) BindCaption(FindControl(this, def.id), def.caption);
}

void CEcrDialog::ApplyCaption(QWidget* control, int32_t caption) {
  const S_ECR_CAP* found = m_context.Caption(m_nWindowNumber, caption);
  // A missing caption leaves the control's text and font untouched, while the binding is kept for
  // a later refresh.
  if (!found) return;
  control->setFont(FontFromLogFont(found->font));
  SetControlText(control, CaptionToDisplay(found->text));
  // The tool tip is cleared when nToolTip is zero, so an earlier tip does not outlive a caption
  // change.
  control->setToolTip(found->nToolTip ? CaptionToDisplay(found->toolTip) : QString());
}

int CEcrDialog::RefreshCaptions() {
  for (const Binding& binding : m_bindings)
    if (binding.control) ApplyCaption(binding.control, binding.caption);
  update();
  return 0;
}

void CEcrDialog::OnRefreshWindow() { RefreshCaptions(); }

bool CEcrDialog::event(QEvent* event) {
  if (const auto* refresh = UmEventCast<CRefreshWindowEvent>(event)) {
    // The context is replaced before OnRefreshWindow runs, so overrides already see the new
    // values.
    m_context = refresh->Context();
    OnRefreshWindow();
    return true;
  }
  if (const auto* edit = UmEventCast<CEditControlCaptionEvent>(event)) {
    EditControlCaption(edit->Control());
    return true;
  }
  // After the first show, each new direct child is filtered too; otherwise controls added later
  // would miss caption clicks.
  if (event->type() == QEvent::ChildAdded && m_bWatching)
    WatchOwnWidgets(static_cast<QChildEvent*>(event)->child());
  // The dialog's own events go through the same test, because the dialog does not filter itself.
  if (FilterCaptionClick(this, event)) return true;
  return QDialog::event(event);
}

void CEcrDialog::showEvent(QShowEvent* event) {
  if (!m_bWatching) {
    m_bWatching = true;
    WatchOwnWidgets(this);
  }
  QDialog::showEvent(event);
}

void CEcrDialog::WatchOwnWidgets(QObject* root) {
  // Widgets added later announce themselves to their parent (ChildAdded),
  // which is watched already; other windows (message boxes, the record
  // card) watch their own.
  auto watch = [this](QObject* object) {
    // The dialog itself and separate windows are skipped: the dialog sees its events in event(),
    // and other windows watch their own.
    if (object != this && object->isWidgetType() && !static_cast<QWidget*>(object)->isWindow())
      object->installEventFilter(this);
  };
  watch(root);
  for (QWidget* widget : root->findChildren<QWidget*>()) watch(widget);
}

bool CEcrDialog::IsOwnWidget(QObject* object) const {
  // The test window() == this excludes widgets inside other windows, such as boxes parented to the
  // dialog, even if the filter sees them.
  return object->isWidgetType() && static_cast<QWidget*>(object)->window() == this;
}

bool CEcrDialog::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::ChildAdded) WatchOwnWidgets(static_cast<QChildEvent*>(event)->child());
  return FilterCaptionClick(watched, event);
}

bool CEcrDialog::FilterCaptionClick(QObject* watched, QEvent* event) {
  if (!m_context.bCaptionEdit || !IsOwnWidget(watched)) return false;
  if (event->type() == QEvent::MouseButtonPress) {
    auto* mouse = static_cast<QMouseEvent*>(event);
    // Only a right press with no editor running starts editing; later presses are ignored until
    // EditControlCaption clears the flag.
    if (mouse->button() == Qt::RightButton && !m_bCaptionEditor) StartCaptionEditing(mouse->globalPosition().toPoint());
    return false;  // the press itself is handled as usual
  }
  // While captions are edited, the right button belongs to the caption editor.
  return event->type() == QEvent::ContextMenu;
}

void CEcrDialog::StartCaptionEditing(const QPoint& globalPosition) {
  m_bCaptionEditor = 1;
  // The widget under the mouse, disabled ones included; inside a compound
  // control (a combo box's edit field) the bound control that holds it.
  QWidget* target = childAt(mapFromGlobal(globalPosition));
  QWidget* bound = target;
  while (bound && bound != this && !FindBinding(bound)) bound = bound->parentWidget();
  if (bound && bound != this) target = bound;
  // The editor opens from a posted event, after the press has been handled. With no widget under
  // the mouse, the dialog itself is the target.
  QCoreApplication::postEvent(this, new CEditControlCaptionEvent(target ? target : this));
}

int CEcrDialog::EditControlCaption(QWidget* control) {
  if (!m_bCaptionEditor) return 0;
  const Binding* binding = control ? FindBinding(control) : nullptr;
  // An unbound target or a missing screens object opens nothing, yet the flag is still cleared so
  // the next right press can start editing.
  if (binding && m_context.pScreens) m_context.pScreens->EditCaption(*this, m_nWindowNumber, binding->caption);
  m_bCaptionEditor = 0;
  return 0;
}

// The default places nothing, so every child goes to PlaceChild.
int CEcrDialog::LayoutChild(QWidget*, int, int) { return 0; }

void CEcrDialog::PlaceChild(QWidget* control, int dx, int dy) {
  const QRect rect = control->geometry();
  switch (GrowthOf(control)) {
    // For a change of +40 in width and +20 in height, a table view grows by 40x20, a list view
    // grows 20 in height, and any other control moves 40 right and 20 down.
    case Growth::Both: control->resize(rect.width() + dx, rect.height() + dy); break;
    case Growth::Height: control->resize(rect.width(), rect.height() + dy); break;
    case Growth::None: control->move(rect.x() + dx, rect.y() + dy); break;
  }
}

void CEcrDialog::resizeEvent(QResizeEvent* event) {
  QDialog::resizeEvent(event);
  const int width = event->size().width(), height = event->size().height();
  // Sizes below 2 pixels are neither used nor recorded, so the next real size is compared with the
  // last real one.
  if (width < 2 || height < 2) return;
  // Until a size has been recorded, by SetTemplateSize or a first resize, nothing is moved.
  if (m_nLastWidth >= 0) {
    const int dx = width - m_nLastWidth, dy = height - m_nLastHeight;
    if (dx != 0 || dy != 0) {
      for (QObject* child : children()) {
        auto* control = qobject_cast<QWidget*>(child);
        // Child windows are skipped, so only widgets drawn inside the dialog are shifted.
        if (!control || control->isWindow()) continue;
        if (!LayoutChild(control, dx, dy)) PlaceChild(control, dx, dy);
      }
      update();
    }
  }
  m_nLastWidth = width;
  m_nLastHeight = height;
}
