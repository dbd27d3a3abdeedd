// The transfer list Sendrix.ini: line n names item n for the transfer
// program, which reads it beside its own executable.
#pragma once

#include <string>
#include <vector>

#include "exchange/TransferRow.h"

namespace exchange {

// Beside the program: a trailing ".exe" becomes ".ini", otherwise ".ini" is appended.
std::string TransferListPath(const std::string& programPath);

// One line per item number from 0 to the highest one a row uses, each ended
// by CR LF: "0" and the register file's name for a table row, "1" and the
// report code for a report row, "0DUMMY" for a number no row uses. Every
// row counts, checked or not; of two rows with one number the later wins.
std::string TransferListText(const std::vector<TransferRow>& rows);

// Writes the list anew; false when it cannot be written (the old list stays).
bool WriteTransferList(const std::string& path, const std::vector<TransferRow>& rows);

}  // namespace exchange
