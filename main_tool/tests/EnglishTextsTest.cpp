// With the shipped English caption file, every screen of the main tool shows
// English: no text a user sees outside Latin-1, apart from the register data.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QComboBox>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <fstream>
#include <functional>
#include <sstream>

#include "main_tool/editing/EcrGrid.h"
#include "main_tool/editing/FlexListDlg.h"
#include "main_tool/logo/PictraViewDlg.h"
#include "main_tool/shell/EcrTilloraApp.h"
#include "model_library/contract/EcrGraphic.h"
#include "testing/qt/EditingSupport.h"
#include "testing/qt/QtTestSupport.h"

namespace {

// The caption file as scripts/make-caption.sh makes it, in the UTF-8 lines
// the test folder writes: comments dropped, "|" as the field separator.
std::string ShippedEnglishCaptions() {
  // Lines starting with ";" are dropped, and every "|" is replaced by the three-byte separator the
  // test folder's caption lines use.
  std::ifstream in(ECR_SOURCE_DIR "/scripts/demo/ARVODLL_ENG.Cap.txt");
  std::string captions;
  for (std::string line; std::getline(in, line);) {
    if (line.rfind(";", 0) == 0) continue;
    for (size_t bar; (bar = line.find('|')) != std::string::npos;) line.replace(bar, 1, "\xe2\xbf\xbf");
    captions += line + "\n";
  }
  return captions;
}

// True when no UTF-16 code unit is above 0xFF; an empty text counts as Latin-1.
bool IsLatin1(const QString& text) {
  for (QChar ch : text)
    if (ch.unicode() > 0xFF) return false;
  return true;
}

// The texts of a widget that are the program's own, not the register's data.
QStringList OwnTexts(QWidget* widget) {
  QStringList texts{widget->toolTip()};
  if (widget->isWindow()) texts << widget->windowTitle();
  if (auto* label = qobject_cast<QLabel*>(widget)) texts << label->text();
  if (auto* button = qobject_cast<QAbstractButton*>(widget)) texts << button->text();
  if (auto* group = qobject_cast<QGroupBox*>(widget)) texts << group->title();
  if (auto* combo = qobject_cast<QComboBox*>(widget))
    for (int i = 0; i < combo->count(); ++i) texts << combo->itemText(i);
  if (auto* list = qobject_cast<QListWidget*>(widget))
    for (int i = 0; i < list->count(); ++i) texts << list->item(i)->text();
  if (auto* header = qobject_cast<QHeaderView*>(widget); header && header->model())
    for (int i = 0; i < header->count(); ++i)
      texts << header->model()->headerData(i, header->orientation()).toString();
  return texts;
}

// "object name: text" of each visible text outside Latin-1.
QStringList ForeignTexts(QWidget* window) {
  QStringList found;
  QList<QWidget*> widgets = window->findChildren<QWidget*>();
  widgets.prepend(window);
  for (QWidget* widget : widgets) {
    if (!widget->isVisibleTo(window) && widget != window) continue;
    for (const QString& text : OwnTexts(widget))
      if (!IsLatin1(text)) found << QStringLiteral("%1: %2").arg(widget->metaObject()->className(), text);
  }
  return found;
}

// The model selection, the function menu, the table editors, the logo
// composer, the keyboard window, the report viewer and the sales history.
constexpr int32_t kScreens[] = {1, 16, 17, 18, 19, 20, 21, 22, 23, 24, 26};

// Every screen is shown in turn from the same session; message boxes raised on the way are
// recorded and checked after the loop.
TEST(EnglishTexts, EveryScreenSpeaksEnglish) {
  EnsureQApplication();
  DemoSession session(std::string(), ShippedEnglishCaptions());
  MessageBoxRecorder messages(MsgAnswer::Ok);
  for (int32_t window : kScreens) {
    session.App().ShowWindow(window);
    ProcessAll();
    QWidget* screen = session.App().CurrentWindow();
    ASSERT_NE(screen, nullptr) << window;
    EXPECT_EQ(ForeignTexts(screen), QStringList()) << "window " << window;
  }
  for (const QString& message : messages.texts) EXPECT_TRUE(IsLatin1(message)) << message.toStdString();
}

// The first data object of the library whose kind is graphic, or null when there is none.
CEcrGraphic* FirstLogo(CModelLibrary& library) {
  for (int index = 0; index < library.GetEcrDataCount(); ++index) {
    CEcrData* data = library.GetEcrDataFromIndex(index);
    if (data && data->m_nKind == KIND_GRAPHIC) return static_cast<CEcrGraphic*>(data);
  }
  return nullptr;
}

// A modal dialog that `open` brings up, checked and closed.
void ExpectEnglishDialog(const char* name, const std::function<void()>& open) {
  QStringList foreign;
  const bool shown = WithModalDialog(open, [&foreign](QWidget* dialog) {
    foreign = ForeignTexts(dialog);
    dialog->close();
  });
  EXPECT_TRUE(shown) << name;
  EXPECT_EQ(foreign, QStringList()) << name;
}

TEST(EnglishTexts, EveryDialogSpeaksEnglish) {
  EnsureQApplication();
  DemoSession session(std::string(), ShippedEnglishCaptions());
  MessageBoxRecorder messages(MsgAnswer::Ok);
  CFlexListDlg* departments = session.Open(17);
  ASSERT_NE(departments, nullptr);
  // The record card is opened by posting the event for record index 0 to the department editor.
  ExpectEnglishDialog("record card", [departments] {
    QCoreApplication::postEvent(departments, new COpenRecordCardEvent(0));
    ProcessAll();
  });
  ExpectEnglishDialog("caption editor", [&session, departments] { session.App().Screens().EditCaption(*departments, 16, 1); });

  session.App().ShowWindow(16);
  ProcessAll();
  auto* menu = qobject_cast<CEcrDialog*>(session.App().CurrentWindow());
  ASSERT_NE(menu, nullptr);
  const struct {
    const char* name;
    FunctionDialog dialog;
  } functionDialogs[] = {{"report conversion", FunctionDialog::ReportConvert},
                         {"receive", FunctionDialog::DataReceive},
                         {"send", FunctionDialog::DataSend}};
  for (const auto& function : functionDialogs)
    ExpectEnglishDialog(function.name, [&session, menu, &function] {
      EXPECT_TRUE(session.App().Screens().OpenDialog(function.dialog, *menu)) << function.name;
    });

  session.App().ShowWindow(22);
  ProcessAll();
  auto* composer = qobject_cast<CEcrDialog*>(session.App().CurrentWindow());
  ASSERT_NE(composer, nullptr);
  CEcrGraphic* logo = FirstLogo(session.App().Library());
  ASSERT_NE(logo, nullptr);
  ExpectEnglishDialog("logo viewer", [&] {
    // The viewer is made on the stack and run modally, so WithModalDialog sees it, checks it and
    // closes it before DoModal returns.
    CPictraViewDlg viewer(composer->Context(), *logo, composer->Context().strBmpPath, std::wstring(), composer);
    viewer.DoModal();
  });
  for (const QString& message : messages.texts) EXPECT_TRUE(IsLatin1(message)) << message.toStdString();
}

}  // namespace
