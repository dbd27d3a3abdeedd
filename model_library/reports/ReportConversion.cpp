/*
 * Turns a register report file into CSV lines. ConvertReportData picks the layout by report kind,
 * and CReportWriter reads that layout's fixed-size parts from a CReportInput and writes each value
 * through a CReportOutput. Values are formatted with the fields of the store's own report
 * descriptors, so each field's type and width decide how its bytes read. CReportInput reads a
 * block of memory, or a file through a 64 KiB buffer; parts cut short are zero-filled and marked
 * truncated, and a read error makes the conversion give 0. CCsvOutput writes UTF-16LE after a
 * byte-order mark, quotes every value, ends each line with CR LF, and can hand its bytes to a sink
 * in pieces.
 */
#include "model_library/reports/ReportConversion.h"

#include <algorithm>
#include <cstring>
#include <type_traits>

#include "common/CaptionCell.h"
#include "common/ValueFormat.h"
#include "model_library/reports/ReportEcr.h"
#include "model_library/reports/ReportFields.h"
#include "model_library/reports/ReportValueFormat.h"
#include "platform/FileSystem.h"
#include "platform/TextCodec.h"

namespace {

using namespace report_fields;

// Serves as both the size of the file input buffer and the point at which CCsvOutput hands its
// bytes to a sink.
constexpr size_t kInputBufferSize = 64 * 1024;

// Sizes of the values of the report file layouts.
constexpr size_t kCountSize = 2;
constexpr size_t kAmountSize = 8;
constexpr size_t kQuantitySize = 6;
constexpr size_t kNameSize = 18;
constexpr size_t kCaptionSize = 12;
// A sales triple: signed count (not converted), quantity, amount.
constexpr size_t kTripleSize = 16;
// Offsets inside a triple: the count takes bytes 0 and 1, the quantity bytes 2 to 7, and the
// amount bytes 8 to 15 (2 + 6 = 8, 8 + 8 = 16).
constexpr size_t kTripleQuantity = 2;
constexpr size_t kTripleAmount = 8;
constexpr int kTriplesPerRecord = 3;

// Name lists of fixed length.
constexpr int kDepartmentGroupNames = 9;
constexpr int kPluGroupNames = 99;

// The entry forms of financial data and their sizes.
enum class Form { C, A, D, S };
// Sizes of the entry forms: C is 12 + 2 + 8 = 22 bytes, A is 12 + 8 = 20, D is 8, and S is 12 + 2
// = 14.
constexpr size_t FormSize(Form form) {
  return form == Form::C ? kCaptionSize + kCountSize + kAmountSize
         : form == Form::A ? kCaptionSize + kAmountSize
         : form == Form::D ? kAmountSize
                           : kCaptionSize + kCountSize;
}

// The financial block as runs of entries of one form. The heads of the three
// groups carry the group number; their D entries take derived captions.
struct FinancialRun {
  Form form;
  int nCount;
  // 0 for entries outside a group. For the A head of a group and the D entries after it, this is
  // the group number, which DeriveCaption uses to choose what to remove in the total's caption.
  int nGroup;
};
// The runs follow the entries in file order, and each entry's offset is the sum of the sizes
// before it. Adding or reordering a run moves every later entry, so the static_assert below checks
// the total.
constexpr FinancialRun kFinancialBlock[] = {
    {Form::C, 1, 0},  {Form::A, 1, 0}, {Form::C, 1, 0},  {Form::A, 1, 1}, {Form::D, 4, 1},
    {Form::A, 1, 2},  {Form::D, 4, 2}, {Form::A, 1, 3},  {Form::D, 4, 3}, {Form::A, 1, 0},
    {Form::C, 4, 0},  {Form::A, 2, 0}, {Form::C, 11, 0}, {Form::S, 1, 0}, {Form::C, 4, 0},
    {Form::A, 2, 0},  {Form::C, 10, 0}, {Form::A, 9, 0}, {Form::C, 4, 0}, {Form::S, 3, 0},
};
constexpr size_t FinancialBlockSize() {
  size_t size = 0;
  for (const FinancialRun& run : kFinancialBlock) size += FormSize(run.form) * static_cast<size_t>(run.nCount);
  return size;
}
constexpr size_t kFinancialBlockSize = 1282;
// For example: 22 + 20 + 22 + 20 + 32 + 20 + 32 + 20 + 32 + 20 + 88 + 40 + 242 + 14 + 88 + 40 +
// 220 + 180 + 88 + 42 = 1282. WriteFinancialBlock reads exactly this many bytes.
static_assert(FinancialBlockSize() == kFinancialBlockSize, "the financial block is 1282 bytes");
// These three entries take 3 × 20 = 60 bytes.
constexpr int kFinancialHeaderEntries = 3;  // A entries before the block of a financial report

// Clerk header of the clerks layout: clerk number, name, commission rate.
constexpr size_t kClerkHeaderSize = 1 + kNameSize + kCountSize;
// Record sizes of the layouts read until the file ends.
constexpr size_t kClerkItemSize = kAmountSize + kNameSize + kTriplesPerRecord * kTripleSize;       // 74
// A department record holds its number byte, group byte, name, then one triple.
constexpr size_t kDepartmentRecordSize = 2 + kNameSize + kTripleSize;                              // 36
// A PLU record holds code, name, department byte, group byte, stock quantity, then three triples.
constexpr size_t kPluRecordSize = kAmountSize + kNameSize + 2 + kQuantitySize + 3 * kTripleSize;   // 82
// An urgent PLU record holds code, department byte, then three triples.
constexpr size_t kUrgentPluRecordSize = kAmountSize + 1 + kTriplesPerRecord * kTripleSize;         // 57
constexpr size_t kHourlyRecordSize = kCountSize + kAmountSize;                                     // 10
constexpr int kHours = 24;
// An open table record holds the table byte, the clerk byte as packed decimal, then the balance.
constexpr size_t kOpenTableRecordSize = 2 + kAmountSize;                                           // 10
// A training department record holds the department byte, group byte, then one triple.
constexpr size_t kTrainingDepartmentSize = 2 + kTripleSize;                                        // 18
// One printed journal line. ConvertReportData finds out whether a CR LF follows each line.
constexpr size_t kJournalRecordSize = 24;
constexpr size_t kJournalSeparatorSize = 2;  // CR LF
constexpr uint8_t kEndOfItems = 0xFF;        // ends a clerk's items, and the training-clerk sections

bool IsJournal(int kind) {
  // Relies on the journal kinds from RK_JOURNAL_FULL to RK_JOURNAL_DAILY having consecutive
  // values.
  return (kind >= RK_JOURNAL_FULL && kind <= RK_JOURNAL_DAILY) || kind == RK_REALTIME_EJ;
}

// A name of a name list: cut at the first 0 byte, 0xFF read as a space,
// converted with the code page; trailing spaces stay.
std::wstring ListName(const uint8_t* bytes, size_t size) {
  std::string text;
  for (size_t i = 0; i < size && bytes[i] != 0; ++i) text.push_back(bytes[i] == 0xFF ? ' ' : static_cast<char>(bytes[i]));
  return platform::Cp1252ToWide(text);
}

// Names read from a report's head, looked up later by the 1-based numbers that the records carry.
class NameList {
 public:
  // The list is read with ReadFixed, so a file cut short gives empty names for the missing
  // entries. Each Read replaces the previous list.
  void Read(CReportInput& input, int count, size_t entrySize) {
    std::vector<uint8_t> bytes(static_cast<size_t>(count) * entrySize);
    input.ReadFixed(bytes.data(), bytes.size());
    m_names.clear();
    for (int i = 0; i < count; ++i) m_names.push_back(ListName(bytes.data() + static_cast<size_t>(i) * entrySize, entrySize));
  }
  // The name of a 1-based number, empty for 0; false when the number lies
  // past the end of the list.
  bool Find(int number, const std::wstring*& name) const {
    // Static, so the pointer handed out for number 0 stays valid after Find returns.
    static const std::wstring kNone;
    // For a list of 9 names, 9 gives the last name and 10 gives false. With count 0, only number 0
    // is found.
    if (number > static_cast<int>(m_names.size())) return false;
    name = number == 0 ? &kNone : &m_names[static_cast<size_t>(number) - 1];
    return true;
  }

