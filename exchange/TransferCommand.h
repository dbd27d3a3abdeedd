// What the transfer program is started with for one row: the ten values
// after the program path, and the command line as the log shows it.
#pragma once

#include <string>
#include <vector>

#include "exchange/TransferRow.h"

namespace exchange {

// Added to a report's first number: the register clears the report after
// sending it (a Z report instead of an X report).
constexpr int kZReportClear = 0x8000;

struct TransferSettings {
  std::string strProgram;    // the transfer program, Sendrix
  std::string strPort;       // the port argument (PortArgument)
  long nBaudRate = 19200;
  int nDirection = DIRECTION_RECEIVE;
  std::string strDataFolder;
  bool bZReportClear = false;
};

// Port, baud rate, direction, data folder with a trailing "/", item number,
// "ECR", mode, first number, last number, and 1 (start after a short delay).
// Report rows are always received; a table row's first number tells whether
// its file begins with a record count.
std::vector<std::string> ItemArguments(const TransferRow& row, const TransferSettings& settings);

// The program in double quotes, the values separated by blanks, the data
// folder in double quotes.
std::string CommandLineText(const std::string& program, const std::vector<std::string>& arguments);

// A port as a user names it, as the transfer program takes it: "USB" is 0
// (the register's USB adapter), "COMn" is n (/dev/ttyS(n-1)), anything else
// (a device path) stays as it is.
std::string PortArgument(const std::string& port);
// The device a port argument opens, "" for the USB adapter.
std::string DeviceOfPortArgument(const std::string& argument);

}  // namespace exchange
