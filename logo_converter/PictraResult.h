// Result codes of the logo converter Pictra and its process exit statuses.
// A Linux exit status has 8 bits, so Pictra exits with a small status of its
// own and prints the full code as its last line, "result 0x%08x". The main
// tool takes the code from that line and, when the line is missing, from the
// exit status through this table. Free of Qt, so the main tool can include it.
#pragma once

#include <cstdint>

enum PictraResult : uint32_t {
  PICTRA_DONE = 0x01000000,               // the logo file was written
  PICTRA_CANCELLED = 0x02010000,          // SIGTERM or SIGINT came before the file was written
  PICTRA_BAD_ARGUMENTS = 0x03010000,      // the command line does not fit
  PICTRA_NO_FOLDER = 0x03020000,          // the picture folder does not exist
  PICTRA_PICTURE_UNREADABLE = 0x03030000, // the picture is missing or cannot be decoded
  PICTRA_OUTPUT_UNWRITABLE = 0x03040000,  // the logo file cannot be written into the folder
};

struct PictraExitStatus {
  uint32_t nResult;
  int nExitStatus;
  const char* szMeaning;
};

inline constexpr PictraExitStatus kPictraExitStatuses[] = {
    {PICTRA_DONE, 0, "the logo file was written"},
    {PICTRA_CANCELLED, 1, "cancelled by SIGTERM or SIGINT; no logo file written"},
    {PICTRA_BAD_ARGUMENTS, 2, "bad arguments"},
    {PICTRA_NO_FOLDER, 3, "the picture folder does not exist"},
    {PICTRA_PICTURE_UNREADABLE, 4, "the picture is missing or cannot be read"},
    {PICTRA_OUTPUT_UNWRITABLE, 5, "the logo file cannot be written"},
};

// Failures outside the table (a crash, a program that is not ours) come back
// as this base with the exit status in the low byte, still a failure code.
inline constexpr uint32_t kPictraUnknownFailure = 0x03FF0000;

inline int ExitStatusFromPictraResult(uint32_t nResult) {
  for (const PictraExitStatus& entry : kPictraExitStatuses)
    if (entry.nResult == nResult) return entry.nExitStatus;
  return 0xFF;
}

inline uint32_t PictraResultFromExitStatus(int nExitStatus) {
  for (const PictraExitStatus& entry : kPictraExitStatuses)
    if (entry.nExitStatus == nExitStatus) return entry.nResult;
  return kPictraUnknownFailure | (static_cast<uint32_t>(nExitStatus) & 0xFF);
}
