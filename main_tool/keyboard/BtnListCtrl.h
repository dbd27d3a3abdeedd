// The keyboard window's function list: one column of entries drawn as push
// buttons. Pressing the left button on an entry holds it down; releasing the
// button announces the entry (or -1 when the press was below the last one)
// and lets it go again, so the list keeps no selection.
#pragma once

#include <QStringList>
#include <QTableView>

class QStandardItemModel;

class CBtnListCtrl : public QTableView {
  Q_OBJECT
 public:
  explicit CBtnListCtrl(QWidget* parent = nullptr);

  // One entry per text, in order.
  void SetEntries(const QStringList& texts);
  int EntryCount() const;
  QString EntryText(int row) const;
  // The entry under a point of the viewport, -1 when there is none.
  int EntryAt(const QPoint& point) const;

 signals:
  void EntryPicked(int row);

 protected:
  void mousePressEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseDoubleClickEvent(QMouseEvent* event) override;
  void keyboardSearch(const QString&) override {}

 private:
  QStandardItemModel* m_pEntries;
};
