// The report viewer's choice of days, above its table list: ticked, only
// the tables of the days from the first date to the second, both included;
// unticked, every table. Changing a date ticks it.
#pragma once

#include <QWidget>

class QCheckBox;
class QDate;
class QDateEdit;
class QLabel;

class CDateFilter : public QWidget {
  Q_OBJECT
 public:
  explicit CDateFilter(QWidget* parent = nullptr);

  // The tick, with the text before the first date.
  QCheckBox* FromBox() const { return m_pFrom; }
  QLabel* ToLabel() const { return m_pToLabel; }
  QDateEdit* FromDate() const { return m_pFromDate; }
  QDateEdit* ToDate() const { return m_pToDate; }

  bool IsActive() const;
  // Whether a table of the day (year * 10000 + month * 100 + day) is shown.
  bool Shows(int day) const;

 signals:
  void Changed();

 private:
  QDateEdit* MakeDateEdit();
  void OnDateEdited();

  QCheckBox* m_pFrom;
  QLabel* m_pToLabel;
  QDateEdit* m_pFromDate;
  QDateEdit* m_pToDate;
};
