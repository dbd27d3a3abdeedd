// A sheet of key legends to cut out and put under the clear key caps: one
// square per key position at the register's key pitch with the name of the
// key's function, a title line above, and cut marks around the grid along
// every row and column edge. Lengths are millimetres from the sheet's top
// left corner; drawing it is the printer's business.
#pragma once

#include <string>
#include <vector>

#include "keyboard_layout/KeyboardLayout.h"

struct SheetRect {
  double dX, dY, dWidth, dHeight;
};
struct SheetLine {
  double dX1, dY1, dX2, dY2;
};

class CLegendSheet {
 public:
  static constexpr double MARGIN_MM = 5.0;       // holds the cut marks beside the grid
  static constexpr double TITLE_TOP_MM = 1.0;
  static constexpr double TITLE_HEIGHT_MM = 6.0;
  static constexpr double MARK_GAP_MM = 1.0;     // a mark stops short of the grid
  static constexpr double MARK_LENGTH_MM = 3.5;
  static constexpr double CELL_PADDING_MM = 1.0; // legend text keeps off the cut line

  // `heading` names the register (model and data folder) in the title line.
  CLegendSheet(const CKeyboardLayout& layout, double pitchMm, const std::wstring& heading);

  int Rows() const { return m_nRows; }
  int Columns() const { return m_nColumns; }
  double Pitch() const { return m_dPitch; }
  const std::wstring& Title() const { return m_strTitle; }
  const std::wstring& Name(int row, int column) const { return m_names[row * m_nColumns + column]; }

  double Width() const;
  double Height() const;
  SheetRect TitleArea() const;
  SheetRect Grid() const;
  SheetRect Cell(int row, int column) const;
  // Where the legend text of a cell goes.
  SheetRect TextArea(int row, int column) const;
  // Short lines outside the grid that continue every row and column edge.
  std::vector<SheetLine> CutMarks() const;
  bool FitsIn(double widthMm, double heightMm) const;
  // The legends alone, without title and cut marks: what a printer must
  // reach on the paper.
  bool GridFitsIn(double widthMm, double heightMm) const;

 private:
  int m_nRows;
  int m_nColumns;
  double m_dPitch;
  std::wstring m_strTitle;
  std::vector<std::wstring> m_names;  // row by row
};
