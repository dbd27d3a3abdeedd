// Comma-separated text as spreadsheets write it and as our table export
// writes it: the encodings accepted on reading, the lines and cells, and the
// quoting of a cell that holds a separator.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

// The characters of a text file: UTF-16 little-endian with or without its
// byte-order mark, UTF-8 with or without its mark, or Windows-1252 (what a
// spreadsheet saves as plain "CSV"). False when the bytes are none of these,
// or hold control characters that no text file has (random or binary data).
bool DecodeTextFile(const std::vector<uint8_t>& bytes, std::wstring& text);

// The cell as a spreadsheet reads it back: quoted when it holds a comma, a
// quote or a line break, with its quotes doubled; otherwise as it is.
std::wstring QuoteCsvCell(const std::wstring& cell);

// Walks the lines of comma-separated text. A line ends at CR LF, LF or CR;
// a cell that begins with a quote runs to its closing quote (a doubled quote
// inside is one quote) and may hold commas and line breaks.
class CCsvReader {
 public:
  explicit CCsvReader(const std::wstring& text) : m_text(text) {}

  // The cells of the next line; false at the end of the text. `ended` tells
  // whether the line had its line end; a quoted cell that never closes
  // makes the line unended as well.
  bool NextLine(std::vector<std::wstring>& cells, bool& ended);
  // Number of the line NextLine gave last, from 1.
  int LineNumber() const { return m_nLine; }

 private:
  const std::wstring& m_text;
  size_t m_nPos = 0;
  int m_nLine = 0;
};
