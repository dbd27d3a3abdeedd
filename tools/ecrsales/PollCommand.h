// ecrsales poll: the configured registers polled one after the other.
#pragma once

#include <string>

extern const char kPollUsage[];

// Exit status when registers failed: this plus one bit per failed register
// (1 the first section, 2 the second, ... 64 the seventh and any later one).
constexpr int kPollFailedBase = 16;

// Polls the registers of the configuration; `database` is the one of a
// register without Database=, `library` the model library ("" the default).
int RunPollCommand(const std::string& config, const std::string& database, const std::string& library);
