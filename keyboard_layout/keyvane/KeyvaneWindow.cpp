/*
 * Builds Keyvane's window: a read-only table with one cell per key, coloured by the layout's
 * IsAssignable, above a bar with the pitch spin box and buttons, and a status line. Print, PDF and
 * PNG each build a fresh CLegendSheet from the layout and the spin box's current value, so output
 * follows the pitch shown. A pitch change goes into the window's copy of the settings and is saved
 * to the ini file at once. Saving asks for a path through the replaceable m_chooseFile, writes
 * through a function pointer and reports through ShowOutcome.
 */
#include "keyboard_layout/keyvane/KeyvaneWindow.h"

#include <QApplication>
#include <QDoubleSpinBox>
#include <QFileDialog>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QMessageBox>
#include <QPageLayout>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

#include "keyboard_layout/keyvane/LegendPrinter.h"

namespace {

// Screen pixels per cell, independent of the printed key pitch.
constexpr int CELL_WIDTH = 76;
constexpr int CELL_HEIGHT = 52;
constexpr double PITCH_STEP_MM = 0.5;
const QColor kAssignableKey(0xFF, 0xFF, 0xE0);  // light yellow
const QColor kFixedKey(0xDC, 0xDC, 0xDC);

// The file the user picks in the ordinary save dialog.
QString AskForFile(const QString& caption, const QString& filter, const QString& suffix) {
  // The parent is the active window, which may be null when none is active.
  QFileDialog dialog(QApplication::activeWindow(), caption, QString(), filter);
  dialog.setAcceptMode(QFileDialog::AcceptSave);
  dialog.setDefaultSuffix(suffix);
  // An empty string stands for cancel, and SaveSheet returns on it.
  return dialog.exec() == QDialog::Accepted && !dialog.selectedFiles().isEmpty() ? dialog.selectedFiles().first()
                                                                                : QString();
}

QPushButton* Button(const QString& text, const char* name, QWidget* parent) {
  auto* button = new QPushButton(text, parent);
  // The object name lets findChild locate the button.
  button->setObjectName(QLatin1String(name));
  return button;
}

}  // namespace

CKeyvaneWindow::CKeyvaneWindow(const CKeyboardLayout& layout, const QString& title, const TilloraSettings& settings,
                               QWidget* parent)
    : QWidget(parent), m_layout(layout), m_strTitle(title), m_settings(settings), m_chooseFile(&AskForFile) {
  setWindowTitle(QStringLiteral("Keyvane - %1").arg(title));
  m_pGrid = new QTableWidget(this);
  m_pGrid->setObjectName(QStringLiteral("keyGrid"));
  m_pStatus = new QLabel(this);
  m_pStatus->setObjectName(QStringLiteral("status"));
  // m_pStatus must exist before MakeButtons connects StorePitch, which writes to it.
  FillGrid();

  auto* layoutBox = new QVBoxLayout(this);
  layoutBox->addWidget(m_pGrid, 1);
  layoutBox->addWidget(MakeButtons());
  layoutBox->addWidget(m_pStatus);
}

void CKeyvaneWindow::FillGrid() {
  m_pGrid->setRowCount(m_layout.Rows());
  m_pGrid->setColumnCount(m_layout.Columns());
  m_pGrid->horizontalHeader()->hide();
  m_pGrid->verticalHeader()->hide();
  m_pGrid->horizontalHeader()->setDefaultSectionSize(CELL_WIDTH);
  m_pGrid->verticalHeader()->setDefaultSectionSize(CELL_HEIGHT);
  m_pGrid->setEditTriggers(QAbstractItemView::NoEditTriggers);
  m_pGrid->setSelectionMode(QAbstractItemView::NoSelection);
  m_pGrid->setWordWrap(true);
  for (int row = 0; row < m_layout.Rows(); ++row) {
    for (int column = 0; column < m_layout.Columns(); ++column) {
      const QString name = QString::fromStdWString(m_layout.KeyName(row, column));
      auto* cell = new QTableWidgetItem(name);
      cell->setTextAlignment(Qt::AlignCenter);
      cell->setToolTip(name);
      cell->setBackground(m_layout.IsAssignable(row, column) ? kAssignableKey : kFixedKey);
      m_pGrid->setItem(row, column, cell);
    }
  }
  const int frame = 2 * m_pGrid->frameWidth();
  // The minimum size shows every cell without scrolling; 10 columns need 760 px plus the frame on
  // both sides.
  m_pGrid->setMinimumSize(m_layout.Columns() * CELL_WIDTH + frame, m_layout.Rows() * CELL_HEIGHT + frame);
}

