// Receives the values of a report the way the model library reads them: the
// same values, in the same order and lines, as the report's CSV file holds,
// so that a program can store them without reading report bytes itself.
#pragma once

#include <cstddef>

class CReportValueSink {
 public:
  virtual ~CReportValueSink() = default;
  // The next value of the current line, as the CSV file shows it.
  virtual void Value(const wchar_t* text, size_t length) = 0;
  virtual void EndLine() = 0;
};