 private:
  std::vector<std::wstring> m_names;
};

// The caption of a D entry, derived step by step from its group head:
// 1 -> 2, then 2 -> 3, then 3 -> 4, then the total.
void ReplaceAll(std::wstring& text, const std::wstring& from, const std::wstring& to) {
  // The search resumes after the replacement text, so a replacement never matches itself. With an
  // empty replacement it resumes at the same place, where the next match may begin.
  for (size_t at = text.find(from); at != std::wstring::npos; at = text.find(from, at + to.size()))
    text.replace(at, from.size(), to);
}
// The caption is changed in place, so each step works on the result of the one before. For
// example, group 2 with head "X1" gives "X2", "X3", "X4", then "TOTAL X". Every occurrence of the
// digit changes, not just the last one.
void DeriveCaption(std::wstring& caption, int step, int group) {
  switch (step) {
    case 1: ReplaceAll(caption, L"1", L"2"); break;
    case 2: ReplaceAll(caption, L"2", L"3"); break;
    case 3: ReplaceAll(caption, L"3", L"4"); break;
    default:
      ReplaceAll(caption, group == 2 ? L"4" : L"TL4", L"");
      caption.insert(0, L"TOTAL ");
      break;
  }
}

// The fields of a PLU line, which the PLU and training-clerk reports take
// from their own descriptors.
struct PluFields {
  const stField_t* pCode;
  const stField_t* pName;
  const stField_t* pDepartment;
  const stField_t* pGroup;
  const stField_t* pStock;
};

// The layout readers. Each writes the lines of its family and answers 1 or 0
// as the conversion's result.
class CReportWriter {
 public:
  // The common fields are looked up once per writer, and the character map is learned once per
  // conversion.
  CReportWriter(CReportEcr& store, CReportInput& input, CReportOutput& output)
      : m_store(store), m_in(input), m_out(output) {
    m_pCaption = &Field(RK_FINANCIAL, FIN_CAPTION, kCaptionSize);
    m_pCount = &Field(RK_FINANCIAL, FIN_COUNT, kCountSize);
    m_pCountAmount = &Field(RK_FINANCIAL, FIN_AMOUNT, kAmountSize);
    m_pBcd15 = &Field(RK_FINANCIAL, FIN_BCD15, kAmountSize);
    m_pShort = &Field(RK_FINANCIAL, FIN_SHORT, kCountSize);
    m_pQuantity = &Field(RK_CLERK_SALES, CS_QUANTITY, kQuantitySize);
    m_pAmount = &Field(RK_CLERK_SALES, CS_AMOUNT, kAmountSize);
    LearnCharacterMap();
  }

