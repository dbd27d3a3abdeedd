// Windows 17 to 21 and 24, the table editor: the tables of one data object of
// the model library in a list, the selected table in the grid, and Update
// (write the register file), Sort, Dump (export the table as text), Import
// CSV, History (the file's kept versions) and Back. Entered values go
// straight into the object's rows; only Update writes them to the file. The
// report viewer (24) shows the CSV report store read-only.
#pragma once

#include <QStringList>
#include <vector>

#include "common/TableImport.h"
#include "main_tool/editing/EcrGrid.h"
#include "main_tool/widgets/EcrDialog.h"
#include "model_library/contract/EcrData.h"

class CDateFilter;
class QComboBox;
class QListWidget;
class QMouseEvent;
class QPushButton;

class CFlexListDlg : public CEcrDialog {
  Q_OBJECT
 public:
  static constexpr int kTemplateId = 105;
  static constexpr CControlDef kTableList{1039, QRect(10, 10, 170, 376)};
  static constexpr CControlDef kGrid{1114, QRect(190, 10, 440, 376)};
  static constexpr CControlDef kLevelList{1242, QRect(10, 10, 170, 24)};
  static constexpr CControlDef kSort{1019, QRect(370, 396, 80, 30), 1, "ソート"};
  static constexpr CControlDef kImportCsv{1245, QRect(96, 396, 84, 30), 9, "Import CSV"};
  static constexpr CControlDef kUpdate{1013, QRect(460, 396, 80, 30), 2, "更新"};
  static constexpr CControlDef kBack{1016, QRect(550, 396, 80, 30), 3, "戻る"};
  static constexpr CControlDef kDump{1021, QRect(10, 396, 80, 30), 4, "ダンプ"};
  static constexpr CControlDef kHistory{1246, QRect(280, 396, 80, 30), 10, "History…"};

  // `dataObject` is the model library's object of the window number, null when
  // the library has none (the window then says so and returns to the menu).
  CFlexListDlg(const CScreenContext& context, int32_t windowNumber, CEcrData* dataObject);

  CEcrGrid* Grid() const { return m_pGrid; }
  // The report viewer's choice of days above its list; null in the other windows.
  CDateFilter* DateFilter() const { return m_pDateFilter; }
  QListWidget* TableList() const { return m_pTables; }
  QPushButton* Button(const CControlDef& def) const;
  // The data object's index of the table selected in the list; -1 for none.
  int SelectedTableIndex() const;

  // Dump and Import CSV keep their horizontal place and move down with the
  // bottom edge; the host places the rest.
  int LayoutChild(QWidget* control, int dx, int dy) override;
  // With unsaved changes: "Save changes to PLU.ECR?" with Save, Discard and
  // Cancel. Save that fails, and Cancel, keep the editor.
  bool ConfirmLeave() override;
  bool HasUnsavedChanges() const;

 protected:
  void OnRefreshWindow() override;
  bool event(QEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void BuildControls();
  void FillLevelList();
  void Initialise();
  // False when no table is at or above the display level.
  bool FillTableList();
  // The list's text and display level of table `index`; false for none.
  bool ListEntry(int index, QString& caption, int& level);
  void LeaveForMenu(int32_t caption, const wchar_t* fallback);
  void BuildDateFilter();
  // Fills the empty list with the captions.
  void ListCaptions(const QStringList& captions);
  // Lists the tables of the chosen days, keeping the selected one when it is among them.
  void ApplyDateFilter();
  // The viewer's whole list, with each table's day, kept at the first choice of days.
  void KeepViewerTables();
  int SelectedLevel() const;
  // Shows `table`, or the selected table when null.
  void ReloadGrid(stTable_t* table = nullptr);
  // The same, back at the place the user had before (CEcrGrid::RestorePlace).
  void ReloadGridAt(const CEcrGrid::Place& place, bool followRecord, stTable_t* table = nullptr);
  void ShowTableButtons(const stTable_t* table);
  bool OpensRecordCards() const;
  void PostRecordCard();

  // Ctrl+F asks for a code or a text; F3 and Shift+F3 find it again
  // forwards and backwards.
  void OnFind();
  void OnFindNext();
  void OnFindPrevious();
  void Find(bool forward);
  void OnUpdate();
  // Writes the register file, shows the grid again at the user's place and
  // says how it went; true when the file was written.
  bool SaveAndReport();
  void ReportSave(bool saved);
  // The keyed tables' rows that the save left out, or the keys that made it
  // fail, as lines for the message after Update; empty when there are none.
  QString LeftOutRowsText() const;
  QString DuplicateKeysText() const;
  QString SaveFailureText() const;
  std::vector<const stTable_t*> KeyedTables() const;
  // The table on display has unsaved changes: marked in the list and title.
  void MarkTableChanged();
  // After an undo or redo: back at the saved state nothing is marked.
  void OnHistoryStepped(const stTable_t* table);
  void ShowSteppedTable(const stTable_t* table);
  void ShowUnsavedState();
  void OnSort();
  void OnDump();
  void OnImportCsv();
  void ShowImportRefusals(const std::vector<ImportRefusal>& refusals);
  void OnBack();
  // History is offered for a register file with kept versions.
  void ShowHistoryButton();
  void OnHistory();
  // After a restore: the file's values replace the edits in the object and the grid.
  void ForgetEdits();
  void ShowRestoredFile();
  void OnTableSelected();
  // The grid and the table's buttons for the table selected in the list.
  void ShowSelectedTable();
  void OnRecordCard(int record);
  void OnEditColumnCaption(int column);
  void TrackHeaderTip(QEvent* event);
  QString HeaderTipText(int column) const;

  CEcrData* m_pData;
  struct ListedTable {
    int32_t index;
    QString caption;
    int day;  // year * 10000 + month * 100 + day
  };
  std::vector<ListedTable> m_lstViewerTables;
  std::vector<int32_t> m_lstTableMap;  // list position -> table index
  std::vector<bool> m_lstChangedTables;  // list position -> changed since the last save
  QString m_strFind;                   // what Find looks for
  int32_t m_nHoveredColumn = -1;       // grid column under the mouse in the header row
  QListWidget* m_pTables = nullptr;
  CEcrGrid* m_pGrid = nullptr;
  QComboBox* m_pLevels = nullptr;
  CDateFilter* m_pDateFilter = nullptr;
};
