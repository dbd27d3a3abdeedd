// The keyboard window's key grid: one cell per key position of the register
// keyboard, 45 x 40 pixels, light yellow where a function may be put on the
// key and grey where the key's function is fixed. Cells are selected with
// the mouse (a dragged range, or single cells added with Ctrl); typing
// changes nothing. A text that does not fit its cell shows in a tip.
#pragma once

#include <QColor>
#include <QTableView>
#include <vector>

#include "keyboard_layout/KeyboardLayout.h"

class QStandardItemModel;

class CKeyGrid : public QTableView {
  Q_OBJECT
 public:
  static constexpr int kCellWidth = 45;
  static constexpr int kCellHeight = 40;
  static const QColor kAssignableColour;
  static const QColor kFixedColour;

  explicit CKeyGrid(QWidget* parent = nullptr);

  // Empties the grid and gives it this many key positions.
  void SetKeyCount(int rows, int columns);
  void SetKey(KeyPosition key, const QString& text, bool assignable);
  void SetKeyText(KeyPosition key, const QString& text);
  QString KeyText(KeyPosition key) const;
  QColor KeyColour(KeyPosition key) const;
  // The tip of the key: its full text when that does not fit the cell.
  QString KeyTip(KeyPosition key) const;

  // Every selected key, column by column; none when nothing is selected.
  std::vector<KeyPosition> SelectedKeys() const;

 protected:
  void keyboardSearch(const QString&) override {}

 private:
  bool FitsCell(const QString& text) const;

  QStandardItemModel* m_pKeys;
};
