// Window 3, the report conversion dialog: lists the report files received
// into the data folder with their names and output times, converts the
// checked ones to CSV beside them, logs each result, and then asks the shell
// to reload the CSV report store (window 24) so that the report viewer sees
// the new files.
//
// A report received again under the same name kept its earlier file in the
// data folder's history: each such earlier report gets a row of its own
// under the current one, and converts into a CSV file named after the time
// it was kept, so that the current report's CSV file stays.
#pragma once

#include <string>
#include <vector>

#include "history/History.h"
#include "main_tool/front_ends/DialogUnits.h"
#include "main_tool/widgets/EcrDialog.h"

class CEcrData;
class CEcrReport;
class QPlainTextEdit;
class QPushButton;
class QTreeWidget;

class CConvraDlg : public CEcrDialog {
  Q_OBJECT
 public:
  static constexpr int kTemplateId = 108;
  static constexpr int32_t kWindowNumber = 3;
  static constexpr int32_t kTitleCaption = 1;
  // The third column's heading and its text on a report whose CSV file is
  // current (bigger than the byte-order mark and at least as new).
  static constexpr int32_t kConvertedCaption = 10, kConvertedMarkCaption = 11;
  static constexpr CControlDef kReportList{1047, DialogUnitRect(7, 24, 297, 147)};
  static constexpr CControlDef kConvertStart{1046, DialogUnitRect(7, 220, 220, 20), 5, "Convert Start"};
  static constexpr CControlDef kClose{2, DialogUnitRect(243, 220, 61, 20), 6, "Close"};
  static constexpr CControlDef kLog{1045, DialogUnitRect(7, 187, 219, 27)};
  static constexpr CControlDef kHint{1169, DialogUnitRect(7, 7, 160, 12), 4, "Please check the converted report. "};
  static constexpr CControlDef kCheckAll{1040, DialogUnitRect(169, 7, 60, 14), 2, "Check All"};
  static constexpr CControlDef kUnCheckAll{1041, DialogUnitRect(244, 7, 60, 14), 3, "UnCheck All"};

  // `reportStore` is the model library's object of window 3; any other kind
  // or none leaves the list empty. The reports are looked for in the
  // context's data folder.
  CConvraDlg(const CScreenContext& context, CEcrData* reportStore, QWidget* parent);

  // "FINC1830-20261207-183005.CSV": the CSV file of the report file name's
  // version kept at that (local) time.
  static std::wstring KeptCsvName(const std::wstring& reportFileName, int64_t nKeptNs);

 private:
  // An earlier report: the version of the report file of the store's entry.
  struct KeptReport {
    int nReportIndex;
    history::Version version;
  };

  void BuildControls();
  QPushButton* AddButton(const CControlDef& def, void (CConvraDlg::*handler)());
  void FillList();
  // A row of the list; `keptIndex` is -1 for a current report.
  void AddRow(const QString& name, const QString& time, int reportIndex, int keptIndex);
  void AddKeptRows(const std::wstring& reportPath, int reportIndex, const QString& time);
  void MarkConverted();
  // The path of the CSV file a kept report converts into.
  std::wstring KeptCsvPath(const KeptReport& kept) const;
  void OnConvertStart();
  void OnCheckAll();
  void OnUnCheckAll();
  void SetAllChecked(bool checked);
  void SetButtonsEnabled(bool enabled);
  void ConvertRow(int row);
  void ConvertKeptRow(const KeptReport& kept);
  // Converts the kept bytes in a scratch folder, the store pointed there for
  // the time of it, and copies the CSV file into the data folder. "" when
  // done, else why not.
  std::string ConvertKept(const KeptReport& kept);
  void AppendLog(const QString& line);

  CEcrReport* m_pStore = nullptr;
  std::vector<KeptReport> m_kept;
  QTreeWidget* m_pList = nullptr;
  QPlainTextEdit* m_pLog = nullptr;
};
