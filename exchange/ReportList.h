// The reports received into the data folder as the conversion dialog lists
// them: the report's name and the output time its file name carries.
#pragma once

#include <string>
#include <vector>

#include "model_library/contract/EcrReport.h"

namespace exchange {

struct ReceivedReport {
  int nIndex = 0;          // the entry of the store's report list, as ConvertReport takes it
  std::wstring strName;    // the kind's caption
  std::wstring strTime;    // xx:xx, or xx/xx/xx for the real-time journal
  std::wstring strPath;
};

// One entry per report of the loaded store whose kind has a table, in list order.
std::vector<ReceivedReport> ReceivedReports(CEcrReport& store);

// The time part of a report file's name: the last four characters before the
// extension as "hh:mm", or for the journal the last six as "yy/mm/dd".
std::wstring ReportTimeText(const std::wstring& path, bool bJournal);

}  // namespace exchange
