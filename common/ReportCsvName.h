// The name of the CSV file a report file converts into, shared by the report
// store that writes it, and whether that file is current, shared by the
// converter and the conversion dialog.
#pragma once

#include <string>

#include "platform/FolderIndex.h"

// The report's file name in capitals, every ".ECR" turned into ".CSV".
std::wstring ReportCsvName(const std::wstring& reportFileName);

// A CSV file with more than the byte-order mark.
bool CsvHoldsLines(const platform::FileStatus& csv);

// The report's CSV file in `csvFolder` holds what the report holds: it has
// more than the byte-order mark and is at least as new as the report. A file
// of the mark alone is a report without lines, or a new file that a crash
// before a run's final sync left empty; converting it again loses nothing.
bool ReportCsvIsCurrent(const std::wstring& reportPath, platform::CFolderIndex& csvFolder);
