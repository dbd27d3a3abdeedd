// CSV report stores: converted report files read back as tables for viewing.
#pragma once

#include <memory>
#include <string>
#include <utility>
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
  // A CSV file of the folder and the report kind its name gives.
  struct CsvFile {
    std::wstring strName;
    int nKind;
    int64_t nModifiedNs;  // the file's time when the store was loaded
  };
  // Loading lists the files; a table's rows are read when GetTable asks for
  // it, so the store costs the same whatever the folder's history holds.
  std::vector<CsvFile> m_lstFiles;
  // The tables read last, the most recent first, at most RECENT_TABLES of
  // them: a table's descriptor stays valid until that many other tables
  // have been asked for since.
  static constexpr size_t RECENT_TABLES = 4;
  std::vector<std::pair<int, std::unique_ptr<CsvTable>>> m_lstRecent;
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
  // The list entry of table `index` without reading its file: the caption
  // GetTable gives it (cut to `chars` - 1 characters) and its display level.
  virtual int GetCsvCaption(int index, wchar_t* caption, int chars, int* level);
  // The day table `index` is of, as year * 10000 + month * 100 + day: the
  // month and day its name carries, else the day of the file's time
  // (CsvReportDay); without reading the file.
  virtual int GetCsvDay(int index, int* day);
  // The list entries of all tables in index order, as GetCsvCaption gives
  // them one by one, with each report's caption asked for once: the cheap
  // way to list a long history.
  virtual int GetCsvCaptions(std::vector<std::wstring>& captions, std::vector<int>& levels);

 protected:
  // One CSV file as a table of the kind's template; null when unreadable
  // or larger than any register's report makes it.
  std::unique_ptr<CsvTable> ReadTable(const std::wstring& path, int kind);
  // The caption of a file's table: the report's caption and the file name.
  std::wstring CaptionOf(const CsvFile& file);
  // The caption manager's text for the kind's report, or the built-in caption.
  std::wstring ReportCaptionOf(int kind);
  // The kind whose code begins the file name, or -1.
  int KindOfFile(const std::wstring& name);
};