  // A kind with no layout gives 0 without reading any input.
  int Write(int kind) {
    switch (kind) {
      case RK_FINANCIAL: case RK_FINANCIAL_GT: return WriteFinancial();
      case RK_ALL_CLERK: case RK_ALL_CLERK_GT: case RK_TRAINING_CLERK_GT: return WriteClerks();
      case RK_CLERK_SALES: return WriteClerkSales();
      case RK_ALL_DEPARTMENT: case RK_ALL_DEPARTMENT_GT: return WriteDepartments();
      case RK_ALL_PLU: case RK_ALL_PLU_GT: return WritePlus();
      case RK_URGENT_PLU: return WriteUrgentPlus();
      case RK_HOURLY: return WriteHourly();
      case RK_OPEN_TABLE_ALL: case RK_OPEN_TABLE_ONE: return WriteOpenTables();
      case RK_TRAINING_CLERK: return WriteTrainingClerks();
      default: return IsJournal(kind) ? WriteJournal() : 0;
    }
  }

 private:
  // Field `index` (report_fields) of a kind's descriptor. A field that does
  // not fit the value it formats gives one that formats as "?", so that no
  // format reads past a value.
  const stField_t& Field(int kind, int index, size_t valueSize) const {
    // A field with type 0xFF formats as "?". For example, an amount field whose storage size is 10
    // does not fit an 8-byte value, so it gets this field instead.
    static const stField_t kUnusable = [] { stField_t field{}; field.uType = 0xFF; return field; }();
    const stTable_t* table = m_store.GetTable(kind);
    if (!table || index < 0 || index >= MAX_TABLE_FIELDS) return kUnusable;
    const stField_t& field = table->aFields[index];
    const int size = StorageSize(field);
    return (size > 0 && static_cast<size_t>(size) <= valueSize) ? field : kUnusable;
  }

  // The caption manager converts register bytes one by one (through its
  // character table, or the code page); asked once for all 256 codes, its
  // answer converts every text of the report without a call per value.
  // A manager whose answer is not one character a byte is asked per value.
  void LearnCharacterMap() {
    // Without a caption manager, texts stay empty, because neither the map nor the per-value call
    // is available.
    m_pManager = CurrentCaptionManager();
    if (!m_pManager) return;
    std::string codes(256, '\0');
    for (int code = 0; code < 256; ++code) codes[static_cast<size_t>(code)] = static_cast<char>(code);
    m_pManager->EcrToText(codes, m_charMap);
    // m_charMap[c] is the character for register code c only when the manager returned exactly 256
    // characters; otherwise the map is dropped and each text is converted separately.
    if (m_charMap.size() != codes.size()) m_charMap.clear();
  }

  // Values, as FormatValue gives them. Texts read every 0xFF byte as a
  // space first. The common report types are formatted here without
  // allocating; the rest goes through FormatValue itself.
  const std::wstring& TextOf(const stField_t& field, const uint8_t* value) {
    // Capped at 255 so that the copy below fits the 256-byte buffer.
    const size_t width = static_cast<size_t>(std::max(0, std::min(field.nWidth, 255)));
    if ((field.uType & FT_STORAGE_MASK) != FT_TEXT || (field.uType & FT_RAW_TEXT)) {
      uint8_t bytes[256];
      for (size_t i = 0; i < width; ++i) bytes[i] = value[i] == 0xFF ? ' ' : value[i];
      FormatValue(bytes, m_text, field);
      return m_text;
    }
    // Register text ends at its first 0 byte or at the field width, whichever comes first.
    const void* end = std::memchr(value, 0, width);
    const size_t length = end ? static_cast<size_t>(static_cast<const uint8_t*>(end) - value) : width;
    if (!m_charMap.empty()) {
      m_text.resize(length);
      for (size_t i = 0; i < length; ++i) m_text[i] = m_charMap[value[i] == 0xFF ? ' ' : value[i]];
    } else {
      m_bytes.assign(reinterpret_cast<const char*>(value), length);
      std::replace(m_bytes.begin(), m_bytes.end(), '\xFF', ' ');
      m_text.clear();
      if (m_pManager) m_pManager->EcrToText(m_bytes, m_text);
    }
    // Trailing spaces and tab to CR are removed. For example, "ABC  \r" becomes "ABC".
    while (!m_text.empty() && (m_text.back() == L' ' || (m_text.back() >= L'\t' && m_text.back() <= L'\r')))
      m_text.pop_back();
    // The result is m_text, which the next TextOf, NumberOf or Amount call overwrites. Callers
    // that need it later copy it first.
    return m_text;
  }
  const std::wstring& NumberOf(const stField_t& field, const uint8_t* value) {
    char text[REPORT_NUMBER_CHARS];
    // A negative length means FormatReportNumber does not handle this field, and FormatValue
    // formats it instead.
    int length = FormatReportNumber(field, value, text);
    if (length < 0) {
      FormatValue(value, m_text, field);
    } else {
      m_text.assign(text, text + length);
    }
    return m_text;
  }
  void Text(const stField_t& field, const uint8_t* value) { m_out.Value(TextOf(field, value)); }
  // Writes the narrow text directly when the fast path formats the value, so no wide string is
  // built.
  void Number(const stField_t& field, const uint8_t* value) {
    char text[REPORT_NUMBER_CHARS];
    int length = FormatReportNumber(field, value, text);
    if (length < 0) {
      m_out.Value(NumberOf(field, value));
    } else {
      m_out.Value(text, static_cast<size_t>(length));
    }
  }
  void Amount(const stField_t& field, const uint8_t* value) {
    // With the decimal point enabled, the number goes through its wide text. For example, 12345 is
    // written as "123.45".
    if (m_store.m_bDecimalPoint) {
      m_out.Value(InsertDecimalPoint(NumberOf(field, value)));
    } else {
      Number(field, value);
    }
  }
  void WriteCountAmount(const uint8_t* count, const uint8_t* amount) {
    Number(*m_pCount, count);
    Amount(*m_pCountAmount, amount);
  }
  // Writes the quantity and amount of a triple; its count is skipped.
  void WriteQtyAmount(const uint8_t* triple) {
    Number(*m_pQuantity, triple + kTripleQuantity);
    Amount(*m_pAmount, triple + kTripleAmount);
  }
  void WriteTriples(const uint8_t* triples) {
    for (int i = 0; i < kTriplesPerRecord; ++i) WriteQtyAmount(triples + static_cast<size_t>(i) * kTripleSize);
  }

