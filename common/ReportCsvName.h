// The name of the CSV file a report file converts into, shared by the report
// store that writes it and the converter that asks whether it is current.
#pragma once

#include <string>

// The report's file name in capitals, every ".ECR" turned into ".CSV".
std::wstring ReportCsvName(const std::wstring& reportFileName);
