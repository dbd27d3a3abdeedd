// The texts a transfer run shows when no caption replaces them: the log
// lines, the refusals of a start, and the question after a failed item.
#pragma once

#include <cstdint>
#include <string>

namespace exchange {

// What starting a run gives.
enum RunStart {
  RUN_STARTED = 0,
  RUN_IN_PROGRESS = 1,  // another run holds the lock, in this process or another
  RUN_NO_PROGRAM = 2,   // the transfer program path is empty or not an executable
  RUN_NO_LIST = 3,      // the transfer list cannot be written
  RUN_NO_THREAD = 4,    // the worker thread cannot be started
  RUN_NO_LOCK = 5,      // the lock file of the run cannot be made
};

std::string StartLogLine(const std::string& commandLine);  // "[Start]:" and the command line
std::string EndLogLine(uint32_t nResult);                  // "[End  ]: Code=%08xH"
extern const char kStopLogLine[];                          // "[Stop ]: Cancel by User"

// The message for a start other than RUN_STARTED.
std::string StartFailureText(int nStart);
// "Communication Fail.. Code=%08xH\n Do you keep processing it?"
std::string FailureQuestionText(uint32_t nResult);

}  // namespace exchange
