// The configuration of an unattended poll: one INI section per register,
// naming its data folder, port, baud rate, the reports to receive, whether
// the register clears them (Z) or not (X), and optionally a database.
#pragma once

#include <map>
#include <string>
#include <vector>

// A report to receive: its code and the numbers it takes (0 for none).
struct PollReport {
  std::string code;
  int first = 0, last = 0;
};

struct PollRegister {
  std::string name;     // the section's name
  std::string folder;   // Folder=, a relative one taken from the file's folder
  std::string port;     // Port=
  long baudRate = 19200;  // Baud=
  std::vector<PollReport> reports;  // Reports=, each CODE[:FIRST[:LAST]]
  bool zReset = true;   // Mode=Z (the default) or X
  std::string database;  // Database=, empty for the default one; a relative
                         // file path taken from the file's folder
};

// The report codes a register offers, each with how many numbers it takes
// (0, 1 for a first number, 2 for a first and a last).
using ReportNumberCounts = std::map<std::string, int>;

// Reads the file; false with one message per problem (a missing file, a
// section without Folder, Port or Reports, an unknown key, a report code not
// in `known` or with the wrong numbers, a bad baud rate or mode).
bool ReadPollConfig(const std::wstring& path, const ReportNumberCounts& known, std::vector<PollRegister>& registers,
                    std::vector<std::string>& errors);