  int WriteFinancialBlock() {
    uint8_t block[kFinancialBlockSize];
    // The whole block is read at once. A short file leaves the rest as zeros and marks the input
    // truncated, but the block still gives 1.
    m_in.ReadFixed(block, sizeof block);
    const uint8_t* entry = block;
    std::wstring derived;
    for (const FinancialRun& run : kFinancialBlock) {
      // Each entry becomes one line of three values: a caption, then a count or an empty value,
      // then a number.
      for (int i = 0; i < run.nCount; ++i, entry += FormSize(run.form)) {
        switch (run.form) {
          case Form::C:
            Text(*m_pCaption, entry);
            WriteCountAmount(entry + kCaptionSize, entry + kCaptionSize + kCountSize);
            break;
          case Form::A:
            Text(*m_pCaption, entry);
            // The head's caption is copied before Amount can overwrite m_text. Its D entries
            // derive their captions from this copy.
            if (run.nGroup) derived = m_text;
            m_out.EmptyValues(1);
            Amount(*m_pBcd15, entry + kCaptionSize);
            break;
          case Form::S:
            Text(*m_pCaption, entry);
            m_out.EmptyValues(1);
            Number(*m_pShort, entry + kCaptionSize);
            break;
          case Form::D:
            // i + 1 counts the D entries of the run: steps 1 to 3 shift the digit, and step 4
            // makes the total.
            DeriveCaption(derived, i + 1, run.nGroup);
            m_out.Value(derived);
            m_out.EmptyValues(1);
            Amount(*m_pBcd15, entry);
            break;
        }
        m_out.EndLine();
      }
    }
    return 1;
  }

  // Writes the three header entries (60 bytes) as lines, then the block. Always gives 1.
  int WriteFinancial() {
    uint8_t header[kFinancialHeaderEntries * FormSize(Form::A)];
    m_in.ReadFixed(header, sizeof header);
    for (int i = 0; i < kFinancialHeaderEntries; ++i) {
      const uint8_t* entry = header + static_cast<size_t>(i) * FormSize(Form::A);
      Text(*m_pCaption, entry);
      m_out.EmptyValues(1);
      Amount(*m_pBcd15, entry + kCaptionSize);
      m_out.EndLine();
    }
    return WriteFinancialBlock();
  }

  int WriteClerks() {
    const stField_t& number = Field(RK_ALL_CLERK, CLERK_NUMBER, 1);
    const stField_t& name = Field(RK_ALL_CLERK, CLERK_NAME, kNameSize);
    const stField_t& rate = Field(RK_ALL_CLERK, CLERK_COMMISSION_RATE, kCountSize);
    bool anyClerk = false;
    uint8_t header[kClerkHeaderSize];
    // Each clerk is a 21-byte header followed by a whole financial block. The loop ends at the
    // first header that cannot be read whole.
    while (m_in.ReadWhole(header, sizeof header)) {
      anyClerk = true;
      Number(number, header);
      Text(name, header + 1);
      Number(rate, header + 1 + kNameSize);
      m_out.EndLine();
      WriteFinancialBlock();
    }
    return anyClerk ? 1 : 0;
  }

  int WriteClerkSales() {
    uint8_t mode;
    if (!m_in.ReadByte(mode)) return 0;
    // Bit 0x02 of the mode byte chooses the itemised layout.
    return (mode & 0x02) ? WriteItemisedClerkSales() : WritePositionalClerkSales();
  }

  // Each clerk's items, one line each, until an item that begins with 0xFF.
  int WriteItemisedClerkSales() {
    const stField_t& number = Field(RK_CLERK_SALES, CS_NUMBER, 1);
    const stField_t& name = Field(RK_CLERK_SALES, CS_NAME, kNameSize);
    const stField_t& code = Field(RK_CLERK_SALES, CS_PLU_CODE, kAmountSize);
    bool started = false;
    uint8_t clerk[1 + kNameSize];
    // The first byte of each section is the clerk number. A file that ends right after that byte
    // still counts as started.
    while (m_in.ReadByte(clerk[0])) {
      started = true;
      if (!m_in.ReadWhole(clerk + 1, kNameSize)) break;
      // These are copies, because the next TextOf or NumberOf call overwrites the text they
      // return.
      const std::wstring clerkNumber = NumberOf(number, clerk);
      const std::wstring clerkName = TextOf(name, clerk + 1);
      uint8_t item[kClerkItemSize];
      for (;;) {
        // A file that ends inside a clerk's items still gives 1, so the last clerk needs no 0xFF.
        if (!m_in.ReadByte(item[0])) return 1;
        if (item[0] == kEndOfItems) break;
        if (!m_in.ReadWhole(item + 1, sizeof item - 1)) return 1;
        m_out.Value(clerkNumber);
        m_out.Value(clerkName);
        Number(code, item);
        Text(name, item + kAmountSize);
        WriteTriples(item + kAmountSize + kNameSize);
        m_out.EndLine();
      }
    }
    return started ? 1 : 0;
  }

