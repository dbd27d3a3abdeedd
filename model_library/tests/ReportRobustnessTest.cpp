// Report files as a register, a broken cable or a wrong file may leave them:
// random bytes and every kind of truncation. Each conversion must end with
// 1 or 0 and well-formed CSV, never reading or writing outside a buffer
// (this test runs under AddressSanitizer with `make sanitize`).
#include <gtest/gtest.h>

#include <random>

#include "model_library/reports/CsvTableReader.h"
#include "model_library/reports/ReportCsv.h"
#include "testing/ReportFixtures.h"

using namespace fixtures;

namespace {

// Concatenates count fixture names "N1" to "Ncount" into one byte string, so Names(2) equals
// Name("N1") + Name("N2"); the samples use it for the name lists that come before their entries.
Bytes Names(int count) {
  Bytes names;
  for (int i = 1; i <= count; ++i) names += Name("N" + std::to_string(i));
  return names;
}

// One well-formed report of every layout, by kind.
std::vector<std::pair<int, Bytes>> SampleReports() {
  // These three triples are shared by the PLU record and the clerk sales sample. The changes
  // tested later then fall on repeated, well-formed data.
  Bytes triples = Triple(1, 10000, 100) + Triple(2, 20000, 200) + Triple(3, 30000, 300);
  // A single PLU record appears twice in the ALL PLU sample and once at the end of the training
  // clerk sample.
  Bytes plu = Code(123) + Name("PLU") + Byte(1) + Byte(2) + Quantity(50000) + triples;
  Bytes hourly;
  // Holds 24 pairs, one for each hour h from 0 to 23. This matches the 24 fixed records of the
  // HOURLY descriptor.
  for (int h = 0; h < 24; ++h) hourly += SignedCount(h) + Amount(h * 100);
  Bytes journal;
  // Each of the five lines is Text of width 24 followed by CR LF. The realtime sample below keeps
  // the first 26 bytes of this and then adds text with no CR LF.
  for (int i = 0; i < 5; ++i) journal += Text("LINE " + std::to_string(i), 24) + "\r\n";
  // RK_CLERK_SALES appears twice, with different leading bytes and bodies. Both shapes of that
  // report then go through every truncation and every damage round.
  return {
      {RK_FINANCIAL, EntryA("A", 1) + EntryA("B", 2) + EntryA("C", 3) + FinancialBlock()},
      {RK_ALL_CLERK, Byte(1) + Name("ANNA") + Count(5) + FinancialBlock() + Byte(2) + Name("BEN") + Count(0) +
                         FinancialBlock()},
      {RK_CLERK_SALES, Byte(2) + Byte(1) + Name("ANNA") + Code(1) + Name("X") + triples + Byte(0xFF) + Byte(2) +
                           Name("BEN") + Code(2) + Name("Y") + triples + Byte(0xFF)},
      {RK_CLERK_SALES, Byte(0) + Byte(2) + Names(2) + Byte(1) + Name("ANNA") + Triple(1, 1, 1) + Triple(2, 2, 2)},
      {RK_ALL_DEPARTMENT, Byte(2) + Names(9) + Byte(1) + Byte(9) + Name("D1") + Triple(1, 1, 1) + Byte(2) + Byte(0) +
                              Name("D2") + Triple(0, 0, 0)},
      {RK_ALL_PLU, Byte(2) + Names(2) + Names(99) + plu + plu},
      {RK_URGENT_PLU, Byte(1) + Names(1) + Code(5) + Byte(1) + triples + Code(6) + Byte(0) + triples},
      {RK_HOURLY, hourly},
      {RK_OPEN_TABLE_ONE, Byte(1) + Byte(0x11) + Amount(5) + Byte(2) + Byte(0x99) + Amount(-5)},
      {RK_TRAINING_CLERK, Byte(2) + Byte(2) + Names(9) + Names(2) + Names(99) + Byte(1) + Name("T") + Count(1) +
                              FinancialBlock() + Byte(0xFF) + Byte(1) + Byte(1) + Triple(1, 1, 1) + Byte(2) + Byte(0) +
                              Triple(0, 0, 0) + plu},
      {RK_JOURNAL_FULL, journal},
      {RK_REALTIME_EJ, journal.substr(0, 26) + "no separators after this"},
  };
}

// Shared by the tests that must survive any input. The caption scope and the store live as long as
// the test, and conversions counts each Check that passed every assertion.
class ReportRobustnessTest : public ::testing::Test {
 protected:
  // Converts and checks what any conversion must give: the byte-order
  // mark, whole UTF-16 units and whole lines. (Texts of random bytes may
  // hold CR LF themselves, so lines are not split here.)
  void Check(int kind, const Bytes& report) {
    // Convert runs the whole conversion in memory. It returns the result code and the CSV bytes
    // for the kind given.
    Conversion csv = Convert(store, kind, report);
    // Only 0 and 1 are allowed, even for out-of-range kinds and random bytes. The kind is streamed
    // so a failure names the layout.
    ASSERT_TRUE(csv.result == 0 || csv.result == 1) << kind;
    ASSERT_EQ(std::string("\xFF\xFE", 2), csv.bytes.substr(0, 2)) << kind;
    // The size must be even because UTF-16 little-endian code units are two bytes each. An odd
    // size would mean a unit was cut in half.
    ASSERT_EQ(0u, csv.bytes.size() % 2) << kind;
    // A size of exactly 2 is the byte-order mark alone, with no lines written. Any larger even
    // size is at least 4, so the substr below cannot start before the first byte.
    if (csv.bytes.size() > 2) {
      ASSERT_EQ(std::string("\r\0\n\0", 4), csv.bytes.substr(csv.bytes.size() - 4)) << kind;
    }
    // This line is reached only when every ASSERT passed, because a failing ASSERT returns from
    // Check. The count therefore shows how many conversions were fully checked.
    ++conversions;
  }

