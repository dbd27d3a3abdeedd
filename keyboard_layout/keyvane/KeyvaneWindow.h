// Keyvane's window: the register keyboard as programmed, one cell per key
// with its function's name, keys with a fixed function in grey, the key
// pitch, and the ways to put the legends on paper.
#pragma once

#include <QWidget>
#include <functional>

#include "keyboard_layout/LegendSheet.h"
#include "keyboard_layout/TilloraSettings.h"

class QDoubleSpinBox;
class QLabel;
class QTableWidget;

class CKeyvaneWindow : public QWidget {
  Q_OBJECT

 public:
  // Asks for the file to save into: dialog caption, file filter, default
  // suffix; an empty answer cancels. Tests answer it themselves.
  using FileChooser = std::function<QString(const QString&, const QString&, const QString&)>;

  CKeyvaneWindow(const CKeyboardLayout& layout, const QString& title, const TilloraSettings& settings,
                 QWidget* parent = nullptr);

  void SetFileChooser(FileChooser chooser) { m_chooseFile = std::move(chooser); }
  // The sheet at the pitch the window shows now.
  CLegendSheet Sheet() const;

 private slots:
  void PrintSheet();
  void SaveAsPdf();
  void SaveAsPng();
  void StorePitch(double pitchMm);

 private:
  void FillGrid();
  QWidget* MakeButtons();
  // Saves through `write` into a file the user chooses; the outcome goes to the status line.
  void SaveSheet(const QString& caption, const QString& filter, const QString& suffix,
                 bool (*write)(const CLegendSheet&, const QString&, QString&));
  void ShowOutcome(bool done, const QString& doneText, const QString& error);

  const CKeyboardLayout& m_layout;
  QString m_strTitle;
  TilloraSettings m_settings;
  FileChooser m_chooseFile;
  QTableWidget* m_pGrid = nullptr;
  QDoubleSpinBox* m_pPitch = nullptr;
  QLabel* m_pStatus = nullptr;
};
