/*
 * DecodeTextFile chooses an encoding from a byte-order mark. Without one, a zero byte anywhere
 * selects UTF-16LE; otherwise strict UTF-8 is tried, with Windows-1252 as the fallback. Text that
 * contains control characters is refused. CCsvReader then splits the decoded text into cells one
 * line per NextLine call, keeping its position and line count between calls. It holds a reference,
 * so the text must outlive the reader.
 */
#include "common/CsvText.h"

#include <algorithm>

#include "platform/TextCodec.h"

namespace {

const uint8_t kUtf16Bom[] = {0xFF, 0xFE};
const uint8_t kUtf8Bom[] = {0xEF, 0xBB, 0xBF};

bool StartsWith(const std::vector<uint8_t>& bytes, const uint8_t* mark, size_t size) {
  return bytes.size() >= size && std::equal(mark, mark + size, bytes.begin());
}

bool IsHighSurrogate(uint32_t unit) { return unit >= 0xD800 && unit <= 0xDBFF; }
bool IsLowSurrogate(uint32_t unit) { return unit >= 0xDC00 && unit <= 0xDFFF; }

// Strict UTF-16LE: an even count of bytes and every surrogate paired.
bool DecodeUtf16Le(const std::vector<uint8_t>& bytes, size_t start, std::wstring& text) {
  // An odd number of bytes after the start cannot be UTF-16 and is refused.
  if ((bytes.size() - start) % 2 != 0) return false;
  text.reserve((bytes.size() - start) / 2);
  for (size_t i = start; i < bytes.size(); i += 2) {
    // Little-endian: the first byte of each pair is the low byte.
    uint32_t unit = bytes[i] | (bytes[i + 1] << 8);
    if (IsLowSurrogate(unit)) return false;
    if (IsHighSurrogate(unit)) {
      if (i + 3 >= bytes.size()) return false;
      uint32_t low = bytes[i + 2] | (bytes[i + 3] << 8);
      if (!IsLowSurrogate(low)) return false;
      // A surrogate pair combines into one code point. For example, D83D DE00 gives 0x10000 +
      // (0x3D << 10) + 0x200 = 0x1F600.
      unit = 0x10000 + ((unit - 0xD800) << 10) + (low - 0xDC00);
      i += 2;
    }
    text += static_cast<wchar_t>(unit);
  }
  return true;
}

// Strict UTF-8: shortest forms only, no surrogates, nothing beyond U+10FFFF.
bool DecodeUtf8(const std::vector<uint8_t>& bytes, size_t start, std::wstring& text) {
  text.reserve(bytes.size() - start);
  for (size_t i = start; i < bytes.size();) {
    const uint8_t lead = bytes[i];
    // The lead byte gives the number of continuation bytes: 0xxxxxxx has 0, 110xxxxx has 1,
    // 1110xxxx has 2, 11110xxx has 3. A stray continuation byte or a lead of 0xF8 or above yields
    // -1.
    int extra = lead < 0x80 ? 0 : (lead & 0xE0) == 0xC0 ? 1 : (lead & 0xF0) == 0xE0 ? 2 : (lead & 0xF8) == 0xF0 ? 3 : -1;
    if (extra < 0 || bytes.size() - i <= static_cast<size_t>(extra)) return false;
    // The mask keeps the lead's payload bits: 0x1F for two-byte forms, 0x0F for three-byte forms
    // and 0x07 for four-byte forms.
    uint32_t code = extra == 0 ? lead : lead & (0x3F >> extra);
    for (int k = 1; k <= extra; ++k) {
      if ((bytes[i + k] & 0xC0) != 0x80) return false;
      code = (code << 6) | (bytes[i + k] & 0x3F);
    }
    static const uint32_t kSmallest[] = {0, 0x80, 0x800, 0x10000};
    // This check refuses overlong forms. For example, C0 80 decodes to 0, which is below the
    // smallest two-byte value 0x80.
    if (code < kSmallest[extra] || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) return false;
    text += static_cast<wchar_t>(code);
    i += static_cast<size_t>(extra) + 1;
  }
  return true;
}

// Text holds no control characters but tabs and line ends, and none of the
// two characters that Unicode reserves as non-characters of every file.
bool LooksLikeText(const std::wstring& text) {
  for (wchar_t ch : text) {
    if (ch < 0x20 && ch != L'\t' && ch != L'\r' && ch != L'\n') return false;
    if (ch == 0x7F || ch == 0xFFFE || ch == 0xFFFF) return false;
  }
  return true;
}

bool HasZeroByte(const std::vector<uint8_t>& bytes) {
  for (uint8_t byte : bytes)
    if (byte == 0) return true;
  return false;
}

}  // namespace