  CaptionScope captions;
  CReportEcr store;
  int conversions = 0;
};

// Each sample must convert with result 1. This proves the samples are whole reports, so their
// truncations and damage start from valid data.
TEST_F(ReportRobustnessTest, SampleReportsConvertWhole) {
  for (const auto& [kind, report] : SampleReports()) EXPECT_EQ(1, Convert(store, kind, report).result) << kind;
}

TEST_F(ReportRobustnessTest, EveryTruncationOfEveryLayout) {
  // Every truncation runs with m_bDecimalPoint set to 0 and then to 1. Number formatting with both
  // settings then meets cut input.
  for (int decimalPoint = 0; decimalPoint <= 1; ++decimalPoint) {
    store.m_bDecimalPoint = static_cast<uint8_t>(decimalPoint);
    for (const auto& [kind, report] : SampleReports()) {
      // Reports over 1500 bytes are cut in steps of 7 to keep the run short. With a step of 7, the
      // full length itself is checked only when it is a multiple of 7.
      size_t step = report.size() > 1500 ? 7 : 1;
      // Size 0 is included, so every kind is also converted from an empty input.
      for (size_t size = 0; size <= report.size(); size += step) Check(kind, report.substr(0, size));
    }
  }
  EXPECT_GT(conversions, 3000);
}

TEST_F(ReportRobustnessTest, RandomBytesOfEveryKind) {
  // The fixed seed gives the same bytes on every run, so any failure can be repeated.
  std::mt19937 random(20261211);
  std::uniform_int_distribution<int> byte(0, 255);
  std::uniform_int_distribution<size_t> length(0, 4000);
  // The loop runs from -1 to REPORT_KIND_COUNT inclusive. It covers every valid kind plus one
  // value below the range and one above it.
  for (int kind = -1; kind <= REPORT_KIND_COUNT; ++kind) {
    for (int round = 0; round < 150; ++round) {
      Bytes report(length(random), '\0');
      // Half of them lean on the bytes that end lists and sections.
      for (char& b : report) b = static_cast<char>(round % 2 && byte(random) < 64 ? 0xFF : byte(random));
      Check(kind, report);
    }
  }
  EXPECT_GT(conversions, 3000);
}

TEST_F(ReportRobustnessTest, SampleReportsWithRandomDamage) {
  std::mt19937 random(7);
  for (const auto& [kind, report] : SampleReports()) {
    for (int round = 0; round < 100; ++round) {
      Bytes damaged = report;
      // Four random bytes are overwritten in each copy. Every sample is non-empty, so
      // damaged.size() is never zero as a divisor.
      for (int hits = 0; hits < 4; ++hits)
        damaged[random() % damaged.size()] = static_cast<char>(random() % 256);
      Check(kind, damaged);
    }
  }
}

// Reads CSV text back against every kind's template. The inputs are each prefix of a small valid
// file plus 100 random files per kind, and the row counts and row buffer must stay consistent.
TEST(CsvRobustnessTest, RandomAndTruncatedCsvFiles) {
  CaptionScope captions;
  CReportCsv csvStore;
  std::mt19937 random(99);
  // The length is given explicitly so the NUL character counts as part of the alphabet. Quotes and
  // commas appear twice so they are drawn more often.
  const std::string alphabet("\"\",,\r\n\x0A\x0D\xFF\xFE\x00 ab", 15);
  Bytes sample("\xFF\xFE", 2);
  // The sample holds a quoted cell with a comma inside, an empty quoted cell and an empty unquoted
  // cell. Each character is appended through Le(..., 2) after the byte-order mark.
  for (wchar_t ch : std::wstring(L"\"1\",\"12,345\",\"\"\r\n\"2\",,\"x\"\r\n")) sample += Le(static_cast<uint16_t>(ch), 2);
  int files = 0;
  for (int kind = 0; kind < REPORT_KIND_COUNT; ++kind) {
    const stTable_t& pattern = *csvStore.GetCsvTemplate(kind);
    std::vector<Bytes> inputs;
    // Every prefix from 0 bytes up to the whole sample is tried. Cuts then land inside quotes,
    // inside cells and between the two bytes of a unit.
    for (size_t size = 0; size <= sample.size(); ++size) inputs.push_back(sample.substr(0, size));
    for (int round = 0; round < 100; ++round) {
      Bytes bytes(random() % 3000, '\0');
      for (char& b : bytes) b = round % 2 ? alphabet[random() % alphabet.size()] : static_cast<char>(random() % 256);
      // Every fourth random file gets the byte-order mark in front. The others usually lack it, so
      // both starts are read.
      if (round % 4 == 0) bytes.insert(0, "\xFF\xFE");
      inputs.push_back(bytes);
    }
    for (const Bytes& input : inputs) {
      std::vector<uint8_t> rows;
      int count = ReadCsvRows(reinterpret_cast<const uint8_t*>(input.data()), input.size(), pattern, rows);
      ASSERT_GE(count, 0);
      // The row buffer must hold exactly count records of nRecordSize bytes each, with no partial
      // record left over.
      ASSERT_EQ(static_cast<size_t>(count) * static_cast<size_t>(pattern.nRecordSize), rows.size());
      // The row count may never exceed the number of input bytes. For example, an empty input must
      // give 0 rows.
      ASSERT_LE(static_cast<size_t>(count), input.size());
      ++files;
    }
  }
  EXPECT_GT(files, 2000);
}

}  // namespace
