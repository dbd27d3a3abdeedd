/*
 * Turns a keyboard layout into the geometry of a printable legend sheet, in millimetres from the
 * sheet's top left corner. The constructor copies the key names and fixes the pitch and title.
 * Cells, text areas, cut marks, size and fit checks are all computed again from Grid() on each
 * call, so they always agree. The title starts 1 mm down, the grid starts one margin below the
 * title, and a margin is kept left, right and below the grid.
 */
#include "keyboard_layout/LegendSheet.h"

#include <charconv>

namespace {

// The pitch with a decimal point whatever the locale, and no trailing zeros.
std::wstring Millimetres(double value) {
  char text[32];
  // Without a format, to_chars writes the shortest text that reads back as the same double, so
  // 19.0 gives "19" and 19.25 gives "19.25".
  const auto written = std::to_chars(text, text + sizeof text, value);
  return std::wstring(text, written.ptr);
}

}  // namespace

CLegendSheet::CLegendSheet(const CKeyboardLayout& layout, double pitchMm, const std::wstring& heading)
    : m_nRows(layout.Rows()),
      m_nColumns(layout.Columns()),
      m_dPitch(pitchMm),
      m_strTitle(L"Key legends - " + heading + L" - key pitch " + Millimetres(pitchMm) + L" mm") {
  // Names are stored row by row so that Name() can index row * columns + column; with 10 columns,
  // key (2, 3) is element 23.
  for (int row = 0; row < m_nRows; ++row)
    for (int column = 0; column < m_nColumns; ++column) m_names.push_back(layout.KeyName(row, column));
}

SheetRect CLegendSheet::TitleArea() const { return {MARGIN_MM, TITLE_TOP_MM, m_nColumns * m_dPitch, TITLE_HEIGHT_MM}; }

SheetRect CLegendSheet::Grid() const {
  // The grid top is 1 + 6 + 5 = 12 mm. At a 19 mm pitch, 10 columns and 3 rows, the grid is 190 x
  // 57 mm.
  return {MARGIN_MM, TITLE_TOP_MM + TITLE_HEIGHT_MM + MARGIN_MM, m_nColumns * m_dPitch, m_nRows * m_dPitch};
}

double CLegendSheet::Width() const { return Grid().dWidth + 2 * MARGIN_MM; }

// Continuing the example: the height is 12 + 57 + 5 = 74 mm and the width is 190 + 10 = 200 mm.
double CLegendSheet::Height() const {
  const SheetRect grid = Grid();
  return grid.dY + grid.dHeight + MARGIN_MM;
}

SheetRect CLegendSheet::Cell(int row, int column) const {
  const SheetRect grid = Grid();
  return {grid.dX + column * m_dPitch, grid.dY + row * m_dPitch, m_dPitch, m_dPitch};
}

SheetRect CLegendSheet::TextArea(int row, int column) const {
  const SheetRect cell = Cell(row, column);
  // At 19 mm the text area is a 17 mm square centred in its cell.
  return {cell.dX + CELL_PADDING_MM, cell.dY + CELL_PADDING_MM, cell.dWidth - 2 * CELL_PADDING_MM,
          cell.dHeight - 2 * CELL_PADDING_MM};
}

std::vector<SheetLine> CLegendSheet::CutMarks() const {
  const SheetRect grid = Grid();
  const double left = grid.dX, top = grid.dY, right = grid.dX + grid.dWidth, bottom = grid.dY + grid.dHeight;
  const double near = MARK_GAP_MM, far = MARK_GAP_MM + MARK_LENGTH_MM;
  std::vector<SheetLine> marks;
  // There are columns + 1 vertical edges, each with one mark above and one below. Each mark runs
  // from 4.5 to 1 mm outside the grid, inside the 5 mm margin. Above the grid a mark spans y 7.5
  // to 11, which clears the title area (1 to 7).
  for (int column = 0; column <= m_nColumns; ++column) {
    const double x = left + column * m_dPitch;
    marks.push_back({x, top - far, x, top - near});
    marks.push_back({x, bottom + near, x, bottom + far});
  }
  for (int row = 0; row <= m_nRows; ++row) {
    const double y = top + row * m_dPitch;
    marks.push_back({left - far, y, left - near, y});
    marks.push_back({right + near, y, right + far, y});
  }
  return marks;
}

bool CLegendSheet::FitsIn(double widthMm, double heightMm) const { return Width() <= widthMm && Height() <= heightMm; }

// Only the grid is compared, without title, margins or marks, unlike FitsIn.
bool CLegendSheet::GridFitsIn(double widthMm, double heightMm) const {
  const SheetRect grid = Grid();
  return grid.dWidth <= widthMm && grid.dHeight <= heightMm;
}