QWidget* CKeyvaneWindow::MakeButtons() {
  auto* bar = new QWidget(this);
  auto* row = new QHBoxLayout(bar);
  row->setContentsMargins(0, 0, 0, 0);
  auto* pitchLabel = new QLabel(QStringLiteral("Key pitch:"), bar);
  m_pPitch = new QDoubleSpinBox(bar);
  m_pPitch->setObjectName(QStringLiteral("pitch"));
  m_pPitch->setRange(TilloraSettings::MIN_KEY_PITCH_MM, TilloraSettings::MAX_KEY_PITCH_MM);
  m_pPitch->setDecimals(2);
  m_pPitch->setSingleStep(PITCH_STEP_MM);
  m_pPitch->setSuffix(QStringLiteral(" mm"));
  // The value is set before the signal is connected, so showing the stored pitch does not save it
  // again.
  m_pPitch->setValue(m_settings.dKeyPitchMm);
  // With tracking off, valueChanged fires only on a committed value, not on each keystroke while a
  // number is typed.
  m_pPitch->setKeyboardTracking(false);
  pitchLabel->setBuddy(m_pPitch);
  connect(m_pPitch, &QDoubleSpinBox::valueChanged, this, &CKeyvaneWindow::StorePitch);

  QPushButton* print = Button(QStringLiteral("&Print..."), "print", bar);
  QPushButton* pdf = Button(QStringLiteral("Save as P&DF..."), "savePdf", bar);
  QPushButton* png = Button(QStringLiteral("Save as P&NG..."), "savePng", bar);
  QPushButton* close = Button(QStringLiteral("&Close"), "close", bar);
  connect(print, &QPushButton::clicked, this, &CKeyvaneWindow::PrintSheet);
  connect(pdf, &QPushButton::clicked, this, &CKeyvaneWindow::SaveAsPdf);
  connect(png, &QPushButton::clicked, this, &CKeyvaneWindow::SaveAsPng);
  connect(close, &QPushButton::clicked, this, &QWidget::close);

  row->addWidget(pitchLabel);
  row->addWidget(m_pPitch);
  row->addStretch(1);
  // The stretch keeps the pitch at the left and pushes the buttons to the right.
  for (QPushButton* button : {print, pdf, png, close}) row->addWidget(button);
  return bar;
}

CLegendSheet CKeyvaneWindow::Sheet() const {
  return CLegendSheet(m_layout, m_pPitch->value(), m_strTitle.toStdWString());
}

void CKeyvaneWindow::StorePitch(double pitchMm) {
  m_settings.dKeyPitchMm = pitchMm;
  // The in-memory pitch changes even when saving fails; only the status line reports the failure.
  if (!SaveKeyPitch(m_settings.strIniPath, pitchMm))
    m_pStatus->setText(QStringLiteral("The key pitch could not be kept in %1.")
                           .arg(QString::fromStdWString(m_settings.strIniPath)));
}

void CKeyvaneWindow::ShowOutcome(bool done, const QString& doneText, const QString& error) {
  m_pStatus->setText(done ? doneText : error);
  // The status line shows both outcomes, and a warning box is added only on failure.
  if (!done) QMessageBox::warning(this, windowTitle(), error);
}

void CKeyvaneWindow::SaveSheet(const QString& caption, const QString& filter, const QString& suffix,
                               bool (*write)(const CLegendSheet&, const QString&, QString&)) {
  const QString path = m_chooseFile(caption, filter, suffix);
  if (path.isEmpty()) return;
  QApplication::setOverrideCursor(Qt::WaitCursor);
  QString error;
  const bool done = write(Sheet(), path, error);
  // The cursor is restored before ShowOutcome, so any warning box appears with the normal cursor.
  QApplication::restoreOverrideCursor();
  ShowOutcome(done, QStringLiteral("Saved %1.").arg(path), error);
}

void CKeyvaneWindow::SaveAsPdf() {
  SaveSheet(QStringLiteral("Save the key legends as PDF"), QStringLiteral("PDF files (*.pdf)"), QStringLiteral("pdf"),
            &WriteLegendPdf);
}

void CKeyvaneWindow::SaveAsPng() {
  SaveSheet(QStringLiteral("Save the key legends as PNG"), QStringLiteral("PNG pictures (*.png)"),
            QStringLiteral("png"), &WriteLegendPng);
}

void CKeyvaneWindow::PrintSheet() {
  // The sheet is fixed at the click, before the print dialog opens.
  const CLegendSheet sheet = Sheet();
  QPrinter printer(QPrinter::HighResolution);
  // Paper and orientation only: the printer keeps margins it can reach.
  const QPageLayout page = LegendPageLayout(sheet);
  // Margins are not copied, so the printer keeps its own.
  printer.setPageSize(page.pageSize());
  printer.setPageOrientation(page.orientation());
  printer.setDocName(QStringLiteral("Key legends"));
  QPrintDialog dialog(&printer, this);
  // Cancelling leaves the status line unchanged.
  if (dialog.exec() != QDialog::Accepted) return;
  QApplication::setOverrideCursor(Qt::WaitCursor);
  QString error;
  const bool done = PrintLegends(sheet, printer, error);
  QApplication::restoreOverrideCursor();
  ShowOutcome(done, QStringLiteral("Sent to the printer."), error);
}