  // A name list, then per clerk one sales triple for each name of the list.
  int WritePositionalClerkSales() {
    const stField_t& number = Field(RK_CLERK_SALES, CS_NUMBER, 1);
    const stField_t& name = Field(RK_CLERK_SALES, CS_NAME, kNameSize);
    uint8_t count = 0;
    m_in.ReadFixed(&count, 1);
    NameList names;
    names.Read(m_in, count, kNameSize);
    bool started = false;
    // One clerk section is the clerk byte, the name, and one triple per name. With 3 names it is 1
    // + 18 + 48 = 67 bytes.
    std::vector<uint8_t> section(1 + kNameSize + count * kTripleSize);
    while (m_in.ReadByte(section[0])) {
      started = true;
      if (!m_in.ReadWhole(section.data() + 1, section.size() - 1)) break;
      // Only the first line carries the clerk number and name; later lines use two empty values
      // instead. With the item number, name, quantity, amount and four empty values, each line has
      // 10 values, the same as an itemised line.
      for (int i = 1; i <= count; ++i) {
        if (i == 1) {
          Number(number, section.data());
          Text(name, section.data() + 1);
        } else {
          m_out.EmptyValues(2);
        }
        const std::wstring* itemName = nullptr;
        // i never exceeds count, which is the size of the list, so this lookup always succeeds.
        names.Find(i, itemName);
        m_out.Value(std::to_string(i).c_str());
        m_out.Value(*itemName);
        WriteQtyAmount(section.data() + 1 + kNameSize + static_cast<size_t>(i - 1) * kTripleSize);
        m_out.EmptyValues(4);
        m_out.EndLine();
      }
    }
    return started ? 1 : 0;
  }

  int WriteDepartments() {
    const stField_t& number = Field(RK_ALL_DEPARTMENT, DEPT_NUMBER, 1);
    const stField_t& name = Field(RK_ALL_DEPARTMENT, DEPT_NAME, kNameSize);
    const stField_t& group = Field(RK_ALL_DEPARTMENT, DEPT_GROUP_NUMBER, 1);
    uint8_t count = 0;
    // The head is the department count and nine group names (1 + 162 bytes); then up to count
    // records of 36 bytes follow.
    m_in.ReadFixed(&count, 1);
    NameList groups;
    groups.Read(m_in, kDepartmentGroupNames, kNameSize);
    uint8_t record[kDepartmentRecordSize];
    for (int i = 0; i < count; ++i) {
      if (!m_in.ReadWhole(record, sizeof record)) {
        m_in.MarkTruncated();
        break;
      }
      const std::wstring* groupName = nullptr;
      // A group number past the nine names stops the report with 0; lines already written stay in
      // the output.
      if (!groups.Find(record[1], groupName)) return 0;
      Number(number, record);
      Text(name, record + 2);
      Number(group, record + 1);
      m_out.Value(*groupName);
      WriteQtyAmount(record + 2 + kNameSize);
      m_out.EndLine();
    }
    return 1;
  }

  // PLU records until the file ends: the count of records read whole, or -1
  // when a department or group number lies past its name list.
  int WritePluRecords(const PluFields& fields, const NameList& departments, const NameList& groups) {
    int records = 0;
    uint8_t record[kPluRecordSize];
    while (m_in.ReadWhole(record, sizeof record)) {
      ++records;
      const uint8_t* department = record + kAmountSize + kNameSize;
      const uint8_t* group = department + 1;
      const std::wstring* departmentName = nullptr;
      const std::wstring* groupName = nullptr;
      if (!departments.Find(*department, departmentName) || !groups.Find(*group, groupName)) return -1;
      Number(*fields.pCode, record);
      Text(*fields.pName, record + kAmountSize);
      Number(*fields.pDepartment, department);
      m_out.Value(*departmentName);
      Number(*fields.pGroup, group);
      m_out.Value(*groupName);
      Number(*fields.pStock, group + 1);
      WriteTriples(group + 1 + kQuantitySize);
      m_out.EndLine();
    }
    return records;
  }

  // The PLU record fields of the all-PLU report (its names read through the
  // department caption field, which has the same form) or of the
  // training-clerk report.
  PluFields PluFieldsOf(int kind) const {
    if (kind == RK_TRAINING_CLERK)
      return PluFields{&Field(kind, TC_PLU_CODE, kAmountSize), &Field(kind, TC_PLU_NAME, kNameSize),
                       &Field(kind, TC_DEPT_NUMBER, 1), &Field(kind, TC_PLU_GROUP_NUMBER, 1),
                       &Field(kind, TC_STOCK, kQuantitySize)};
    return PluFields{&Field(kind, PLU_CODE, kAmountSize), &Field(kind, PLU_DEPT_NAME, kNameSize),
                     &Field(kind, PLU_DEPT_NUMBER, 1), &Field(kind, PLU_GROUP_NUMBER, 1),
                     &Field(kind, PLU_STOCK, kQuantitySize)};
  }

  int WritePlus() {
    uint8_t count = 0;
    m_in.ReadFixed(&count, 1);
    NameList departments, groups;
    departments.Read(m_in, count, kNameSize);
    groups.Read(m_in, kPluGroupNames, kNameSize);
    // The head holds the department count, that many department names, and 99 group names. Gives 1
    // only when at least one PLU record was read whole.
    return WritePluRecords(PluFieldsOf(RK_ALL_PLU), departments, groups) > 0 ? 1 : 0;
  }

