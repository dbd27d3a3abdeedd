#include "main_tool/editing/EditHistory.h"

#include <algorithm>

std::vector<uint8_t> CEditHistory::RowsOf(const stTable_t& table) {
  if (!table.pRows || table.nRecordSize <= 0 || table.nRecordCount <= 0) return {};
  return std::vector<uint8_t>(table.pRows, table.pRows + static_cast<size_t>(table.nRecordSize) * table.nRecordCount);
}

void CEditHistory::Restore(stTable_t& table, const std::vector<uint8_t>& rows) {
  if (rows.size() != RowsOf(table).size()) return;
  std::copy(rows.begin(), rows.end(), table.pRows);
  // Going back is a change of the rows too: the file no longer holds them.
  if (table.pOwner) ++table.pOwner->m_nChanges;
}

void CEditHistory::Begin(stTable_t* table) {
  if (m_nDepth++ > 0 || !table) return;
  m_pOpenTable = table;
  m_abOpenRows = RowsOf(*table);
}

void CEditHistory::End() {
  if (m_nDepth == 0 || --m_nDepth > 0 || !m_pOpenTable) return;
  std::vector<uint8_t> after = RowsOf(*m_pOpenTable);
  if (after != m_abOpenRows) {
    m_lstUndo.push_back({m_pOpenTable, std::move(m_abOpenRows), std::move(after)});
    m_lstRedo.clear();
  }
  m_pOpenTable = nullptr;
  m_abOpenRows.clear();
}

stTable_t* CEditHistory::Undo() {
  if (m_lstUndo.empty()) return nullptr;
  Step step = std::move(m_lstUndo.back());
  m_lstUndo.pop_back();
  Restore(*step.table, step.before);
  m_lstRedo.push_back(std::move(step));
  return m_lstRedo.back().table;
}

stTable_t* CEditHistory::Redo() {
  if (m_lstRedo.empty()) return nullptr;
  Step step = std::move(m_lstRedo.back());
  m_lstRedo.pop_back();
  Restore(*step.table, step.after);
  m_lstUndo.push_back(std::move(step));
  return m_lstUndo.back().table;
}

void CEditHistory::Clear() {
  m_lstUndo.clear();
  m_lstRedo.clear();
}
