// The unattended poll of ecrsales: for each configured register its reports
// received through the transfer program, the files they replace kept in the
// history, converted to CSV and imported into the sales store. A register
// that fails is reported and the next one polled all the same.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "common/LibrarySession.h"
#include "sales/PollConfig.h"

struct PollEnvironment {
  std::wstring libraryPath;     // the model library
  std::string transferProgram;  // Sendrix
  std::string defaultDatabase;  // for a register without Database=
  std::function<void(const std::string& line)> log;  // the transfer log and progress
};

struct PollResult {
  bool ok = false;
  std::string summary;  // one line: the register's name and what became of it
};

// The report codes the model library offers, with the numbers each takes.
ReportNumberCounts OfferedReports(CLibrarySession& library);

// Polls one register with the opened library.
PollResult PollOneRegister(CLibrarySession& library, const PollRegister& entry, const PollEnvironment& environment);
