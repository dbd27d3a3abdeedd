// Field-by-field comparison of two register files of the same kind through
// the model library's tables: what the table editor would show differently.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "model_library/contract/EcrData.h"

namespace history {

struct FieldDifference {
  std::wstring strTable;   // caption as the editor shows it
  int nRecord = 0;
  std::wstring strField;
  std::wstring strOld;     // as FormatValue shows it
  std::wstring strNew;
};

struct TableChanges {
  int nTable = -1;         // the data object's table index
  std::wstring strTable;
  std::vector<std::wstring> fieldNames;  // captions of the table's fields
  int nChanged = 0;  // records with a changed field that were and stay in use
  int nAdded = 0;    // records empty before
  int nRemoved = 0;  // records empty after
};

// A record that differs, every field as each side shows it ("" on the side
// where the record is empty): a grid of the changed records.
struct RecordDifference {
  int nTable = -1;
  int nRecord = 0;  // as in FieldDifference
  std::vector<std::wstring> oldTexts;
  std::vector<std::wstring> newTexts;
};

struct RegisterComparison {
  std::vector<FieldDifference> fields;
  std::vector<RecordDifference> records;
  std::vector<TableChanges> tables;   // only tables with a change
  std::vector<size_t> otherOffsets;   // differing bytes when no field shows a difference
  bool bSameBytes = true;
};

enum CompareOutcome { COMPARE_DONE, COMPARE_OLD_UNLOADABLE, COMPARE_NEW_UNLOADABLE };

// Loads both files as `data`'s kind (each may have any name and folder) and
// compares them. The object is left loaded with the new file's contents and
// its folder and file name as they were; a caller that edits it reloads it.
CompareOutcome CompareRegisterFiles(CEcrData& data, const std::wstring& oldPath, const std::wstring& newPath,
                                    RegisterComparison& result);

// Comparisons load other files into the object whose tables an editor shows.
// While one of these lives they may: when it goes, the object reads its own
// file again and gets back the rows, record counts, loaded and exists flags
// and count of changes it had, so edits not yet saved survive.
class EditsKeptAcrossLoads {
 public:
  explicit EditsKeptAcrossLoads(CEcrData& data);
  ~EditsKeptAcrossLoads();
  EditsKeptAcrossLoads(const EditsKeptAcrossLoads&) = delete;
  EditsKeptAcrossLoads& operator=(const EditsKeptAcrossLoads&) = delete;

 private:
  struct KeptRows {
    int nRecordCount;
    std::vector<uint8_t> bytes;
  };
  CEcrData& m_data;
  std::vector<KeptRows> m_tables;  // by table index
  int m_bLoaded;
  int m_bExists;
  int m_nChanges;
};

// A table's name in comparisons: its caption as the editor shows it.
std::wstring TableName(const stTable_t& table);

// One line per difference: table, record, field, old text, new text
// (tab-separated), then "byte\t0xOFFSET\tno field shows it" for the bytes.
std::vector<std::wstring> DescribeDifferences(const RegisterComparison& result);

// "PLU: 3 records changed, 1 added"; "no change" when nothing differs.
std::wstring SummarizeChanges(const RegisterComparison& result);

}  // namespace history
