/*
 * Records undo and redo steps as whole copies of one table's row bytes, taken when the outermost
 * Begin runs and compared when the matching End runs. End keeps a step only when the bytes differ.
 * It also sets the owner's count of unsaved changes so that the count stays consistent with the
 * steps. Undo and Redo move a step between the two stacks, write its before or after bytes back,
 * and take its changes off the count or add them again. Any new step empties the redo stack.
 */
#include "main_tool/editing/EditHistory.h"

#include <algorithm>

// The bytes are copied back only when their size still matches the table's rows; otherwise the
// rows stay as they are.
void CEditHistory::Restore(stTable_t& table, const std::vector<uint8_t>& rows) {
  if (rows.size() != RowsSize(table)) return;
  std::copy(rows.begin(), rows.end(), table.pRows);
}

// A table without an owner counts 0 changes, and SetChanges has nothing to write for it.
int CEditHistory::ChangesOf(const stTable_t& table) { return table.pOwner ? table.pOwner->m_nChanges : 0; }

void CEditHistory::SetChanges(stTable_t& table, int changes) {
  // The count never goes below 0.
  if (table.pOwner) table.pOwner->m_nChanges = std::max(changes, 0);
}

// Every call raises the depth, but only the outermost one takes the snapshot. A null table at the
// outer level leaves no open table, so the matching End keeps nothing.
void CEditHistory::Begin(stTable_t* table) {
  if (m_nDepth++ > 0 || !table) return;
  m_pOpenTable = table;
  m_abOpenRows = RowBytes(*table);
  m_nOpenChanges = ChangesOf(*table);
}

// An End with no open Begin is ignored, and an inner End only lowers the depth. Example: count 3
// at Begin; an entry that counted nothing but changed bytes gives max(3-3,1) = 1, so the count
// becomes 4. Had it counted two, max(5-3,1) = 2.
void CEditHistory::End() {
  if (m_nDepth == 0 || --m_nDepth > 0 || !m_pOpenTable) return;
  stTable_t& table = *m_pOpenTable;
  std::vector<uint8_t> after = RowBytes(table);
  if (after == m_abOpenRows) {
    // Values entered again as they were: the rows still match the file.
    SetChanges(table, m_nOpenChanges);
  } else {
    // A change that nothing counted still differs from the file.
    const int changes = std::max(ChangesOf(table) - m_nOpenChanges, 1);
    SetChanges(table, m_nOpenChanges + changes);
    // The snapshot and the current bytes are moved into the step, so the open state is left empty.
    m_lstUndo.push_back({&table, std::move(m_abOpenRows), std::move(after), changes});
    // A new change makes the redone future unreachable, so the redo stack is emptied.
    m_lstRedo.clear();
  }
  m_pOpenTable = nullptr;
  m_abOpenRows.clear();
}

// Writes the step's before bytes back and subtracts its changes, clamped at 0. The step moves to
// the redo stack, and its table is returned so the caller can show it.
stTable_t* CEditHistory::Undo() {
  if (m_lstUndo.empty()) return nullptr;
  Step step = std::move(m_lstUndo.back());
  m_lstUndo.pop_back();
  Restore(*step.table, step.before);
  SetChanges(*step.table, ChangesOf(*step.table) - step.changes);
  m_lstRedo.push_back(std::move(step));
  return m_lstRedo.back().table;
}

// The mirror of Undo: the after bytes go back, the changes are added again, and the step returns
// to the undo stack.
stTable_t* CEditHistory::Redo() {
  if (m_lstRedo.empty()) return nullptr;
  Step step = std::move(m_lstRedo.back());
  m_lstRedo.pop_back();
  Restore(*step.table, step.after);
  SetChanges(*step.table, ChangesOf(*step.table) + step.changes);
  m_lstUndo.push_back(std::move(step));
  return m_lstUndo.back().table;
}

// Only the stacks are emptied; a Begin still open keeps its snapshot and depth.
void CEditHistory::Clear() {
  m_lstUndo.clear();
  m_lstRedo.clear();
}
