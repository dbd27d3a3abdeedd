/*
 * Builds the fixed English texts of a transfer run's log and prompts. Result codes are printed as
 * eight hex digits.
 */
#include "exchange/RunMessages.h"

#include <cstdio>

#include "platform/NamedEvent.h"

namespace exchange {

namespace {

std::string Formatted(const char* format, uint32_t nResult) {
  char text[96];
  // Zero-padded to eight hex digits, and the 96-byte buffer holds each format used here. Example:
  // 0x1F gives "Code=0000001FH".
  std::snprintf(text, sizeof text, format, static_cast<unsigned>(nResult));
  return text;
}

}  // namespace

const char kStopLogLine[] = "[Stop ]: Cancel by User";

std::string StartLogLine(const std::string& commandLine) { return "[Start]:" + commandLine; }

std::string EndLogLine(uint32_t nResult) { return Formatted("[End  ]: Code=%08xH", nResult); }

std::string StartFailureText(int nStart) {
  // RUN_STARTED and any value not listed give an empty text.
  switch (nStart) {
    case RUN_IN_PROGRESS: return "Tillora communicated with ECR exists";
    case RUN_NO_PROGRAM: return "Please confirm the setting of Sendrix KEY of Tillora.ini";
    case RUN_NO_LIST: return "Sendrix.ini was not able to be opened";
    case RUN_NO_THREAD: return "It failed in the start of Thread";
    // Only this message carries a runtime value, the folder named for the lock.
    case RUN_NO_LOCK: return "The lock of the transfer run cannot be made in " + platform::RuntimeFolder();
    default: return std::string();
  }
}

std::string FailureQuestionText(uint32_t nResult) {
  return Formatted("Communication Fail.. Code=%08xH\n Do you keep processing it?", nResult);
}

}  // namespace exchange
