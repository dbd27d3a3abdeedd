// Window 3, the report conversion dialog: lists the report files received
// into the data folder with their names and output times, converts the
// checked ones to CSV beside them, logs each result, and then asks for the
// CSV report store (window 24) to be reloaded so the report viewer sees the
// new files.
#pragma once

#include <QString>
#include <string>

#include "main_tool/editing/EcrDialog.h"
#include "main_tool/front_ends/FrontEndContext.h"

class CEcrData;
class CEcrReport;
class QPlainTextEdit;
class QPushButton;
class QTreeWidget;

class CConvraDlg : public CEcrDialog {
  Q_OBJECT
 public:
  static constexpr int kTemplateId = 108;
  static constexpr int32_t kWindowNumber = 3;

  // `reportStore` is the model library's object of window 3; any other kind
  // or none leaves the list empty. The reports are looked for in the
  // context's data folder.
  CConvraDlg(CEcrData* reportStore, const FrontEndContext& context, QWidget* parent = nullptr);

  QTreeWidget* ReportList() const { return m_pList; }
  QPlainTextEdit* Log() const { return m_pLog; }
  QPushButton* Button(int id) const;

 private:
  using Handler = void (CConvraDlg::*)();
  enum class ControlKind { ReportList, Button, Log, Hint };
  struct Control {
    int id;
    ControlKind kind;
    const char* text;
    int32_t caption;  // 0: not bound
    QRect place;      // in dialog units
    Handler handler;  // buttons only
  };
  static const Control kControls[];

  void BuildControls();
  void FillList();
  void OnConvertStart();
  void OnCheckAll();
  void OnUnCheckAll();
  void SetAllChecked(bool checked);
  void SetButtonsEnabled(bool enabled);
  void ConvertRow(int row);
  void AppendLog(const QString& line);
  QString Caption(int32_t number, const wchar_t* fallback) const;

  CEcrReport* m_pStore = nullptr;
  FrontEndContext m_context;
  QTreeWidget* m_pList = nullptr;
  QPlainTextEdit* m_pLog = nullptr;
};
