// Window 26, the sales history: the sales store's figures of a date range,
// of all registers or one, as a table and a chart beside the same figures of
// the period before; the shown table goes out as CSV, the chart as PNG, and
// the data folder's new reports come in on a worker thread.
#pragma once

#include <QString>
#include <memory>
#include <string>

#include "main_tool/widgets/ControlId.h"
#include "main_tool/widgets/EcrDialog.h"
#include "sales/SalesDatabase.h"
#include "sales/SalesSummary.h"

class CSalesChart;
class CSalesImportJob;
class QComboBox;
class QDateEdit;
class QLabel;
class QProgressBar;
class QPushButton;
class QTableWidget;

class CSalesDlg : public CEcrDialog {
  Q_OBJECT
 public:
  static constexpr int kTemplateId = 126;
  static constexpr int32_t kWindowNumber = 26;
  static constexpr int32_t kFunctionMenu = 16;

  static constexpr CControlDef kFromLabel{2601, QRect(12, 14, 44, 24), 1, "From"};
  static constexpr CControlDef kFrom{2602, QRect(58, 12, 120, 28)};
  static constexpr CControlDef kToLabel{2603, QRect(188, 14, 30, 24), 2, "To"};
  static constexpr CControlDef kTo{2604, QRect(220, 12, 120, 28)};
  static constexpr CControlDef kRegisterLabel{2605, QRect(354, 14, 66, 24), 3, "Register"};
  static constexpr CControlDef kRegister{2606, QRect(422, 12, 170, 28)};
  static constexpr CControlDef kViewLabel{2607, QRect(606, 14, 44, 24), 4, "View"};
  static constexpr CControlDef kView{2608, QRect(652, 12, 236, 28)};
  // The table and the chart share the space between the rows of controls.
  static constexpr CControlDef kTable{2609};
  static constexpr CControlDef kChart{2610};
  static constexpr CControlDef kImport{2611, QRect(12, 548, 170, 32), 7, "Import new reports"};
  static constexpr CControlDef kProgress{2612, QRect(190, 553, 220, 22)};
  static constexpr CControlDef kExportCsv{2613, QRect(508, 548, 120, 32), 5, "Export CSV..."};
  static constexpr CControlDef kExportPng{2614, QRect(636, 548, 120, 32), 6, "Export PNG..."};
  static constexpr CControlDef kBack{2615, QRect(768, 548, 120, 32), 8, "Back"};
  // Errors, hints and the outcome of an import.
  static constexpr CControlDef kStatus{2616, QRect(12, 586, 876, 22)};

  explicit CSalesDlg(const CScreenContext& context);
  ~CSalesDlg() override;

  int LayoutChild(QWidget* control, int dx, int dy) override;
  // Not while an import runs: it needs the screen to report to.
  bool ConfirmLeave() override;

  QTableWidget* Table() const { return m_pTable; }
  CSalesChart* Chart() const { return m_pChart; }
  QLabel* Status() const { return m_pStatus; }
  QProgressBar* Progress() const { return m_pProgress; }
  bool Importing() const { return m_pImport != nullptr; }

 signals:
  // The table and the chart show the current choice.
  void Shown();
  // An import ended; the status line says how.
  void ImportFinished();

 protected:
  void OnRefreshWindow() override;

 private:
  void BuildControls();
  void BindCaptions();
  void FillViews();
  QString Text(int32_t caption, const wchar_t* fallback) const;

  void OpenDatabase();
  void FillRegisters();
  void ChooseInitialRange();
  void ShowSales();
  void FillTable(const SalesComparison& comparison);
  QStringList ColumnTitles(const SalesComparison& comparison) const;
  void ShowStatus(const QString& text);

  void OnExportCsv();
  void OnExportPng();
  QString AskFileName(const QString& filter, const QString& suffix);
  bool WriteFile(const QString& path, const std::string& bytes);
  void OnImport();
  void OnImportProgress(qulonglong done, qulonglong total);
  void OnImportDone();

  SummaryFilter Filter() const;

  std::string m_strAddress;
  CSalesDatabase m_db;
  bool m_bDatabaseOpen = false;
  std::string m_strOpenError;
  bool m_bFilling = false;  // the choices are being set: no redraw for each

  QDateEdit* m_pFrom = nullptr;
  QDateEdit* m_pTo = nullptr;
  QComboBox* m_pRegister = nullptr;
  QComboBox* m_pView = nullptr;
  QTableWidget* m_pTable = nullptr;
  CSalesChart* m_pChart = nullptr;
  QPushButton* m_pImportButton = nullptr;
  QProgressBar* m_pProgress = nullptr;
  QPushButton* m_pBack = nullptr;
  QLabel* m_pStatus = nullptr;
  std::unique_ptr<CSalesImportJob> m_pImport;
};
