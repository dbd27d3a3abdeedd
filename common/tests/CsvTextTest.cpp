// Comma-separated text: the encodings a spreadsheet may save in, and the
// lines and cells as a spreadsheet writes them.
#include <gtest/gtest.h>

#include "common/CsvText.h"

namespace {

// Copies the string byte for byte; strings built with an explicit length keep the zero bytes of
// their UTF-16 cases.
std::vector<uint8_t> Bytes(const std::string& text) { return std::vector<uint8_t>(text.begin(), text.end()); }

// Each case gives raw bytes, whether DecodeTextFile accepts them and the text expected. A refused
// case expects `text` to stay empty.
TEST(CsvTextTest, AcceptedEncodingsDecodeAndOthersAreRefused) {
  const struct {
    const char* what;
    std::string bytes;
    bool accepted;
    std::wstring text;
  } cases[] = {
      {"UTF-16 with its mark", std::string("\xFF\xFEJ\0\xD6\0,\0\r\0\n\0", 12), true, L"J\u00D6,\r\n"},
      {"UTF-16 without a mark", std::string("A\0\n\0", 4), true, L"A\n"},
      {"UTF-16 beyond the BMP", std::string("\xFF\xFE\x3D\xD8\x00\xDE", 6), true, L"\U0001F600"},
      {"UTF-8 with its mark", "\xEF\xBB\xBFJ\xC3\x96RG\n", true, L"J\u00D6RG\n"},
      {"UTF-8 without a mark", "J\xC3\x96RG\n", true, L"J\u00D6RG\n"},
      {"Windows-1252", "J\xD6RG\x80\n", true, L"J\u00D6RG\u20AC\n"},
      {"UTF-16 of an odd length", std::string("\xFF\xFE" "A\0B", 5), false, L""},
      {"a lone surrogate", std::string("\xFF\xFE\x00\xDC" "A\0", 6), false, L""},
      {"control characters", "A\x01" "B\n", false, L""},
      {"an overlong UTF-8 form read as 1252 keeps no control character", "\xC0\xAF\n", true, L"\u00C0\u00AF\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    std::wstring text;
    EXPECT_EQ(c.accepted, DecodeTextFile(Bytes(c.bytes), text));
    EXPECT_EQ(c.text, text);
  }
}

// The five records end with CRLF, a quoted LF inside a cell, a lone CR, a plain LF, and nothing at
// all. The last record holds an unclosed quote and reports `ended` false. A quote inside an
// unquoted cell stays literal. LineNumber counts records, not physical line breaks: the second
// record spans two physical lines yet reports 2.
TEST(CsvTextTest, QuotedCellsHoldCommasQuotesAndLineBreaks) {
  const std::wstring text = L"a,\"b, c\",\"say \"\"hi\"\"\"\r\n\"two\nlines\",x\rlast,5\" disk\n,\n\"open";
  CCsvReader reader(text);
  const std::vector<std::vector<std::wstring>> expected = {
      {L"a", L"b, c", L"say \"hi\""}, {L"two\nlines", L"x"}, {L"last", L"5\" disk"}, {L"", L""}, {L"open"}};
  const bool endedExpected[] = {true, true, true, true, false};
  std::vector<std::wstring> cells;
  bool ended = false;
  for (size_t i = 0; i < expected.size(); ++i) {
    ASSERT_TRUE(reader.NextLine(cells, ended)) << i;
    EXPECT_EQ(expected[i], cells) << i;
    EXPECT_EQ(endedExpected[i], ended) << i;
    EXPECT_EQ(static_cast<int>(i) + 1, reader.LineNumber());
  }
  EXPECT_FALSE(reader.NextLine(cells, ended));
}

// A cell is quoted only when it holds a comma or a quote, with inner quotes doubled. The last
// check reads a quoted cell back through CCsvReader to show the two agree.
TEST(CsvTextTest, OnlyCellsThatNeedItAreQuoted) {
  EXPECT_EQ(L"PLAIN TEXT", QuoteCsvCell(L"PLAIN TEXT"));
  EXPECT_EQ(L"\"A, B\"", QuoteCsvCell(L"A, B"));
  EXPECT_EQ(L"\"5\"\" DISK\"", QuoteCsvCell(L"5\" DISK"));
  std::wstring quoted = QuoteCsvCell(L"x,\"y\"") + L"\n";
  std::vector<std::wstring> cells;
  bool ended = false;
  CCsvReader reader(quoted);
  ASSERT_TRUE(reader.NextLine(cells, ended));
  EXPECT_EQ(std::vector<std::wstring>{L"x,\"y\""}, cells) << "what is quoted reads back";
}

}  // namespace
