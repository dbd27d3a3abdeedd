/*
 * Lays out a "From" tick with the first date edit above a "To" label with the second, and emits
 * Changed when the tick flips or, while it is ticked, either date changes. Editing a date while
 * unticked ticks the box, whose toggled signal then sends that one Changed. Shows compares year *
 * 10000 + month * 100 + day numbers, which order like the dates.
 */
#include "main_tool/editing/DateFilter.h"

#include <QCheckBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QLabel>

namespace {

// Year, month and day in one number that orders like the dates.
int DayNumber(const QDate& date) { return date.year() * 10000 + date.month() * 100 + date.day(); }

}  // namespace

CDateFilter::CDateFilter(QWidget* parent)
    : QWidget(parent),
      m_pFrom(new QCheckBox(QStringLiteral("From"), this)),
      m_pToLabel(new QLabel(QStringLiteral("To"), this)),
      m_pFromDate(MakeDateEdit()),
      m_pToDate(MakeDateEdit()) {
  auto* grid = new QGridLayout(this);
  grid->setContentsMargins(0, 0, 0, 0);
  grid->setVerticalSpacing(2);
  grid->addWidget(m_pFrom, 0, 0);
  grid->addWidget(m_pFromDate, 0, 1);
  grid->addWidget(m_pToLabel, 1, 0);
  grid->addWidget(m_pToDate, 1, 1);
  grid->setColumnStretch(1, 1);
  m_pToLabel->setBuddy(m_pToDate);
  connect(m_pFrom, &QCheckBox::toggled, this, &CDateFilter::Changed);
}

QDateEdit* CDateFilter::MakeDateEdit() {
  // Both edits start at the current date, so a fresh tick shows only that day's tables.
  auto* edit = new QDateEdit(QDate::currentDate(), this);
  edit->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
  edit->setCalendarPopup(true);
  connect(edit, &QDateEdit::dateChanged, this, &CDateFilter::OnDateEdited);
  return edit;
}

void CDateFilter::OnDateEdited() {
  if (!m_pFrom->isChecked()) m_pFrom->setChecked(true);  // toggled announces the change
  else emit Changed();
}

bool CDateFilter::IsActive() const { return m_pFrom->isChecked(); }

bool CDateFilter::Shows(int day) const {
  // While ticked, a first date later than the second shows nothing.
  return !IsActive() || (DayNumber(m_pFromDate->date()) <= day && day <= DayNumber(m_pToDate->date()));
}
