// The rows of a transfer built from the model library's data objects: every
// register file and logo object as a table row, every report kind of the
// report store except the real-time journal as a report row.
#pragma once

#include <vector>

#include "common/LibrarySession.h"
#include "exchange/TransferRow.h"

namespace exchange {

// The library's folder must be set. Rows start unchecked and without numbers.
std::vector<TransferRow> BuildTransferRows(CLibrarySession& library);

// A report row's entered numbers: each number the report takes is at least 1.
bool ReportNumbersValid(const TransferRow& row);
// Index of the first checked report row whose numbers are not valid, or -1.
int FirstInvalidReportRow(const std::vector<TransferRow>& rows);

}  // namespace exchange
