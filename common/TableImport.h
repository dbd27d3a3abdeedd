// The checked import of a table from comma-separated text: what the table
// editor's "Import CSV" and `ecrtool import` both run. Every cell that would
// change a value passes the entry check that a typed value passes, and the
// import is all or nothing: with one refusal the rows stay as they were.
#pragma once

#include <string>
#include <vector>

#include "model_library/contract/EcrData.h"

// A cell, line or file that the import would not take.
struct ImportRefusal {
  int nLine = 0;            // line of the file from 1; 0 for the file as a whole
  int nColumn = 0;          // cell of the line from 1; 0 for the whole line or file
  std::wstring strValue;    // the cell as the file holds it
  std::wstring strMessage;  // why, in the entry check's words where it decided
};

enum ImportOutcome {
  IMPORT_REFUSED = 0,     // the rows are unchanged; `refusals` says why
  IMPORT_DONE = 1,        // the rows hold the file; changes are counted for saving
  IMPORT_UNREADABLE = 2,  // the file could not be read; one refusal says why
};

// Imports `path` into the rows of `table` (in memory; the caller saves):
// - the file is UTF-16, UTF-8 or Windows-1252 text with line ends, no larger
//   than the table could need;
// - the caption line and the field caption line that the export writes are
//   recognised and skipped;
// - line n gives row n - 1 (after the caption lines), cells in field order;
//   missing cells keep their values, cells beyond the last field are
//   ignored, a text cell is cut to the field's width; rows after the last
//   line are cleared, and lines beyond the last row must be empty;
// - a cell that leaves its value as it is passes as it is; any other cell
//   goes through EnterValue, and a read-only field refuses a change.
int ImportTableText(stTable_t& table, const std::wstring& path, std::vector<ImportRefusal>& refusals);

// "line 3, cell 2 \"12G4\": 0-9,A,B,C,D,E,F", or "line 5: ..." and the message
// alone for the file as a whole.
std::wstring DescribeRefusal(const ImportRefusal& refusal);
