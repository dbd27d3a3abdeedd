/*
 * Imports a CSV text file into a table's rows. Each cell is entered through EnterValue, and the
 * whole import is undone when anything is refused. ImportTableText checks the table, reads and
 * decodes the file within a size bound, and skips the two caption lines the export writes when
 * they match. It then feeds each line to a CImportRun. The run fills rows in order and keeps a
 * copy of all rows and the owner's change count. Finish either restores both or raises the count
 * once when bytes changed. DescribeRefusal turns each ImportRefusal into text.
 */
#include "common/TableImport.h"

#include <cstring>

#include "common/CaptionCell.h"
#include "common/CsvText.h"
#include "common/EntryCheck.h"
#include "common/ValueFormat.h"
#include "platform/FileSystem.h"

namespace {

constexpr size_t kMaxCellChars = 255;  // a longer cell is cut, as the grid's import always did
constexpr int kCaptionLines = 2;

// The largest file a table could need: its rows and the caption lines, each
// with every possible field quoted at the cell limit, in UTF-16. Anything
// larger is not an export of this table, and is refused before it fills the memory.
size_t MaxImportBytes(const stTable_t& table) {
  const size_t lineChars = MAX_TABLE_FIELDS * (kMaxCellChars + 3) + 2;
  // Each line allows MAX_TABLE_FIELDS cells of 255 characters plus 3 (two quotes and a separator),
  // plus 2 for the line end. For example, 10 rows give (10 + 2) × lineChars characters, times 2
  // bytes for UTF-16, plus 2 for the byte-order mark.
  return (static_cast<size_t>(table.nRecordCount) + kCaptionLines) * lineChars * 2 + 2;
}

// Spreadsheets pad every line to the widest one with empty cells.
size_t CountWithoutTrailingEmpty(const std::vector<std::wstring>& cells) {
  size_t count = cells.size();
  while (count > 0 && cells[count - 1].empty()) --count;
  return count;
}

bool IsCaptionOf(const std::wstring& cell, uint32_t id, const wchar_t* builtIn) {
  // The built-in text and the text CaptionTextOr gives for the id are both accepted.
  return cell == builtIn || cell == CaptionTextOr(WND_TABLE_CAPTIONS, static_cast<int32_t>(id), builtIn);
}

// The two lines that the export writes above the rows.
bool AreCaptionLines(const stTable_t& table, const std::vector<std::wstring>& title,
                     const std::vector<std::wstring>& fields) {
  // The title line must hold exactly one non-empty cell, the table's caption. The field line must
  // hold one caption per field, in field order.
  if (CountWithoutTrailingEmpty(title) != 1 || !IsCaptionOf(title[0], table.uId, table.szCaption)) return false;
  if (CountWithoutTrailingEmpty(fields) != static_cast<size_t>(table.nFieldCount)) return false;
  for (int f = 0; f < table.nFieldCount; ++f)
    if (!IsCaptionOf(fields[f], table.aFields[f].uId, table.aFields[f].szCaption)) return false;
  return true;
}

struct Line {
  int nNumber = 0;
  std::vector<std::wstring> cells;
  // This is false for a last line cut off before its line end; TakeLine refuses such a line.
  bool bEnded = false;
};

// One import: the table's rows as they were, for putting them back when
// anything is refused, and the row the next line fills.
class CImportRun {
 public:
  CImportRun(stTable_t& table, std::vector<ImportRefusal>& refusals)
      : m_table(table),
        m_refusals(refusals),
        m_before(table.pRows, table.pRows + RowBytes()),
        m_nChangesBefore(table.pOwner ? table.pOwner->m_nChanges : 0) {}

