// What Update says besides success or failure: the PLU rows it left out for
// want of a code, and the codes that made it fail with their rows, both by
// the row numbers the grid shows afterwards.
#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QPushButton>
#include <QTest>
#include <filesystem>

#include "main_tool/editing/EcrGrid.h"
#include "main_tool/editing/FlexListDlg.h"
#include "testing/qt/EditingSupport.h"

namespace {

constexpr int32_t kPluWindow = 18;
constexpr uint32_t ID_PLU_CODE = 401, ID_PLU_NAME = 402, ID_PLU_PRICE1 = 410;
// "PLU.ECR": a count word and 99 group names, then records of 66 bytes.
constexpr size_t kPluRecords = 1784, kPluRecordSize = 66;
const QString kUpdateFail = QStringLiteral("Update Fail\nThe unique key (PLU code etc.) overlaps");

class UpdateMessages : public testing::Test {
 protected:
  void SetUp() override { EnsureQApplication(); }
  void Open(const std::string& captions = std::string()) {
    session = std::make_unique<DemoSession>(std::string(), captions);
    editor = session->OpenRecords(kPluWindow);
    ASSERT_NE(editor, nullptr);
  }
  void TypeInto(int record, uint32_t id, const QString& text) {
    ClickCell(editor->Grid(), CellOf(editor, record, id));
    TypeKeys(text);
    // Codes show with leading zeros.
    ASSERT_TRUE(CellOf(editor, record, id).data().toString().trimmed().endsWith(text)) << text.toStdString();
  }
  void Update() {
    boxes.texts.clear();
    QPushButton* update = editor->Button(CFlexListDlg::kUpdate);
    QTest::mouseClick(update, Qt::LeftButton, {}, update->rect().center());
    ProcessAll();
  }
  QString Code(int record) { return CellOf(editor, record, ID_PLU_CODE).data().toString(); }
  int PluCount() {
    int count = 0;
    while (!Code(count).remove(QLatin1Char('0')).isEmpty()) ++count;
    return count;
  }
  // The rows (as the grid numbers them) whose code is `code`.
  QStringList RowsShowing(const QString& code) {
    QStringList rows;
    for (int record = 0; record < editor->Grid()->model()->rowCount(); ++record)
      if (Code(record) == code) rows << QString::number(record + 1);
    return rows;
  }
  uint16_t SavedCount() {
    const std::string file = session->DataFile("PLU.ECR");
    return file.size() < 2 ? 0 : static_cast<uint16_t>(static_cast<uint8_t>(file[0]) | static_cast<uint8_t>(file[1]) << 8);
  }

