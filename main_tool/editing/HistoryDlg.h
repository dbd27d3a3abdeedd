// "History": the kept versions of the table editor's register file, newest
// first, each with what replacing it changed. Selecting a version shows how
// it differs from the current file: its changed records as a grid with the
// differing cells marked, and one line per changed field. Restore puts the
// version back (the current file is kept first); the editor then reads its
// file again (Restored()).
#pragma once

#include <QColor>
#include <vector>

#include "history/RegisterDiff.h"
#include "history/VersionList.h"
#include "main_tool/widgets/EcrDialog.h"
#include "model_library/contract/EcrData.h"

class QComboBox;
class QLabel;
class QPushButton;
class QTableWidget;
class QTreeWidget;

class CHistoryDlg : public CEcrDialog {
  Q_OBJECT
 public:
  static constexpr int kTemplateId = 113;
  static constexpr CControlDef kVersions{1301, QRect(10, 10, 700, 170)};
  static constexpr CControlDef kTables{1302, QRect(10, 190, 300, 24)};
  static constexpr CControlDef kNote{1303, QRect(320, 190, 390, 24)};
  static constexpr CControlDef kChangedRecords{1304, QRect(10, 220, 700, 150)};
  static constexpr CControlDef kDifferences{1305, QRect(10, 380, 700, 130)};
  static constexpr CControlDef kRestore{1306, QRect(530, 520, 85, 30), 0, "Restore"};
  static constexpr CControlDef kClose{2, QRect(625, 520, 85, 30), 0, "Close"};
  enum VersionColumn { COL_NUMBER, COL_TIME, COL_ACTION, COL_PORT, COL_SIZE, COL_CHANGES, VERSION_COLUMNS };
  enum DifferenceColumn { DIFF_TABLE, DIFF_RECORD, DIFF_FIELD, DIFF_VERSION, DIFF_CURRENT, DIFFERENCE_COLUMNS };

  // `dataObject` is the editor's register object, loaded; `unsavedEdits` tells
  // whether the editor holds edits that a restore would throw away.
  CHistoryDlg(const CScreenContext& context, int32_t windowNumber, CEcrData& dataObject, bool unsavedEdits,
              QWidget* parent);

  // The background of a cell whose value differs from the current file.
  static QColor ChangedCellColour();
  bool Restored() const { return m_bRestored; }

  // The lists and tables share the window's growth; the buttons keep to the
  // bottom right corner.
  int LayoutChild(QWidget* control, int dx, int dy) override;

 private:
  void BuildControls();
  void FillVersions();
  std::wstring CurrentPath() const;
  // The listed version of the list's current row; null for none or a damaged one.
  const history::Version* SelectedVersion() const;
  void OnVersionSelected();
  void Compare(const history::Version& version);
  void ShowDifferences();
  void ShowChangedRecords();
  void OnRestore();
  bool ConfirmRestore(const history::Version& version);

  CEcrData& m_data;
  bool m_bUnsavedEdits;
  bool m_bRestored = false;
  std::vector<history::ListedVersion> m_lstVersions;  // oldest first, as the history lists them
  history::RegisterComparison m_comparison;           // the selected version against the current file
  QTreeWidget* m_pVersions = nullptr;
  QComboBox* m_pTables = nullptr;
  QLabel* m_pNote = nullptr;
  QTableWidget* m_pRecords = nullptr;
  QTableWidget* m_pDifferences = nullptr;
  QPushButton* m_pRestore = nullptr;
};
