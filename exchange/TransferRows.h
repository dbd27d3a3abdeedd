// The rows of a transfer built from the model library's data objects: every
// register file and logo object as a table row, every report kind of the
// report store except the real-time journal as a report row.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "common/LibrarySession.h"
#include "exchange/TransferRow.h"

namespace exchange {

// The library's folder must be set. Rows start unchecked and without numbers.
std::vector<TransferRow> BuildTransferRows(CModelLibrary& library);

// The names a report of the row may be received as when its item starts at
// `now` (seconds since the epoch): the transfer program names a report after
// the minute it starts in, as CODEhhmm.ECR or, with its long-name setting,
// CODEMMDDhhmm.ECR; the next minute is named too, for a start on its edge.
std::vector<std::string> ReceivedReportNames(const TransferRow& row, int64_t now);
// The files of the data folder that receiving the row's item starting at
// `now` may replace: the register file (`registerFile`, the name its data
// object keeps) or the names its report may get.
std::vector<std::wstring> FilesReplacedByReceive(const TransferRow& row, const std::wstring& registerFile, int64_t now);

// A report row's entered numbers: each number the report takes is at least 1.
bool ReportNumbersValid(const TransferRow& row);
// Index of the first checked report row whose numbers are not valid, or -1.
int FirstInvalidReportRow(const std::vector<TransferRow>& rows);

}  // namespace exchange
