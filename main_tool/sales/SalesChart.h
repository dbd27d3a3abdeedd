// The chart of a comparison: the period's amounts and the previous period's
// beside them, as two lines over the dates for days and as pairs of bars for
// everything else.
#pragma once

#include <QChartView>
#include <QValueAxis>
#include <QString>
#include <vector>

#include "sales/SalesSummary.h"

class CSalesChart : public QChartView {
  Q_OBJECT
 public:
  explicit CSalesChart(QWidget* parent);

  // Replaces what the chart shows; the titles name the two series.
  void ShowComparison(const SalesComparison& comparison, bool byDay, const QString& currentTitle,
                      const QString& previousTitle);

  // The two series' values as drawn, the period's first.
  const std::vector<double>& CurrentValues() const { return m_currentValues; }
  const std::vector<double>& PreviousValues() const { return m_previousValues; }

 private:
  void ShowDays(const SalesComparison& comparison, const QString& currentTitle, const QString& previousTitle);
  void ShowBars(const SalesComparison& comparison, const QString& currentTitle, const QString& previousTitle);
  void FitAmounts(QValueAxis* amounts) const;

  std::vector<double> m_currentValues;
  std::vector<double> m_previousValues;
};