bool DecodeTextFile(const std::vector<uint8_t>& bytes, std::wstring& text) {
  text.clear();
  bool decoded;
  if (StartsWith(bytes, kUtf16Bom, sizeof kUtf16Bom)) {
    decoded = DecodeUtf16Le(bytes, sizeof kUtf16Bom, text);
  } else if (StartsWith(bytes, kUtf8Bom, sizeof kUtf8Bom)) {
    decoded = DecodeUtf8(bytes, sizeof kUtf8Bom, text);
  } else if (HasZeroByte(bytes)) {
    // Only UTF-16 puts zero bytes into text (every Latin letter has one).
    decoded = DecodeUtf16Le(bytes, 0, text);
  } else {
    decoded = DecodeUtf8(bytes, 0, text);
    if (!decoded) {
      // Windows-1252 accepts any bytes, so from here on only LooksLikeText can still refuse the
      // file.
      text = platform::Cp1252ToWide(std::string(bytes.begin(), bytes.end()));
      decoded = true;
    }
  }
  if (decoded && LooksLikeText(text)) return true;
  text.clear();
  return false;
}

std::wstring QuoteCsvCell(const std::wstring& cell) {
  // A cell with a quote is written with the quote doubled, so a"b,c becomes "a""b,c" in quotes.
  if (cell.find_first_of(L",\"\r\n") == std::wstring::npos) return cell;
  std::wstring quoted = L"\"";
  for (wchar_t ch : cell) {
    if (ch == L'"') quoted += L'"';
    quoted += ch;
  }
  return quoted + L"\"";
}

bool CCsvReader::NextLine(std::vector<std::wstring>& cells, bool& ended) {
  cells.clear();
  ended = false;
  // Text that ends with a line end yields no extra empty line after it.
  if (m_nPos >= m_text.size()) return false;
  ++m_nLine;
  std::wstring cell;
  bool quoted = false;
  bool cellStart = true;
  while (m_nPos < m_text.size()) {
    const wchar_t ch = m_text[m_nPos++];
    if (quoted) {
      if (ch != L'"') {
        cell += ch;
      } else if (m_nPos < m_text.size() && m_text[m_nPos] == L'"') {
        cell += L'"';
        ++m_nPos;
      } else {
        quoted = false;
      }
      continue;
    }
    // A quote opens quoted mode only as the first character of a cell. Elsewhere it is kept as an
    // ordinary character, and characters after a closing quote are appended to the same cell.
    if (ch == L'"' && cellStart) {
      quoted = true;
      cellStart = false;
    } else if (ch == L',') {
      cells.push_back(std::move(cell));
      cell.clear();
      cellStart = true;
    } else if (ch == L'\r' || ch == L'\n') {
      // CR LF is consumed as one line end, so the next call starts on the following line.
      if (ch == L'\r' && m_nPos < m_text.size() && m_text[m_nPos] == L'\n') ++m_nPos;
      ended = true;
      break;
    } else {
      cell += ch;
      cellStart = false;
    }
  }
  // The last cell is always added, so an empty line gives one empty cell and "a," gives two cells.
  cells.push_back(std::move(cell));
  return true;
}