  void TakeLine(const Line& line) {
    if (!line.bEnded) {
      Refuse(line.nNumber, 0, L"", L"the line has no line end (is the file complete?)");
      return;
    }
    if (m_nRow >= m_table.nRecordCount) {
      // Extra lines are refused once, at the first one that holds a non-empty cell. Empty lines
      // past the last row pass without a refusal.
      if (CountWithoutTrailingEmpty(line.cells) > 0 && !m_bTooManyRows)
        Refuse(line.nNumber, 0, L"", L"the table has only " + std::to_wstring(m_table.nRecordCount) + L" rows");
      m_bTooManyRows = true;
      return;
    }
    // Cells beyond nFieldCount are dropped, and a short line leaves its later fields untouched.
    const size_t cells = std::min(line.cells.size(), static_cast<size_t>(m_table.nFieldCount));
    for (size_t c = 0; c < cells; ++c) TakeCell(line.nNumber, static_cast<int>(c), line.cells[c]);
    ++m_nRow;
  }

  // Rows after the last line are cleared; with any refusal everything is put back.
  int Finish() {
    for (int row = m_nRow; row < m_table.nRecordCount; ++row)
      for (int f = 0; f < m_table.nFieldCount; ++f) ParseValue(m_table.aFields[f], FieldValue(m_table, row, f), L"");
    CEcrData* owner = m_table.pOwner;
    if (!m_refusals.empty()) {
      // Restoring also undoes that reset and every cell EnterValue took, so a refused import
      // leaves the rows and the change count as they were.
      std::memcpy(m_table.pRows, m_before.data(), m_before.size());
      if (owner) owner->m_nChanges = m_nChangesBefore;
      return IMPORT_REFUSED;
    }
    const bool changed = std::memcmp(m_table.pRows, m_before.data(), m_before.size()) != 0;
    // The count goes up only when the bytes differ and the entries left the count unchanged, so
    // the import adds at most one change of its own.
    if (changed && owner && owner->m_nChanges == m_nChangesBefore) ++owner->m_nChanges;
    return IMPORT_DONE;
  }

 private:
  size_t RowBytes() const { return static_cast<size_t>(m_table.nRecordCount) * static_cast<size_t>(m_table.nRecordSize); }

  void Refuse(int line, int column, const std::wstring& value, const std::wstring& message) {
    m_refusals.push_back({line, column, value, message});
  }

  // True when the text stores the bytes the field holds already.
  bool LeavesValue(int field, const std::wstring& text) const {
    // The value is parsed into a copy of the current row, so the table is untouched whatever the
    // text holds.
    const uint8_t* row = m_table.pRows + static_cast<size_t>(m_nRow) * m_table.nRecordSize;
    std::vector<uint8_t> trial(row, row + m_table.nRecordSize);
    ParseValue(m_table.aFields[field], trial.data() + m_table.aFields[field].nOffset, text.c_str());
    return std::memcmp(trial.data(), row, trial.size()) == 0;
  }

  void TakeCell(int line, int field, const std::wstring& cell) {
    const stField_t& descriptor = m_table.aFields[field];
    // The cell is cut to 255 characters first, then a text field is cut to its width; a negative
    // width leaves the text as first cut.
    std::wstring text = cell.substr(0, kMaxCellChars);
    if ((descriptor.uType & FT_STORAGE_MASK) == FT_TEXT && descriptor.nWidth >= 0 &&
        text.size() > static_cast<size_t>(descriptor.nWidth))
      text.resize(static_cast<size_t>(descriptor.nWidth));
    // Columns are 1-based in refusals, and column 0 marks a refusal of the whole line.
    const int column = field + 1;
    if (text.find_first_of(L"\t\r\n") != std::wstring::npos) {
      Refuse(line, column, cell, L"a cell cannot hold a tab or a line break");
      return;
    }
    // Unchanged cells are skipped before the read-only check, so a table's own export imports back
    // even with read-only fields.
    if (LeavesValue(field, text)) return;
    if (CellState(m_table, m_nRow, field) != CELL_EDITABLE) {
      Refuse(line, column, cell, L"the field is read-only");
      return;
    }
    std::wstring message;
    // EnterValue's own message is used when it gives one.
    if (!EnterValue(m_table, field, m_nRow, text, message)) Refuse(line, column, cell, message.empty() ? L"refused" : message);
  }

