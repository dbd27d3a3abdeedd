// Undo and redo of the table editor's changes since the last save. A step
// keeps the bytes of one table's rows before and after a change (an entry, a
// delete, a cut, a paste, a record card session), so an undo restores every
// byte, whatever the change touched.
#pragma once

#include <cstdint>
#include <vector>

#include "model_library/contract/EcrData.h"

class CEditHistory {
 public:
  // Around a change of the table's rows; nested pairs make one step, and a
  // step that changed no byte is not kept.
  void Begin(stTable_t* table);
  void End();

  // The table whose rows went back (or forth) a step; null when there is
  // no step to take.
  stTable_t* Undo();
  stTable_t* Redo();
  bool CanUndo() const { return !m_lstUndo.empty(); }
  bool CanRedo() const { return !m_lstRedo.empty(); }
  // Forgets every step (after a save, or when the rows are read again).
  void Clear();

 private:
  struct Step {
    stTable_t* table;
    std::vector<uint8_t> before;
    std::vector<uint8_t> after;
  };
  static std::vector<uint8_t> RowsOf(const stTable_t& table);
  static void Restore(stTable_t& table, const std::vector<uint8_t>& rows);

  std::vector<Step> m_lstUndo;
  std::vector<Step> m_lstRedo;
  stTable_t* m_pOpenTable = nullptr;
  std::vector<uint8_t> m_abOpenRows;
  int m_nDepth = 0;
};
