// The grid of the table editor: a table view bound to one table descriptor of
// the model library through CEcrGridModel. It sizes and hides the columns by
// the display level, shows the refusals of every entry (typed, deleted, cut
// or pasted; the model enters values through common/EntryCheck.h), keeps
// Enter and Esc to itself, opens the editor with F5, and asks its parent for
// the record card (right click on a row header) or the caption editor (right
// click on a column header).
#pragma once

#include <QEvent>
#include <QStringList>
#include <QTableView>
#include <cstdint>
#include <string>
#include <vector>

#include "main_tool/editing/EditHistory.h"
#include "main_tool/widgets/ScreenContext.h"
#include "main_tool/widgets/UmEvents.h"
#include "model_library/contract/EcrData.h"

class CEcrGridModel;

// Posted to the grid's parent, about the table the grid shows when the
// event arrives: open the record card of a record, or the caption editor of
// a field (both numbers 1-based).
constexpr QEvent::Type UM_OPEN_RECORD_CARD = static_cast<QEvent::Type>(1035);
constexpr QEvent::Type UM_EDIT_COLUMN_CAPTION = static_cast<QEvent::Type>(1036);

class COpenRecordCardEvent : public CUmEventOf<UM_OPEN_RECORD_CARD> {
 public:
  explicit COpenRecordCardEvent(int record) : m_nRecord(record) {}
  int Record() const { return m_nRecord; }

 private:
  int m_nRecord;
};

class CEditColumnCaptionEvent : public CUmEventOf<UM_EDIT_COLUMN_CAPTION> {
 public:
  explicit CEditColumnCaptionEvent(int field) : m_nField(field) {}
  int Field() const { return m_nField; }

 private:
  int m_nField;
};

class CEcrGrid : public QTableView {
  Q_OBJECT
 public:
  CEcrGrid(const CScreenContext& context, QWidget* parent = nullptr);
  using QTableView::edit;

  // Binds the table and shows it with the fields below `level` hidden (-1
  // shows all). 0 when the table is null (nothing changes), else 1.
  int LoadTable(stTable_t* table, int level);
  // Removes all rows and columns.
  void Empty();
  // Header texts and column widths again from the captions; columns that the
  // level hid are shown again. 0 when no table is bound.
  int RefreshHeaders();
  // The cell's state as computed by the last load (0 editable ... 3 blank).
  int GetCellState(int field, int record) const;
  // The stored value formatted; 0 (text untouched) when there is none.
  int GetCellText(int field, int record, std::wstring& text) const;

  // Where the user is in the grid: the focus cell, the scroll position and
  // the bytes of the focus record, so that a reload can come back to it.
  struct Place {
    int nRow = -1;  // none without a focus cell
    int nColumn = -1;
    int nTop = 0;   // scroll bar values
    int nLeft = 0;
    std::vector<uint8_t> abRecord;
  };
  Place CurrentPlace() const;
  // After a reload: the focus cell and the scroll position again, within the
  // table now shown. With `followRecord` (the rows were sorted) the focus
  // moves to the row that holds the focus record now, and the view scrolls
  // by as many rows as it moved, so that the record stays where it was on
  // screen; without it, or when the record is gone, the row number stays.
  void RestorePlace(const Place& place, bool followRecord);

  // Moves the focus to the next (or previous) cell on display whose text
  // holds `text`, any case, wrapping round; false when there is none.
  bool FindText(const QString& text, bool forward);

  stTable_t* Table() const;
  CEcrGridModel* Model() const { return m_pModel; }
  // The width rule of a column: 9 pixels per character of the field's width
  // or of its header text with a terminating zero, whichever is more.
  static int ColumnWidth(const stField_t& field, const QString& header);

 protected:
  void keyPressEvent(QKeyEvent* event) override;
  void keyboardSearch(const QString& search) override;
  bool edit(const QModelIndex& index, EditTrigger trigger, QEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  // A refused entry: shown at once, or kept for the end of a command.
  void ShowRefusal(const QString& message);
  void SizeColumns(int level);
  void StartEditWithKey(QKeyEvent* event);
  void StartEditWithMiddleDot();
  void PostToParent(QEvent* event);
  void OnRowHeaderRightClick(int row);
  // Delete, cut and paste change many cells: the values pass one by one, and
  // the refusals are shown together once the command is done.
  void ClearSelectedCells();
  // Columns (x) and rows (y) spanned by the selection; empty without one.
  QRect SelectedRange() const;
  void CopySelection();
  void PasteClipboard();
  // Undo or redo one step of the model's history.
  void StepHistory(stTable_t* (CEditHistory::*step)());
  void BeginCommand();
  void EndCommand();

  CEcrGridModel* m_pModel;
  bool m_bInCommand = false;
  QStringList m_lstRefusals;
};
