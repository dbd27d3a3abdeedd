// The working folder at start: a folder that cannot be made is explained and
// another one chosen, or the start is given up.
#include <gtest/gtest.h>

#include <QDir>
#include <filesystem>

#include "main_tool/shell/StartFolder.h"
#include "main_tool/widgets/MessageBox.h"
#include "testing/qt/QtTestSupport.h"

namespace {

class StartFolder : public testing::Test {
 protected:
  void SetUp() override {
    EnsureQApplication();
    // A plain file named blocker makes any folder below it impossible to create.
    work.Write("blocker", "a file where a folder should be");
  }
  void TearDown() override { SetFolderChooserHook(nullptr); }

  // Asks to work in a folder below a plain file, which nobody can make.
  WorkingFolderRequest Unmakeable() const {
    WorkingFolderRequest request;
    // Current and home folder are both the process's current folder. Only the chosen folder lies
    // below the blocking file.
    request.strCurrentFolder = QDir::currentPath().toStdWString();
    request.strHomeFolder = request.strCurrentFolder;
    request.strChosenFolder = QString::fromStdString(work.Path("blocker/shop")).toStdWString();
    return request;
  }

  // The folder chooser answers `answer` and counts its calls.
  void ChooserAnswers(const QString& answer) {
    // Captures `this` so every call counts into chooserCalls, which each test checks.
    SetFolderChooserHook([this, answer](const QString&, const QString&) {
      ++chooserCalls;
      return answer;
    });
  }

  WorkingFolder work;
  int chooserCalls = 0;
};

TEST_F(StartFolder, AFolderThatCannotBeMadeIsExplainedAndAnotherOneIsUsed) {
  MessageBoxRecorder answers(MsgAnswer::Ok);
  const QString other = QString::fromStdString(work.Path("other"));
  ChooserAnswers(other);
  // Starting succeeds after one explanation and one chooser call. The process then works in
  // "other", where a Tillora.ini has been created.
  ASSERT_TRUE(EnterWorkingFolder(Unmakeable()));
  ASSERT_EQ(answers.texts.size(), 1);
  EXPECT_TRUE(answers.texts[0].startsWith(QStringLiteral("The working folder cannot be made: ")));
  EXPECT_NE(answers.texts[0].indexOf(QString::fromStdString(work.Path("blocker/shop"))), -1) << answers.texts[0].toStdString();
  EXPECT_TRUE(answers.texts[0].endsWith(QStringLiteral(".\nChoose another folder.")));
  EXPECT_EQ(chooserCalls, 1);
  EXPECT_EQ(QDir::currentPath(), QDir(other).canonicalPath());
  EXPECT_TRUE(std::filesystem::exists(work.Path("other/Tillora.ini")));
}

TEST_F(StartFolder, GivingUpEndsTheStart) {
  struct Case {
    MsgAnswer message;
    QString chosen;
    int chooserCalls;
  };
  // There are two ways to give up. Cancel on the explanation ends the start before the chooser is
  // asked. Ok followed by an empty chooser answer ends it after one call. Neither changes the
  // current folder.
  for (const Case& giveUp : {Case{MsgAnswer::Cancel, QStringLiteral("/tmp"), 0}, Case{MsgAnswer::Ok, QString(), 1}}) {
    // The counter is reset because both cases share the fixture's counter.
    chooserCalls = 0;
    MessageBoxRecorder answers(giveUp.message);
    ChooserAnswers(giveUp.chosen);
    const QString before = QDir::currentPath();
    EXPECT_FALSE(EnterWorkingFolder(Unmakeable()));
    EXPECT_EQ(chooserCalls, giveUp.chooserCalls);
    EXPECT_EQ(QDir::currentPath(), before);
  }
}

TEST_F(StartFolder, AFolderWithSettingsIsEnteredWithoutAQuestion) {
  // Cancel would end the start if any box appeared. The settings file already present in shop lets
  // it be entered with no question.
  MessageBoxRecorder answers(MsgAnswer::Cancel);
  work.Write("shop/Tillora.ini", "[DEFAULT]\nDataPath=./Shop\n");
  WorkingFolderRequest request = Unmakeable();
  request.strChosenFolder = QString::fromStdString(work.Path("shop")).toStdWString();
  ASSERT_TRUE(EnterWorkingFolder(request));
  EXPECT_TRUE(answers.texts.isEmpty());
  EXPECT_EQ(QDir::currentPath(), QDir(QString::fromStdString(work.Path("shop"))).canonicalPath());
}

}  // namespace