  int WriteUrgentPlus() {
    const stField_t& code = Field(RK_URGENT_PLU, UP_CODE, kAmountSize);
    const stField_t& department = Field(RK_URGENT_PLU, UP_LINK_DEPT, 1);
    uint8_t count = 0;
    m_in.ReadFixed(&count, 1);
    NameList departments;
    departments.Read(m_in, count, kNameSize);
    bool anyRecord = false;
    uint8_t record[kUrgentPluRecordSize];
    while (m_in.ReadWhole(record, sizeof record)) {
      anyRecord = true;
      const std::wstring* departmentName = nullptr;
      // A department number past the list stops with 0; lines already written stay in the output.
      if (!departments.Find(record[kAmountSize], departmentName)) return 0;
      Number(code, record);
      Number(department, record + kAmountSize);
      m_out.Value(*departmentName);
      WriteTriples(record + kAmountSize + 1);
      m_out.EndLine();
    }
    return anyRecord ? 1 : 0;
  }

  int WriteHourly() {
    const stField_t& count = Field(RK_HOURLY, HOUR_COUNT, kCountSize);
    const stField_t& total = Field(RK_HOURLY, HOUR_TOTAL, kAmountSize);
    uint8_t record[kHourlyRecordSize];
    for (int hour = 0; hour < kHours; ++hour) {
      // All 24 records are read with ReadFixed, so hours missing from the file are written as
      // zeros.
      m_in.ReadFixed(record, sizeof record);
      char label[24];
      // For example, hour 9 gives "09:00 - 09:59".
      std::snprintf(label, sizeof label, "%02d:00 - %02d:59", hour, hour);
      m_out.Value(label);
      Number(count, record);
      Amount(total, record + kCountSize);
      m_out.EndLine();
    }
    return 1;
  }

  int WriteOpenTables() {
    const stField_t& table = Field(RK_OPEN_TABLE_ALL, OT_TABLE, 1);
    const stField_t& clerk = Field(RK_OPEN_TABLE_ALL, OT_CLERK, 1);
    const stField_t& balance = Field(RK_OPEN_TABLE_ALL, OT_BALANCE, kAmountSize);
    bool anyRecord = false;
    uint8_t record[kOpenTableRecordSize];
    while (m_in.ReadWhole(record, sizeof record)) {
      anyRecord = true;
      // The clerk byte holds two packed decimal digits.
      const uint8_t clerkNumber = static_cast<uint8_t>((record[1] >> 4) * 10 + (record[1] & 0x0F));
      Number(table, record);
      Number(clerk, &clerkNumber);
      Amount(balance, record + 2);
      m_out.EndLine();
    }
    return anyRecord ? 1 : 0;
  }

  // The entry size of a name list is taken from the width of the matching name field, clamped to 1
  // to 255. Without a descriptor it is 1.
  size_t NameWidth(int field) const {
    const stTable_t* table = m_store.GetTable(RK_TRAINING_CLERK);
    int width = table ? table->aFields[field].nWidth : 0;
    return static_cast<size_t>(std::max(1, std::min(width, 255)));
  }

  // The sections come in order: mode, department count, 9 department group names, the department
  // names, 99 PLU group names, clerk sections up to a 0xFF byte, department records, then PLU
  // records to the end.
  int WriteTrainingClerks() {
    const stField_t& number = Field(RK_TRAINING_CLERK, TC_CLERK_NUMBER, 1);
    const stField_t& name = Field(RK_TRAINING_CLERK, TC_CLERK_NAME, kNameSize);
    const stField_t& rate = Field(RK_TRAINING_CLERK, TC_COMMISSION_RATE, kCountSize);
    const stField_t& departmentNumber = Field(RK_TRAINING_CLERK, TC_DEPT_NUMBER, 1);
    const stField_t& groupNumber = Field(RK_TRAINING_CLERK, TC_DEPT_GROUP_NUMBER, 1);
    uint8_t mode;  // chooses between two ways of reading the same sections
    if (!m_in.ReadByte(mode)) return 0;
    uint8_t count = 0;
    m_in.ReadFixed(&count, 1);
    NameList departmentGroups, departments, pluGroups;
    departmentGroups.Read(m_in, kDepartmentGroupNames, NameWidth(TC_DEPT_GROUP_NAME));
    departments.Read(m_in, count, NameWidth(TC_DEPT_NAME));
    pluGroups.Read(m_in, kPluGroupNames, NameWidth(TC_PLU_GROUP_NAME));

    for (;;) {
      uint8_t clerk;
      // A file that ends before the 0xFF closing the clerk sections gives 0.
      if (!m_in.ReadByte(clerk)) return 0;
      if (clerk == kEndOfItems) break;
      uint8_t header[kNameSize + kCountSize];
      if (!m_in.ReadWhole(header, sizeof header)) return 0;
      Number(number, &clerk);
      Text(name, header);
      // The clerk number and name form one line, and the commission rate forms a line of its own.
      m_out.EndLine();
      Number(rate, header + kNameSize);
      m_out.EndLine();
      WriteFinancialBlock();
    }

    uint8_t record[kTrainingDepartmentSize];
    for (int i = 0; i < count; ++i) {
      if (!m_in.ReadWhole(record, sizeof record)) {
        m_in.MarkTruncated();
        break;
      }
      const std::wstring* departmentName = nullptr;
      const std::wstring* groupName = nullptr;
      if (!departments.Find(record[0], departmentName) || !departmentGroups.Find(record[1], groupName)) return 0;
      Number(departmentNumber, record);
      m_out.Value(*departmentName);
      Number(groupNumber, record + 1);
      m_out.Value(*groupName);
      WriteQtyAmount(record + 2);
      m_out.EndLine();
    }
    // Gives 0 only when a PLU lookup fails; having no PLU records still gives 1.
    return WritePluRecords(PluFieldsOf(RK_TRAINING_CLERK), departments, pluGroups) < 0 ? 0 : 1;
  }

