// One row of a transfer: a register file (a data object of the model
// library) or a report kind of the report store, with what the user chose
// for it. The rows of one run keep the dialog's order: table rows first,
// then report rows.
#pragma once

#include <string>

namespace exchange {

enum TransferDirection { DIRECTION_RECEIVE = 0, DIRECTION_SEND = 1 };

// Rows the transfer dialog has room for.
constexpr int kTableRowCount = 12;
constexpr int kReportRowCount = 24;

struct TransferRow {
  bool bReport = false;
  int nDataIndex = -1;      // the data object (the report store for a report row), by library index
  std::wstring strLabel;    // the object's name, or the report's caption
  std::string strListName;  // the item's name in the transfer list: DEPT, FINC
  int nItem = -1;           // item number: the object's transfer line, or the report number

  // Table rows.
  bool bCountPrefix = false;  // the register file begins with a record count
  bool bFileExists = false;
  int nChanges = 0;           // unsaved changes of the object

  // Report rows.
  int nReportKind = -1;
  int nParamCount = 0;  // 1: the report takes a first number, 2: also a last number
  int nFirst = 0;       // the numbers entered; 0 for none
  int nLast = 0;

  bool bChecked = false;
};

}  // namespace exchange