  std::unique_ptr<DemoSession> session;
  MessageBoxRecorder boxes{MsgAnswer::Ok};
  CFlexListDlg* editor = nullptr;
};

TEST_F(UpdateMessages, RowsWithANameOrPriceButCodeZeroAreLeftOutAndNamed) {
  Open();
  const int plus = PluCount();
  ASSERT_GT(plus, 20);
  // A PLU whose code is deleted keeps its name; two empty rows get a name
  // and a price but no code.
  ClickCell(editor->Grid(), CellOf(editor, 10, ID_PLU_CODE));
  PressKey(Qt::Key_Delete);
  ProcessAll();
  ASSERT_TRUE(Code(10).remove(QLatin1Char('0')).isEmpty());
  TypeInto(499, ID_PLU_NAME, QStringLiteral("LOSTONE"));
  TypeInto(520, ID_PLU_PRICE1, QStringLiteral("250"));
  Update();
  // The save sorts: the PLU without a code goes after the others.
  EXPECT_EQ(boxes.texts, QStringList{QStringLiteral("Update Success\n3 rows with PLU code 0 were not saved: %1, 500, 521")
                                         .arg(plus)});
  const std::string file = session->DataFile("PLU.ECR");
  EXPECT_EQ(SavedCount(), plus - 1);
  EXPECT_EQ(file.size(), kPluRecords + static_cast<size_t>(plus - 1) * kPluRecordSize);
  EXPECT_EQ(file.find("LOSTONE"), std::string::npos);
  EXPECT_EQ(CellOf(editor, 499, ID_PLU_NAME).data().toString().trimmed(), QStringLiteral("LOSTONE"))
      << "the row is still there to be given a code";
}

TEST_F(UpdateMessages, OneRowIsNamedAloneAndMoreThanTenEndWithAnEllipsis) {
  Open();
  TypeInto(700, ID_PLU_NAME, QStringLiteral("ALONE"));
  Update();
  EXPECT_EQ(boxes.texts, QStringList{QStringLiteral("Update Success\n1 row with PLU code 0 was not saved: 701")});

  // Eleven names more, pasted into the rows below.
  QStringList names;
  for (int i = 0; i < 11; ++i) names << QStringLiteral("PASTED%1").arg(i);
  QApplication::clipboard()->setText(names.join(QLatin1Char('\n')) + QLatin1Char('\n'));
  ClickCell(editor->Grid(), CellOf(editor, 701, ID_PLU_NAME));
  PressKey(Qt::Key_V, Qt::ControlModifier);
  ProcessAll();
  ASSERT_EQ(CellOf(editor, 711, ID_PLU_NAME).data().toString().trimmed(), QStringLiteral("PASTED10"));
  Update();
  EXPECT_EQ(boxes.texts,
            QStringList{QStringLiteral("Update Success\n12 rows with PLU code 0 were not saved: "
                                       "701, 702, 703, 704, 705, 706, 707, 708, 709, 710, \u2026")});
}

TEST_F(UpdateMessages, TheMessageComesFromTheCaptionFile) {
  Open("[18]\n21=" + CaptionLine("%2: %1 PLUs ohne Nummer") + "\n");
  TypeInto(600, ID_PLU_NAME, QStringLiteral("ONE"));
  TypeInto(601, ID_PLU_NAME, QStringLiteral("TWO"));
  Update();
  EXPECT_EQ(boxes.texts, QStringList{QStringLiteral("Update Success\n601, 602: 2 PLUs ohne Nummer")});
}

TEST_F(UpdateMessages, DuplicateCodesAreNamedWithTheirRowsAndNothingIsSaved) {
  Open();
  const std::string before = session->DataFile("PLU.ECR");
  const QString first = Code(3), second = Code(50);
  TypeInto(17, ID_PLU_CODE, first.right(4));
  TypeInto(30, ID_PLU_CODE, second.right(4));
  ASSERT_EQ(Code(17), first);
  ASSERT_EQ(Code(30), second);
  Update();
  EXPECT_EQ(session->DataFile("PLU.ECR"), before);
  // The failed save sorted the rows: each pair of equal codes is adjacent.
  const QStringList firstRows = RowsShowing(first), secondRows = RowsShowing(second);
  ASSERT_EQ(firstRows.size(), 2);
  ASSERT_EQ(secondRows.size(), 2);
  EXPECT_EQ(firstRows[1].toInt(), firstRows[0].toInt() + 1);
  EXPECT_EQ(boxes.texts, QStringList{kUpdateFail + QStringLiteral("\nCode %1: rows %2\nCode %3: rows %4")
                                                       .arg(first, firstRows.join(QStringLiteral(", ")), second,
                                                            secondRows.join(QStringLiteral(", ")))});
}

// A save refused for another reason than a code taken twice says why, and
// names no codes.
TEST_F(UpdateMessages, ASaveThatCannotWriteSaysWhy) {
  Open();
  TypeInto(2, ID_PLU_PRICE1, QStringLiteral("250"));
  std::filesystem::remove_all(session->Work().Path("Data"));
  Update();
  ASSERT_EQ(boxes.texts.size(), 1);
  EXPECT_TRUE(boxes.texts[0].startsWith(kUpdateFail + QLatin1Char('\n'))) << boxes.texts[0].toStdString();
  EXPECT_TRUE(boxes.texts[0].endsWith(QStringLiteral("PLU.ECR: no such folder"))) << boxes.texts[0].toStdString();
  EXPECT_FALSE(boxes.texts[0].contains(QStringLiteral("Code "))) << boxes.texts[0].toStdString();
}

}  // namespace
