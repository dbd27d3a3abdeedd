/*
 * Builds a fixed-size about box with the program icon beside the product name in bold and a
 * version line, and one OK button that accepts the dialog.
 */
#include "main_tool/widgets/AboutDlg.h"

#include <QDialogButtonBox>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>

#include "main_tool/widgets/ControlId.h"
#include "main_tool/widgets/ProgramIcon.h"

CAboutDlg::CAboutDlg(QWidget* parent) : QDialog(parent) {
  setWindowTitle(tr("Version Info EcrTillora"));
  setWindowIcon(ProgramIcon());
  auto* icon = new QLabel(this);
  icon->setPixmap(ProgramIcon().pixmap(48, 48));
  auto* product = new QLabel(QStringLiteral("EcrTillora"), this);
  QFont bold = product->font();
  bold.setBold(true);
  product->setFont(bold);
  auto* version = new QLabel(QStringLiteral("Version 2.0"), this);
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok, this);
  // The OK button gets the id of the kOk row, so FindControl and ControlOf can reach it by that
  // row.
  SetControlId(buttons->button(QDialogButtonBox::Ok), kOk.id);
  connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);

  auto* layout = new QGridLayout(this);
  layout->setContentsMargins(18, 18, 18, 12);
  layout->setHorizontalSpacing(16);
  // The icon spans rows 0 and 1 of column 0, aligned to the top, so both text lines stand beside
  // it; the button box spans both columns of row 2.
  layout->addWidget(icon, 0, 0, 2, 1, Qt::AlignTop);
  layout->addWidget(product, 0, 1);
  layout->addWidget(version, 1, 1);
  layout->addWidget(buttons, 2, 0, 1, 2);
  // SetFixedSize makes the dialog take the layout's size hint and keeps it from being resized.
  layout->setSizeConstraint(QLayout::SetFixedSize);
}