  int WriteJournal() {
    const stField_t& line = Field(RK_JOURNAL_FULL, JOURNAL_RECORD, kJournalRecordSize);
    int lines = 0;
    uint8_t record[kJournalRecordSize];
    while (m_in.ReadWhole(record, sizeof record)) {
      Text(line, record);
      m_out.EndLine();
      ++lines;
      // Set by ConvertReportData before the writer runs. When set, the two separator bytes after
      // each line are skipped.
      if (m_store.m_bJournalCrLf) m_in.Skip(kJournalSeparatorSize);
    }
    return lines ? 1 : 0;
  }

  CReportEcr& m_store;
  CReportInput& m_in;
  CReportOutput& m_out;
  std::wstring m_text;  // the last formatted value
  std::string m_bytes;  // the register bytes of the last text
  CCaptionManagerBase* m_pManager = nullptr;
  std::wstring m_charMap;  // the manager's character for each register code, when it has one
  const stField_t* m_pCaption;
  const stField_t* m_pCount;
  const stField_t* m_pCountAmount;
  const stField_t* m_pBcd15;
  const stField_t* m_pShort;
  const stField_t* m_pQuantity;
  const stField_t* m_pAmount;
};

}  // namespace

// Reads memory: there is no file, so Refill gives false, and reading stops at the end of data.
CReportInput::CReportInput(const uint8_t* data, size_t size) : m_pNext(data), m_pEnd(data + size), m_nTotalSize(size) {}

CReportInput::~CReportInput() {
  if (m_pFile) std::fclose(m_pFile);
}

// Any previous file is closed first. The total size comes from the file's status and is used by
// ReserveFor. The buffer starts empty, so the first read fills it.
bool CReportInput::Open(const std::wstring& path) {
  if (m_pFile) std::fclose(m_pFile);
  std::wstring resolved = platform::ResolvePath(path);
  m_pFile = std::fopen(platform::NativePath(resolved).c_str(), "rb");
  m_nTotalSize = static_cast<size_t>(platform::GetFileStatus(resolved).nSize);
  m_buffer.resize(kInputBufferSize);
  m_pNext = m_pEnd = m_buffer.data();
  m_bFailed = false;
  m_bTruncated = false;
  return m_pFile != nullptr;
}

// Moves what is left to the front of the buffer and fills the rest.
bool CReportInput::Refill() {
  // Gives false for memory input, after a read error, or when the buffer is already full of unread
  // bytes.
  if (!m_pFile || m_bFailed) return false;
  size_t kept = static_cast<size_t>(m_pEnd - m_pNext);
  if (kept == m_buffer.size()) return false;
  std::memmove(m_buffer.data(), m_pNext, kept);
  size_t got = std::fread(m_buffer.data() + kept, 1, m_buffer.size() - kept, m_pFile);
  // Gets no bytes either at end of file, which is only false, or on an error, which marks the
  // input failed so the conversion gives 0.
  if (got == 0 && std::ferror(m_pFile)) m_bFailed = true;
  m_pNext = m_buffer.data();
  m_pEnd = m_pNext + kept + got;
  return got > 0;
}

// Gives the number of bytes copied, which is fewer than count only when the input ends.
size_t CReportInput::Read(uint8_t* target, size_t count) {
  size_t done = 0;
  while (done < count) {
    if (m_pNext == m_pEnd && !Refill()) break;
    size_t chunk = std::min(count - done, static_cast<size_t>(m_pEnd - m_pNext));
    std::memcpy(target + done, m_pNext, chunk);
    m_pNext += chunk;
    done += chunk;
  }
  // A record cut off inside: the file ends in the middle of a part.
  if (done > 0 && done < count) m_bTruncated = true;
  return done;
}

// Always fills count bytes, with zeros past the end. Unlike Read, it marks the input truncated
// even when nothing at all was read.
void CReportInput::ReadFixed(uint8_t* target, size_t count) {
  size_t got = Read(target, count);
  if (got < count) {
    std::memset(target + got, 0, count - got);
    m_bTruncated = true;
  }
}

// Stops without notice when the input ends.
void CReportInput::Skip(size_t count) {
  while (count > 0) {
    if (m_pNext == m_pEnd && !Refill()) return;
    size_t chunk = std::min(count, static_cast<size_t>(m_pEnd - m_pNext));
    m_pNext += chunk;
    count -= chunk;
  }
}

// Copies without consuming. For file input, at most the buffer's 64 KiB can be seen ahead.
size_t CReportInput::Peek(uint8_t* target, size_t count) {
  while (static_cast<size_t>(m_pEnd - m_pNext) < count && Refill()) {
  }
  size_t available = std::min(count, static_cast<size_t>(m_pEnd - m_pNext));
  if (available) std::memcpy(target, m_pNext, available);
  return available;
}

CCsvOutput::CCsvOutput() {
  m_bytes.reserve(kInputBufferSize);
  // The byte-order mark FF FE comes first, so with a sink it goes out in the first piece.
  m_bytes.append("\xFF\xFE", 2);
}

CCsvOutput::CCsvOutput(Sink sink) : CCsvOutput() { m_sink = std::move(sink); }

void CCsvOutput::PassOnWhenFull() {
  // With a sink, the bytes are handed over once they reach 64 KiB, then cleared. After the first
  // failure, later pieces are dropped instead of sent.
  if (!m_sink || m_bytes.size() < kInputBufferSize) return;
  if (!m_bSinkFailed) m_bSinkFailed = !m_sink(m_bytes);
  m_bytes.clear();
}

// Hands over what is left. Without a sink the bytes stay for the caller and the result is true.
bool CCsvOutput::Finish() {
  if (m_sink && !m_bSinkFailed && !m_bytes.empty()) m_bSinkFailed = !m_sink(m_bytes);
  if (m_sink) m_bytes.clear();
  return !m_bSinkFailed;
}

