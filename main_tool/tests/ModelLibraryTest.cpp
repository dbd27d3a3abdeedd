// Binding of a model library: defaults before and without a library, a
// library that lacks exports, loading the same path again, base names.
#include <gtest/gtest.h>

#include "common/ModelLibrary.h"
#include "main_tool/tests/PartialModelLibrary.h"
#include "testing/qt/QtTestSupport.h"
#include "platform/DynamicLibrary.h"

namespace {

// What each entry point returns when its export is not bound: SetGClassAddr hands back the pointer
// it was given, dialog creation and the data lookups give null, the index lookup gives -1, and
// DeleteExDialog with null simply returns.
void ExpectDefaults(CModelLibrary& library) {
  int config = 0;
  EXPECT_EQ(library.SetGClassAddr(&config, nullptr), &config);
  EXPECT_EQ(library.CreateExDialog(16 | EX_DIALOG_FLAG), nullptr);
  library.DeleteExDialog(nullptr);
  EXPECT_EQ(library.GetEcrDataFromWndNo(17), nullptr);
  EXPECT_EQ(library.GetEcrDataFromIndex(0), nullptr);
  EXPECT_EQ(library.GetEcrIndexFromData(nullptr), -1);
}

// A library never loaded still answers every call with its default, a data count of 0 and 0 from
// SetEcrFolder.
TEST(ModelLibrary, EveryEntryPointIsCallableWithoutALibrary) {
  CModelLibrary library;
  EXPECT_FALSE(library.IsLoaded());
  ExpectDefaults(library);
  EXPECT_EQ(library.GetEcrDataCount(), 0);
  EXPECT_EQ(library.SetEcrFolder(L"./Data"), 0);
}

TEST(ModelLibrary, MissingExportsGetTheirDefaults) {
  EnsureQApplication();
  CModelLibrary library;
  // kNoExportRequired lets a library load with exports missing; the ones it has, the data count
  // and SetEcrFolder, answer from the library.
  ASSERT_TRUE(library.Load(PartialLibraryPath(), kNoExportRequired));
  EXPECT_EQ(library.LoadedPath(), PartialLibraryPath());
  ExpectDefaults(library);  // SetGClassAddr, GetEcrDataFrom*, GetEcrIndexFromData are missing
  EXPECT_EQ(library.GetEcrDataCount(), kTestLibraryDataCount);
  EXPECT_EQ(library.SetEcrFolder(L"somewhere"), 1);
}

TEST(ModelLibrary, ALibraryWithoutARequiredExportIsNotLoaded) {
  EnsureQApplication();
  CModelLibrary library;
  std::string error;
  // Lacking a required export fails the load, and the error text says why.
  EXPECT_FALSE(library.Load(PartialLibraryPath(), kAllExportsRequired, &error));
  EXPECT_NE(error.find("is not a model library"), std::string::npos) << error;
  EXPECT_FALSE(library.IsLoaded());
  ExpectDefaults(library);
  EXPECT_EQ(library.GetEcrDataCount(), 0);
  // The mask decides the outcome: one naming missing exports fails, one naming only the two
  // exports present succeeds.
  EXPECT_FALSE(library.Load(PartialLibraryPath(), kReportExportsRequired));  // it lacks both
  EXPECT_TRUE(library.Load(PartialLibraryPath(), EXPORT_SET_ECR_FOLDER | EXPORT_GET_ECR_DATA_COUNT));
  EXPECT_EQ(library.GetEcrDataCount(), kTestLibraryDataCount);
}

TEST(ModelLibrary, TheLoadedPathIsNotLoadedAgainButOtherCaseIs) {
  EnsureQApplication();
  WorkingFolder work;
  CModelLibrary library;
  ASSERT_TRUE(library.Load(L"./Arvodll.so", kNoExportRequired));
  // Loading the path already loaded returns false but keeps that library loaded.
  EXPECT_FALSE(library.Load(L"./Arvodll.so", kNoExportRequired));
  EXPECT_TRUE(library.IsLoaded());
  EXPECT_EQ(library.GetEcrDataCount(), 10);
  std::filesystem::copy_file(work.Path("Arvodll.so"), work.Path("ARVODLL.so"));
  // The same name in other case counts as another path and is loaded, replacing the first.
  EXPECT_TRUE(library.Load(L"./ARVODLL.so", kNoExportRequired));
  EXPECT_EQ(library.LoadedPath(), L"./ARVODLL.so");
}

TEST(ModelLibrary, AFailedLoadLeavesNoLibrary) {
  WorkingFolder work;
  CModelLibrary library;
  ASSERT_TRUE(library.Load(L"./Arvodll.so", kNoExportRequired));
  // A failed load drops the library loaded before it, so only the defaults answer.
  EXPECT_FALSE(library.Load(L"./Missing.so", kNoExportRequired));
  EXPECT_FALSE(library.IsLoaded());
  EXPECT_EQ(library.GetEcrDataCount(), 0);
  EXPECT_FALSE(library.Load(L"", kNoExportRequired));
}

TEST(ModelLibrary, BaseNames) {
  // The folder goes, whether marked by / or \, everything from the first dot goes, and the rest is
  // upper case: a.dll.so gives A.
  const std::pair<std::wstring, std::wstring> cases[] = {
      {L"./Arvodll.so", L"ARVODLL"},     {L".\\Arvodll.dll", L"ARVODLL"}, {L"/opt/ecr/Model5.SO", L"MODEL5"},
      {L"plain", L"PLAIN"},              {L"a.dll.so", L"A"},             {L"", L""},
  };
  // Each wide character is narrowed only for the failure message.
  for (const auto& [path, base] : cases) EXPECT_EQ(CModelLibrary::ModelBaseName(path), base) << std::string(path.begin(), path.end());
}

}  // namespace
