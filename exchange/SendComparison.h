// Checks of a send against the register's own copies of the register files,
// received into a scratch folder (never the data folder): before a send,
// what sending would change on the register; after it, whether what was
// sent arrived as it was sent. The receive itself is the caller's transfer
// run with the settings given here; the comparison goes field by field
// through the model library's tables.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "common/ModelLibrary.h"
#include "exchange/ScratchFolder.h"
#include "exchange/TransferCommand.h"
#include "exchange/TransferRow.h"
#include "history/RegisterDiff.h"

namespace exchange {

enum SendCheckKind {
  CHECK_BEFORE_SEND,  // the register's copy is the older side, the data folder's the newer
  CHECK_AFTER_SEND,   // the file sent is the older side, its copy read back the newer
};

struct FileCheck {
  enum Outcome { SAME, DIFFERENT, NOT_READ_BACK, NOT_COMPARABLE };
  std::wstring strFile;  // the register file's name
  Outcome nOutcome = SAME;
  history::RegisterComparison comparison;  // DIFFERENT: what differs
  size_t nOlderBytes = 0, nNewerBytes = 0;
};

class CSendCheck {
 public:
  explicit CSendCheck(SendCheckKind kind);

  // False when no scratch folder could be made: nothing can be checked.
  bool Ready() const { return m_folder.Made(); }
  SendCheckKind Kind() const { return m_nKind; }
  // "[Compare]" or "[Verify]", the head of every log line of the check.
  const char* Label() const;

  // The read-back: the send's program, port and speed, receiving into the
  // scratch folder, never clearing anything on the register.
  TransferSettings ReadBackSettings(const TransferSettings& send) const;

  // After the read-back: every checked register file of the rows compared
  // with its copy in the scratch folder, in row order. A data object that
  // is loaded keeps what it holds, unsaved changes too.
  std::vector<FileCheck> Compare(CModelLibrary& library, const std::vector<TransferRow>& rows,
                                 const std::wstring& dataFolder) const;

 private:
  SendCheckKind m_nKind;
  CScratchFolder m_folder;
};

enum CheckLineStyle {
  LINES_TABBED,    // for programs: "LABEL: FILE OK"; differences tab-separated
  LINES_READABLE,  // for people: "LABEL: FILE: no difference"; FieldChangeText
};
// "LABEL: FILE OK", or "LABEL: FILE differs" and one indented line per
// difference (table, record, field, older and newer text), or "LABEL: FILE
// was not read back".
std::vector<std::string> FileCheckLines(const FileCheck& check, const char* label,
                                        CheckLineStyle style = LINES_TABBED);
// A difference as a person reads it: "PLU SETTING 0, PRICE1: 189 -> 1999".
std::string FieldChangeText(const history::FieldDifference& difference);
// The files that differ or could not be compared.
int CountFailed(const std::vector<FileCheck>& checks);

// The question after a file that did not come back as it was sent.
std::string VerifyQuestionText(const std::wstring& file);
extern const char kReadBackFailedLine[];  // "the register's files could not be read back"

}  // namespace exchange