void CCsvOutput::ReserveFor(size_t reportSize) {
  if (m_sink) return;  // the pieces never grow past the buffer
  // The text of a report is about two to three times its size; a financial
  // report, whose numbers are mostly zeros, a little more.
  constexpr size_t kLargestReserve = size_t{1} << 30;
  // For example, a 1000-byte report reserves 2 + 500 × 5 + 8192 = 10694 bytes. The reserve is
  // capped at 1 GiB.
  m_bytes.reserve(std::min(kLargestReserve, 2 + reportSize / 2 * 5 + 8192));
}

void CCsvOutput::AppendUnit(uint32_t unit) {
  // Little-endian order: the low byte comes first.
  const char bytes[2] = {static_cast<char>(unit & 0xFF), static_cast<char>(unit >> 8)};
  m_bytes.append(bytes, 2);
}

// A value goes out in one append: separator, quotes and text in UTF-16LE.
template <typename Char>
void CCsvOutput::AppendValue(const Char* text, size_t length) {
  constexpr size_t kChunk = 256;
  // A chunk's worst case is 2 bytes of comma, 2 bytes of opening quote, 256 characters × 4 bytes,
  // and 2 bytes of closing quote, 1030 bytes in all, which fits in 4 × 258 = 1032.
  char units[4 * (kChunk + 2)];
  size_t used = 0;
  auto put = [&units, &used](uint32_t unit) {
    units[used++] = static_cast<char>(unit & 0xFF);
    units[used++] = static_cast<char>(unit >> 8);
  };
  if (!m_bLineStart) put(L',');
  m_bLineStart = false;
  put(L'"');
  for (size_t start = 0; start < length; start += kChunk) {
    const size_t end = std::min(length, start + kChunk);
    for (size_t i = start; i < end; ++i) {
      // The character is made unsigned first, so the byte 0xE9 gives 233 rather than a negative
      // code.
      uint32_t code = static_cast<uint32_t>(static_cast<std::make_unsigned_t<Char>>(text[i]));
      if (code < 0x10000) {
        put(code);
      } else if (code <= 0x10FFFF) {
        // Codes above 0xFFFF become a surrogate pair. For example, 0x1F600 minus 0x10000 is
        // 0xF600, which gives D83D (0xF600 >> 10 = 0x3D) and DE00 (0xF600 & 0x3FF = 0x200).
        put(0xD800 + ((code - 0x10000) >> 10));
        put(0xDC00 + ((code - 0x10000) & 0x3FF));
      } else {
        put(0xFFFD);
      }
    }
    // Each full chunk except the last is appended right away, which leaves room for the closing
    // quote.
    if (end < length) {
      m_bytes.append(units, used);
      used = 0;
    }
  }
  put(L'"');
  m_bytes.append(units, used);
  PassOnWhenFull();
}

void CCsvOutput::Value(const wchar_t* text, size_t length) { AppendValue(text, length); }
void CCsvOutput::Value(const char* ascii, size_t length) { AppendValue(ascii, length); }

void CReportOutput::Value(const char* ascii) { Value(ascii, std::strlen(ascii)); }

void CReportOutput::EmptyValues(int count) {
  // Each empty value is written as a quoted empty cell, which keeps the columns in place.
  for (int i = 0; i < count; ++i) Value("", 0);
}

void CSinkOutput::Value(const char* ascii, size_t length) {
  // Each byte becomes one wide character of the same value before it is passed on.
  m_wide.assign(ascii, ascii + length);
  m_sink.Value(m_wide.data(), m_wide.size());
}

void CCsvOutput::EndLine() {
  // After CR LF the next value starts a new line, with no comma before it.
  AppendUnit(L'\r');
  AppendUnit(L'\n');
  m_bLineStart = true;
  PassOnWhenFull();
}

int ConvertReportData(CReportEcr& store, int kind, CReportInput& input, CReportOutput& output) {
  // Cleared on every call, so a previous conversion's separators are not carried over.
  store.m_bJournalCrLf = 0;
  if (IsJournal(kind)) {
    uint8_t head[kJournalRecordSize + kJournalSeparatorSize];
    // Separators are assumed only when the first record is followed by CR LF, at bytes 24 and 25.
    if (input.Peek(head, sizeof head) == sizeof head && head[kJournalRecordSize] == '\r' &&
        head[kJournalRecordSize + 1] == '\n')
      store.m_bJournalCrLf = 1;
  }
  output.ReserveFor(input.TotalSize());
  CReportWriter writer(store, input, output);
  int result = writer.Write(kind);
  // A read error gives 0 even after lines were written; truncation alone does not change the
  // result.
  return input.Failed() ? 0 : result;
}

std::wstring InsertDecimalPoint(const std::wstring& amount) {
  // Returns the amount unchanged when it already has a point, has no digits, or has any other
  // character after its first digit, as in "1,234".
  if (amount.empty() || amount.find(L'.') != std::wstring::npos) return amount;
  size_t first = amount.find_first_of(L"0123456789");
  if (first == std::wstring::npos) return amount;
  if (amount.find_first_not_of(L"0123456789", first) != std::wstring::npos) return amount;
  std::wstring result = amount;
  // Counts the digits, keeping any sign or spaces before them. For example, "5" gives "0.05", "45"
  // gives "0.45", "-5" gives "-0.05", and "12345" gives "123.45".
  switch (amount.size() - first) {
    case 1: result.insert(first, L"0.0"); break;
    case 2: result.insert(first, L"0."); break;
    default: result.insert(result.size() - 2, L"."); break;
  }
  return result;
}
