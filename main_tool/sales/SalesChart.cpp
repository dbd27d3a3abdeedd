/*
 * Draws a sales comparison in a Qt chart view, the period's amounts beside the previous period's.
 * ShowComparison swaps in a fresh chart and then calls ShowDays, which plots two line series over
 * a date axis, or ShowBars, which pairs bars over a category axis of line labels. Both record each
 * drawn amount in m_currentValues and m_previousValues. FitAmounts then reads those vectors to set
 * the amount axis, so they must be filled before it runs.
 */
#include "main_tool/sales/SalesChart.h"

#include <QBarCategoryAxis>
#include <QBarSeries>
#include <QBarSet>
#include <QChart>
#include <QDate>
#include <QDateTimeAxis>
#include <QLineSeries>
#include <QValueAxis>
#include <algorithm>

namespace {

// Parses an ISO date label and returns midnight of that day, so each day's point of both series
// sits at one x.
QDateTime DayOf(const std::string& date) {
  return QDate::fromString(QString::fromStdString(date), Qt::ISODate).startOfDay();
}

// What a bar is called: the name where the line has one, else its number or caption.
QString BarLabel(const ComparedLine& line) {
  // A line labelled {"12", "Bread"} gives Bread; {"12", ""} or a single label gives 12. A line
  // must carry at least one label.
  const std::string& label = line.labels.size() > 1 && !line.labels[1].empty() ? line.labels[1] : line.labels[0];
  return QString::fromStdString(label);
}

// A side has figures only when it has measures and its last measure is non-empty; a day without
// them gets no point rather than a point at zero.
bool HasFigures(const SummaryRow& measures) { return !measures.empty() && !measures.back().empty(); }

QValueAxis* AmountAxis() {
  auto* axis = new QValueAxis;
  axis->setLabelFormat(QStringLiteral("%.0f"));
  return axis;
}

}  // namespace

CSalesChart::CSalesChart(QWidget* parent) : QChartView(parent) {
  setRenderHint(QPainter::Antialiasing);
  chart()->legend()->setAlignment(Qt::AlignBottom);
}

void CSalesChart::ShowComparison(const SalesComparison& comparison, bool byDay, const QString& currentTitle,
                                 const QString& previousTitle) {
  // Cleared first because ShowDays and ShowBars only append to these vectors, and FitAmounts reads
  // all of them.
  m_currentValues.clear();
  m_previousValues.clear();
  // A new chart each time: removing series and axes one by one costs more.
  auto* fresh = new QChart;
  fresh->legend()->setAlignment(Qt::AlignBottom);
  QChart* old = chart();
  setChart(fresh);
  // The old chart is deleted only after setChart has replaced it, and its series and axes go with
  // it, so nothing of the last comparison stays drawn.
  delete old;
  if (byDay) {
    ShowDays(comparison, currentTitle, previousTitle);
  } else {
    ShowBars(comparison, currentTitle, previousTitle);
  }
}

// The previous period's days are drawn at the days of the period they match.
void CSalesChart::ShowDays(const SalesComparison& comparison, const QString& currentTitle,
                           const QString& previousTitle) {
  auto* current = new QLineSeries;
  auto* previous = new QLineSeries;
  current->setName(currentTitle);
  previous->setName(previousTitle);
  QList<QPointF> currentPoints, previousPoints;
  for (const ComparedLine& line : comparison.lines) {
    const auto x = static_cast<qreal>(DayOf(line.labels[0]).toMSecsSinceEpoch());
    if (HasFigures(line.current)) {
      currentPoints.append(QPointF(x, static_cast<qreal>(line.amount)));
      // Only plotted points are recorded, so in this mode the two vectors can differ in length.
      m_currentValues.push_back(static_cast<double>(line.amount));
    }
    if (HasFigures(line.previous)) {
      previousPoints.append(QPointF(x, static_cast<qreal>(line.previousAmount)));
      m_previousValues.push_back(static_cast<double>(line.previousAmount));
    }
  }
  current->replace(currentPoints);
  previous->replace(previousPoints);
  chart()->addSeries(current);
  chart()->addSeries(previous);
  auto* days = new QDateTimeAxis;
  days->setFormat(QStringLiteral("MM-dd"));
  // With no lines the date axis keeps its default range.
  if (!comparison.lines.empty()) {
    days->setRange(DayOf(comparison.lines.front().labels[0]), DayOf(comparison.lines.back().labels[0]));
  }
  chart()->addAxis(days, Qt::AlignBottom);
  QValueAxis* amounts = AmountAxis();
  chart()->addAxis(amounts, Qt::AlignLeft);
  // Both series share one date axis and one amount axis, so the two periods are measured against
  // the same heights.
  for (QLineSeries* series : {current, previous}) {
    series->attachAxis(days);
    series->attachAxis(amounts);
  }
  FitAmounts(amounts);
}

void CSalesChart::ShowBars(const SalesComparison& comparison, const QString& currentTitle,
                           const QString& previousTitle) {
  auto* current = new QBarSet(currentTitle);
  auto* previous = new QBarSet(previousTitle);
  QStringList labels;
  for (const ComparedLine& line : comparison.lines) {
    labels << BarLabel(line);
    // Unlike the day view, every line gives a bar in both sets, so both vectors hold one value per
    // line, in the order of the category labels.
    m_currentValues.push_back(static_cast<double>(line.amount));
    m_previousValues.push_back(static_cast<double>(line.previousAmount));
  }
  QList<qreal> currentAmounts(m_currentValues.begin(), m_currentValues.end());
  QList<qreal> previousAmounts(m_previousValues.begin(), m_previousValues.end());
  current->append(currentAmounts);
  previous->append(previousAmounts);
  auto* series = new QBarSeries;
  series->append(current);
  series->append(previous);
  chart()->addSeries(series);
  auto* categories = new QBarCategoryAxis;
  categories->append(labels);
  chart()->addAxis(categories, Qt::AlignBottom);
  QValueAxis* amounts = AmountAxis();
  chart()->addAxis(amounts, Qt::AlignLeft);
  series->attachAxis(categories);
  series->attachAxis(amounts);
  FitAmounts(amounts);
}

// From zero, so that the two periods compare by their heights, to a little
// above the highest amount.
void CSalesChart::FitAmounts(QValueAxis* amounts) const {
  double highest = 0;
  for (const auto* values : {&m_currentValues, &m_previousValues})
    for (double value : *values) highest = std::max(highest, value);
  // A highest amount of 2000 gives 0 to 2100 before applyNiceNumbers rounds the ends; with no
  // values or only zeros the range is 0 to 1, so the axis always has a span.
  amounts->setRange(0, highest > 0 ? highest * 1.05 : 1);
  amounts->applyNiceNumbers();
}