  stTable_t& m_table;
  std::vector<ImportRefusal>& m_refusals;
  std::vector<uint8_t> m_before;
  int m_nChangesBefore;
  int m_nRow = 0;
  bool m_bTooManyRows = false;
};

int RefuseFile(std::vector<ImportRefusal>& refusals, const std::wstring& message, int outcome = IMPORT_REFUSED) {
  refusals.push_back({0, 0, L"", message});
  return outcome;
}

// The text of the file, or a refusal.
int ReadImportText(const stTable_t& table, const std::wstring& path, std::wstring& text,
                   std::vector<ImportRefusal>& refusals) {
  std::vector<uint8_t> bytes;
  const size_t limit = MaxImportBytes(table);
  switch (platform::ReadFileWithin(path, bytes, limit)) {
    case platform::READ_FAILED:
      // Only a failed read returns IMPORT_UNREADABLE; every other file problem returns
      // IMPORT_REFUSED.
      return RefuseFile(refusals, platform::FromNativePath(platform::ReadProblem(path)), IMPORT_UNREADABLE);
    case platform::READ_TOO_LARGE:
      return RefuseFile(refusals, L"the file is larger than this table could need (at most " +
                                      std::to_wstring(limit / (1024 * 1024) + 1) + L" MB)");
    case platform::READ_WHOLE:
      break;
  }
  if (bytes.empty()) return RefuseFile(refusals, L"the file is empty");
  if (!DecodeTextFile(bytes, text))
    return RefuseFile(refusals, L"the file is not text (UTF-16, UTF-8 or Windows-1252 with line ends)");
  // Without any line end, every line would be refused as unended, so the file is refused once
  // instead.
  if (text.find_first_of(L"\r\n") == std::wstring::npos)
    return RefuseFile(refusals, L"the file has no line end: it is not a table of lines");
  return IMPORT_DONE;
}

}  // namespace

int ImportTableText(stTable_t& table, const std::wstring& path, std::vector<ImportRefusal>& refusals) {
  refusals.clear();
  // This is checked before reading, because MaxImportBytes and CImportRun rely on a row buffer and
  // at most MAX_TABLE_FIELDS fields.
  if (!table.pRows || table.nRecordSize <= 0 || table.nRecordCount <= 0 || table.nFieldCount <= 0 ||
      table.nFieldCount > MAX_TABLE_FIELDS)
    return RefuseFile(refusals, L"this table has no rows to import into");
  std::wstring text;
  const int read = ReadImportText(table, path, text, refusals);
  if (read != IMPORT_DONE) return read;

  CCsvReader reader(text);
  std::vector<Line> head(kCaptionLines);
  size_t headLines = 0;
  while (headLines < head.size() && reader.NextLine(head[headLines].cells, head[headLines].bEnded))
    head[headLines++].nNumber = reader.LineNumber();
  // The caption lines are skipped only when both were read and both match; otherwise the lines
  // read ahead are imported as rows.
  const size_t skipped = headLines == 2 && AreCaptionLines(table, head[0].cells, head[1].cells) ? 2 : 0;

  CImportRun run(table, refusals);
  // Lines read ahead and not skipped are fed first, so rows follow the file's order.
  for (size_t i = skipped; i < headLines; ++i) run.TakeLine(head[i]);
  Line line;
  while (reader.NextLine(line.cells, line.bEnded)) {
    line.nNumber = reader.LineNumber();
    run.TakeLine(line);
  }
  // Finish runs even after refusals, so the rows end up either fully imported or restored.
  return run.Finish();
}

std::wstring DescribeRefusal(const ImportRefusal& refusal) {
  if (refusal.nLine == 0) return refusal.strMessage;
  std::wstring where = L"line " + std::to_wstring(refusal.nLine);
  if (refusal.nColumn > 0) where += L", cell " + std::to_wstring(refusal.nColumn) + L" \"" + refusal.strValue + L"\"";
  return where + L": " + refusal.strMessage;
}
