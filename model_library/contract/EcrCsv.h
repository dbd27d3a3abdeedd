// CSV report stores: converted report files read back as tables for viewing.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "model_library/contract/EcrData.h"

class CEcrCsv : public CEcrData {
 public:
  CEcrCsv(const wchar_t* name, int kind, int transferLine, int kindCount)
      : CEcrData(name, kind, transferLine), m_nKindCount(kindCount) {}

  // One CSV file read as a table: the descriptor and the rows it points at.
  struct CsvTable {
    stTable_t descriptor;
    std::vector<uint8_t> rows;
  };
  std::vector<std::unique_ptr<CsvTable>> m_lstTables;
  int m_nKindCount;

  int SetFolder(const wchar_t* folder) override;
  int Reset() override;
  int Load(const wchar_t* folder) override;
  int Save(const wchar_t* folder) override;
  int GetTableCount() override;
  stTable_t* GetTable(int index) override;

  // Added operations, in this order after the base operations.
  virtual const wchar_t* GetCsvCode(int kind) = 0;
  virtual stTable_t* GetCsvTemplate(int kind) = 0;

 protected:
  // One CSV file as a table of the kind's template; null when unreadable.
  std::unique_ptr<CsvTable> ReadTable(const std::wstring& path, int kind);
};
