// The rows of a transfer from the model library as the main tool has it
// bound: every register file and logo object as a table row (at most 12),
// every report kind of the report store but the real-time journal as a
// report row (at most 24); tables first. Rows start unchecked.
#pragma once

#include <vector>

#include "exchange/TransferRow.h"

class CModelLibrary;

std::vector<exchange::TransferRow> TransferRowsOf(CModelLibrary& library);
