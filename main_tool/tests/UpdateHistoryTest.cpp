// The table editor's Update on the demo data keeps the file it replaces in
// the data folder's history, and a history that cannot be written stops the
// Update with the file as it was.
#include <gtest/gtest.h>

#include <QListWidget>
#include <QPushButton>
#include <QTest>
#include <filesystem>

#include "history/History.h"
#include "main_tool/editing/EcrGrid.h"
#include "main_tool/editing/FlexListDlg.h"
#include "platform/FileSystem.h"
#include "testing/qt/EditingSupport.h"

namespace {

constexpr int32_t kPluWindow = 18;
constexpr uint32_t ID_PLU_PRICE1 = 410;

class UpdateHistory : public testing::Test {
 protected:
  void SetUp() override {
    EnsureQApplication();
    session = std::make_unique<DemoSession>();
    editor = session->OpenRecords(kPluWindow);
    ASSERT_NE(editor, nullptr);
  }

  // A new first price in the PLU table, as the grid shows it.
  void ChangePrice(const std::wstring& price) {
    stTable_t& table = *editor->Grid()->Table();
    SetValueAt(table, 0, FindField(table, ID_PLU_PRICE1), price);
    session->Data(kPluWindow)->m_nChanges++;
  }
  void ClickUpdate() {
    QPushButton* update = editor->Button(CFlexListDlg::kUpdate);
    QTest::mouseClick(update, Qt::LeftButton, {}, update->rect().center());
    ProcessAll();
  }
  std::vector<history::Version> Versions() const {
    return history::ListVersions(platform::FromNativePath(session->Work().Path("Data")), L"PLU.ECR");
  }
  static std::string Bytes(const history::Version& version) {
    std::vector<uint8_t> bytes;
    EXPECT_TRUE(history::ReadVersion(version, bytes));
    return std::string(bytes.begin(), bytes.end());
  }

  std::unique_ptr<DemoSession> session;
  MessageBoxRecorder boxes{MsgAnswer::Ok};
  CFlexListDlg* editor = nullptr;
};

TEST_F(UpdateHistory, EachUpdateKeepsTheFileItReplacedAndIdenticalOnesOnce) {
  const std::string original = session->DataFile("PLU.ECR");
  ChangePrice(L"1234");
  ClickUpdate();
  const std::string updated = session->DataFile("PLU.ECR");
  ASSERT_NE(updated, original);
  std::vector<history::Version> versions = Versions();
  ASSERT_EQ(versions.size(), 1u);
  EXPECT_EQ(Bytes(versions[0]), original);
  EXPECT_EQ(versions[0].strAction, L"update");

  ClickUpdate();  // replaces the updated file with the same bytes
  ClickUpdate();  // the history's newest already holds them
  versions = Versions();
  ASSERT_EQ(versions.size(), 2u);
  EXPECT_EQ(Bytes(versions[1]), updated);
  EXPECT_EQ(boxes.texts, QStringList(3, QStringLiteral("Update Success")));
}

TEST_F(UpdateHistory, AHistoryThatCannotBeWrittenStopsTheUpdateAndKeepsTheFile) {
  const std::string original = session->DataFile("PLU.ECR");
  session->Work().Write("Data/History", "a file where the history folder belongs");
  ChangePrice(L"1234");
  ClickUpdate();
  ASSERT_EQ(boxes.texts.size(), 1);
  EXPECT_TRUE(boxes.texts[0].startsWith(QStringLiteral("cannot keep the previous version of "))) << boxes.texts[0].toStdString();
  EXPECT_TRUE(boxes.texts[0].contains(QStringLiteral("PLU.ECR"))) << boxes.texts[0].toStdString();
  EXPECT_TRUE(boxes.texts[0].endsWith(QStringLiteral("The file was left as it was."))) << boxes.texts[0].toStdString();
  EXPECT_EQ(session->DataFile("PLU.ECR"), original);
  EXPECT_GT(session->Data(kPluWindow)->m_nChanges, 0) << "the edits stay to be written later";
}

}  // namespace
