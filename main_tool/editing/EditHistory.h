// Undo and redo of the table editor's changes since the last save. A step
// keeps the bytes of one table's rows before and after a change (an entry, a
// delete, a cut, a paste, a record card session), so an undo restores every
// byte, whatever the change touched. A step also keeps how many changes it
// added to the data object's count, and takes them back when it is undone:
// undoing every step since the save leaves the object as unchanged as the
// file, so nothing asks to save it.
#pragma once

#include <cstdint>
#include <vector>

#include "model_library/contract/EcrData.h"

class CEditHistory {
 public:
  // Around a change of the table's rows; nested pairs make one step, and a
  // step that changed no byte is not kept, nor counted as a change.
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
    int changes;  // added to the owner's count of unsaved changes
  };
  static void Restore(stTable_t& table, const std::vector<uint8_t>& rows);
  static int ChangesOf(const stTable_t& table);
  static void SetChanges(stTable_t& table, int changes);

  std::vector<Step> m_lstUndo;
  std::vector<Step> m_lstRedo;
  stTable_t* m_pOpenTable = nullptr;
  std::vector<uint8_t> m_abOpenRows;
  int m_nOpenChanges = 0;
  int m_nDepth = 0;
};
