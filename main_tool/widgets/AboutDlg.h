// The about box: product name, version and the program icon.
#pragma once

#include <QDialog>

#include "main_tool/widgets/ControlId.h"

class CAboutDlg : public QDialog {
  Q_OBJECT
 public:
  static constexpr int kTemplateId = 100;
  static constexpr CControlDef kOk{1, QRect()};  // the button box's OK
  explicit CAboutDlg(QWidget* parent);
};
