// Conversion of one report file into CSV text: the byte source the layout
// readers take their records from, the UTF-16LE CSV output, and the routine
// that writes a report of a given kind. ConvertReport of the report store
// runs them over a file; tests and fuzzers run them over bytes in memory.
#pragma once

#include <cstdint>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "model_library/contract/ReportValueSink.h"

class CReportEcr;

// Report bytes read front to back, from a buffered file or from memory.
class CReportInput {
 public:
  CReportInput() = default;
  CReportInput(const uint8_t* data, size_t size);
  ~CReportInput();
  CReportInput(const CReportInput&) = delete;
  CReportInput& operator=(const CReportInput&) = delete;

  bool Open(const std::wstring& path);  // the last component is matched ignoring case

  // Copies up to count bytes; returns how many arrived.
  size_t Read(uint8_t* target, size_t count);
  bool ReadWhole(uint8_t* target, size_t count) { return Read(target, count) == count; }
  bool ReadByte(uint8_t& byte) { return Read(&byte, 1) == 1; }
  // A fixed-size part: read without checking how much arrived; the bytes
  // past the end of the file are zero.
  void ReadFixed(uint8_t* target, size_t count);
  void Skip(size_t count);
  // The next count bytes without consuming them; fewer at the end of the file.
  size_t Peek(uint8_t* target, size_t count);
  bool Failed() const { return m_bFailed; }
  // Whether a part the layout needs ended before its size or count: the
  // file is shorter than it says.
  bool Truncated() const { return m_bTruncated; }
  void MarkTruncated() { m_bTruncated = true; }
  // How many bytes the whole report holds, as far as known at the start.
  size_t TotalSize() const { return m_nTotalSize; }

 private:
  bool Refill();

  std::FILE* m_pFile = nullptr;
  std::vector<uint8_t> m_buffer;
  const uint8_t* m_pNext = nullptr;
  const uint8_t* m_pEnd = nullptr;
  bool m_bFailed = false;
  bool m_bTruncated = false;
  size_t m_nTotalSize = 0;
};

// Where the conversion routine puts the values it reads, line by line.
class CReportOutput {
 public:
  virtual ~CReportOutput() = default;
  // Told the report's size before the first value, to make room at once.
  virtual void ReserveFor(size_t reportSize) { (void)reportSize; }
  virtual void Value(const wchar_t* text, size_t length) = 0;
  virtual void Value(const char* ascii, size_t length) = 0;
  virtual void EndLine() = 0;

  void Value(const std::wstring& text) { Value(text.data(), text.size()); }
  void Value(const char* ascii);
  void EmptyValues(int count);
};

// CSV text as the report viewer and spreadsheets read it: UTF-16LE after the
// byte-order mark FF FE, every value in double quotes, commas between values,
// CR LF after each line.
class CCsvOutput : public CReportOutput {
 public:
  // Takes the text in pieces as it grows; false stops the output.
  using Sink = std::function<bool(const std::string& bytes)>;

  CCsvOutput();
  // The text goes to the sink in pieces instead of growing in memory.
  explicit CCsvOutput(Sink sink);

  using CReportOutput::Value;
  void ReserveFor(size_t reportSize) override;
  void Value(const wchar_t* text, size_t length) override;
  void Value(const char* ascii, size_t length) override;
  void EndLine() override;
  // The text not yet handed to a sink: all of it without one.
  const std::string& Bytes() const { return m_bytes; }
  // Hands the rest to the sink; false when the sink refused any piece.
  bool Finish();

 private:
  template <typename Char>
  void AppendValue(const Char* text, size_t length);
  void AppendUnit(uint32_t unit);

  void PassOnWhenFull();

  std::string m_bytes;
  bool m_bLineStart = true;
  Sink m_sink;
  bool m_bSinkFailed = false;
};

// Hands the values of the conversion to a program's sink, widened to wide text.
class CSinkOutput : public CReportOutput {
 public:
  explicit CSinkOutput(CReportValueSink& sink) : m_sink(sink) {}

  using CReportOutput::Value;
  void Value(const wchar_t* text, size_t length) override { m_sink.Value(text, length); }
  void Value(const char* ascii, size_t length) override;
  void EndLine() override { m_sink.EndLine(); }

 private:
  CReportValueSink& m_sink;
  std::wstring m_wide;
};

// Writes the report of the given kind from the input into the output; the
// store gives the descriptors and the decimal-point flag, and keeps the
// journal separator flag. 1 when the report was converted, 0 when its
// routine stopped short (what it wrote so far stays in the output). A report
// that converts although it is shorter than its counts promise leaves
// input.Truncated() set.
int ConvertReportData(CReportEcr& store, int kind, CReportInput& input, CReportOutput& output);

// Puts a decimal point before the last two digits of a formatted amount.
std::wstring InsertDecimalPoint(const std::wstring& amount);
