// The model library as its callers meet it: loaded with dlopen and used only
// through its eight exports and the virtual interface of its objects.
#include <gtest/gtest.h>

#include <cstring>
#include <typeinfo>

#include "common/CaptionCell.h"
#include "common/CaptionMgr.h"
#include "common/ModelLibrary.h"
#include "common/ValueFormat.h"
#include "model_library/contract/EcrCsv.h"
#include "model_library/contract/EcrGraphic.h"
#include "model_library/contract/EcrReport.h"
#include "platform/TextCodec.h"
#include "testing/TempFolder.h"
#include "tools/demodata/ReportBytes.h"

namespace {

class ExportsTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    library = new CModelLibrary();
    std::string error;
    ASSERT_TRUE(library->Load(L"" ECR_BIN_DIR "/Arvodll.so", kAllExportsRequired, &error)) << error;
  }
  static void TearDownTestSuite() {
    delete library;
    library = nullptr;
  }
  void SetUp() override {
    ASSERT_TRUE(library->IsLoaded());
    library->SetGClassAddr(nullptr, nullptr);
  }

  static std::wstring Cell(CEcrData* data, int table, int row, int field) {
    stTable_t* descriptor = data->GetTable(table);
    std::wstring text;
    FormatValue(FieldValue(*descriptor, row, field), text, descriptor->aFields[field]);
    return text;
  }

  static CModelLibrary* library;
};
CModelLibrary* ExportsTest::library;

TEST_F(ExportsTest, HandsOutTenObjectsInIndexOrder) {
  ASSERT_EQ(10, library->GetEcrDataCount());
  const struct {
    const wchar_t* name;
    int kind;
    int transferLine;
    int index;  // what GetEcrIndexFromData answers
  } expected[] = {
      {L"DEPT", 0, 5, 0},          {L"PLU", 0, 6, 1},           {L"CLERK", 0, 7, 2},  {L"S MODE", 0, 1, 3},
      {L"PRG MODE", 0, 4, 4},      {L"GraphicHeader", 5, 2, 5}, {L"GraphicFooter", 5, 3, 6},
      {L"REPORT", 3, -1, 7},       {L"CSV", 4, -1, 8},          {L"FixedTbl", 2, -1, -1},
  };
  for (int i = 0; i < 10; ++i) {
    CEcrData* data = library->GetEcrDataFromIndex(i);
    ASSERT_NE(nullptr, data);
    EXPECT_EQ(expected[i].name, data->m_strName);
    EXPECT_EQ(expected[i].kind, data->m_nKind) << i;
    EXPECT_EQ(expected[i].transferLine, data->m_nTransferLine) << i;
    EXPECT_EQ(expected[i].index, library->GetEcrIndexFromData(data)) << i;
    EXPECT_EQ(data, library->GetEcrDataFromIndex(i)) << "addresses are stable";
  }
  EXPECT_EQ(nullptr, library->GetEcrDataFromIndex(-1));
  EXPECT_EQ(nullptr, library->GetEcrDataFromIndex(10));
  EXPECT_EQ(-1, library->GetEcrIndexFromData(nullptr));
}

TEST_F(ExportsTest, AnswersWindowNumbers) {
  const struct {
    int wndNo;
    int index;
  } answered[] = {{3, 7}, {4, 9}, {17, 0}, {18, 1}, {19, 2}, {20, 3}, {21, 4}, {23, 3}, {24, 8}};
  for (const auto& a : answered)
    EXPECT_EQ(library->GetEcrDataFromIndex(a.index), library->GetEcrDataFromWndNo(a.wndNo)) << a.wndNo;
  for (int wndNo : {0, 1, 2, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 22, 25, -1, 0x01000011})
    EXPECT_EQ(nullptr, library->GetEcrDataFromWndNo(wndNo)) << wndNo;
}

TEST_F(ExportsTest, OffersNoWindowsOfItsOwn) {
  for (int wndNo : {0, 1, 16, 17, 24, 0x7FFFFFFF}) EXPECT_EQ(nullptr, library->CreateExDialog(wndNo | 0x01000000));
  library->DeleteExDialog(nullptr);
}

TEST_F(ExportsTest, SetGClassAddrAnswersItsFirstArgument) {
  int config = 0;
  EXPECT_EQ(&config, library->SetGClassAddr(&config, nullptr));
  EXPECT_EQ(nullptr, library->SetGClassAddr(nullptr, nullptr));
}

TEST_F(ExportsTest, SetEcrFolderSeesWhichFilesExist) {
  TempFolder folder;
  EXPECT_EQ(1, library->SetEcrFolder(folder.WPath().c_str()));
  for (int i = 0; i < 9; ++i) EXPECT_EQ(0, library->GetEcrDataFromIndex(i)->m_bExists) << i;

  folder.Write("plu.ecr", std::string(1784, '\0'));
  folder.Write("S_MODE.ECR", std::string());  // empty files do not count
  folder.Write("GRP_FOOT.ECR", std::string(3888, '\0'));
  folder.Write("finc1530.ecr", "x");
  folder.Write("HOUR1200.CSV", "\xFF\xFE");
  EXPECT_EQ(1, library->SetEcrFolder(folder.WPath().c_str()));
  const int exists[9] = {0, 1, 0, 0, 0, 0, 1, 1, 1};
  for (int i = 0; i < 9; ++i) {
    CEcrData* data = library->GetEcrDataFromIndex(i);
    EXPECT_EQ(exists[i], data->m_bExists) << i;
    EXPECT_EQ(0, data->m_bLoaded) << i;
    EXPECT_EQ(folder.WPath(), data->m_strFolder) << i;
  }
  EXPECT_EQ(L"PLU.ECR", library->GetEcrDataFromIndex(1)->m_strFile);

  EXPECT_EQ(1, library->SetEcrFolder(nullptr));
  for (int i = 0; i < 9; ++i) {
    CEcrData* data = library->GetEcrDataFromIndex(i);
    EXPECT_EQ(0, data->m_bExists) << i;
    EXPECT_TRUE(data->m_strFolder.empty()) << i;
    EXPECT_EQ(0, data->Load(nullptr)) << "no folder, nothing to load: " << i;
  }
}

TEST_F(ExportsTest, OptionTablesWithAndWithoutCaptions) {
  CEcrData* options = library->GetEcrDataFromWndNo(4);
  ASSERT_NE(nullptr, options);
  EXPECT_EQ(1, options->SetFolder(nullptr));
  EXPECT_EQ(1, options->m_bExists);
  EXPECT_EQ(6, options->GetTableCount());
  EXPECT_EQ(nullptr, options->GetTable(6));

  // Without a caption manager the built-in texts are stored, but register text
  // formats as empty; with one (and no character table) it shows through the code page.
  options->Reset();
  ASSERT_EQ(1, options->Load(nullptr));
  TempFolder folder;
  CCaptionMgr manager;
  CCaptionManagerBase* cell = &manager;
  library->SetGClassAddr(nullptr, &cell);
  SetCaptionCell(&cell);
  EXPECT_EQ(L"YES", Cell(options, 0, 0, 7));
  EXPECT_EQ(L"NO", Cell(options, 0, 1, 7));
  EXPECT_EQ(L"OPEN&&PRESET", Cell(options, 1, 0, 1));
  EXPECT_EQ(L"7 digits(1000000-9999999)", Cell(options, 5, 7, 1));

  // Captions replace the built-in texts only at the first Load after a Reset.
  manager.OpenCaptionFile(folder.WPath().c_str(), L"ARVODLL", L"DEU");
  S_ECR_CAP ja;
  ja.text = L"JA";
  manager.SetCaption(WND_OPTION_TEXTS, 1025, &ja);
  ASSERT_EQ(1, options->Load(nullptr));
  EXPECT_EQ(L"YES", Cell(options, 0, 0, 7)) << "already loaded";
  options->Reset();
  ASSERT_EQ(1, options->Load(nullptr));
  EXPECT_EQ(L"JA", Cell(options, 0, 0, 7));
  EXPECT_EQ(L"JA", Cell(options, 0, 1, 33)) << "NOYES shares caption 1025";
  EXPECT_EQ(L"NO", Cell(options, 0, 1, 7));

  library->SetGClassAddr(nullptr, nullptr);
  SetCaptionCell(nullptr);
  options->Reset();
  ASSERT_EQ(1, options->Load(nullptr));
}

TEST_F(ExportsTest, ServiceModeViewFollowsTheWindowNumber) {
  CEcrData* settings = library->GetEcrDataFromWndNo(20);
  EXPECT_EQ(16, settings->GetTableCount());
  CEcrData* keyboard = library->GetEcrDataFromWndNo(23);
  EXPECT_EQ(settings, keyboard);
  EXPECT_EQ(2, keyboard->GetTableCount());
  EXPECT_EQ(2, library->GetEcrDataFromIndex(3)->GetTableCount()) << "the view stays as last set";
  EXPECT_EQ(16, library->GetEcrDataFromWndNo(20)->GetTableCount());
  EXPECT_EQ(16, library->GetEcrDataFromIndex(3)->GetTableCount());
}

// The library's register and option tables number 69 with 456 field
// descriptors: departments, PLUs and clerks (6 tables), both service-mode
// views (16 + 2), program mode (37), option tables (6) and the two logos,
// whose descriptors hold no fields. Report descriptors and CSV templates come
// on top of these.
TEST_F(ExportsTest, TablesAndFieldDescriptorsAcrossTheLibrary) {
  int tables = 0;
  int fields = 0;
  auto count = [&](CEcrData* data) {
    ASSERT_NE(nullptr, data);
    for (int t = 0; t < data->GetTableCount(); ++t) {
      ++tables;
      if (data->m_nKind != KIND_GRAPHIC) fields += data->GetTable(t)->nFieldCount;
    }
  };
  for (int wndNo : {17, 18, 19, 20, 23, 21, 4}) count(library->GetEcrDataFromWndNo(wndNo));
  count(library->GetEcrDataFromIndex(5));
  count(library->GetEcrDataFromIndex(6));
  EXPECT_EQ(69, tables);
  EXPECT_EQ(456, fields);
  library->GetEcrDataFromWndNo(20);
}

// The order of the data objects' virtual operations is part of the binary
// contract: a program built against one order calls the library built
// against another through the wrong slots. The slots are written out here,
// apart from the header, and each is called by number on the library's PLU
// object, so that a reordered declaration fails even though both sides were
// rebuilt from the same header.
namespace slots {
enum : size_t {
  GetRuntimeClass, CompleteDestructor, DeletingDestructor, Serialize, SetFolder, Reset, Load, Save, GetTableCount,
  GetTable, Sort, CheckValue, ExportText, ImportText, HasCountPrefix, Spare, SpareTable
};
}

// The slot a virtual member function occupies (Itanium C++ ABI: the pointer
// holds 1 + the byte offset into the table of virtual functions).
template <typename Member>
size_t SlotOf(Member member) {
  static_assert(sizeof(Member) == 2 * sizeof(ptrdiff_t));
  ptrdiff_t words[2];
  std::memcpy(words, &member, sizeof words);
  return static_cast<size_t>(words[0] - 1) / sizeof(void*);
}

// Calls slot `slot` of the object's table as a function of the given type.
template <typename Result, typename... Args>
Result CallSlot(CEcrData* object, size_t slot, Args... args) {
  void** table = *reinterpret_cast<void***>(object);
  return reinterpret_cast<Result (*)(CEcrData*, Args...)>(table[slot])(object, args...);
}

TEST(ContractTest, VirtualOperationsKeepTheirSlots) {
  EXPECT_EQ(slots::GetRuntimeClass, SlotOf(&CObject::GetRuntimeClass));
  EXPECT_EQ(slots::Serialize, SlotOf(&CObject::Serialize));
  EXPECT_EQ(slots::SetFolder, SlotOf(&CEcrData::SetFolder));
  EXPECT_EQ(slots::Reset, SlotOf(&CEcrData::Reset));
  EXPECT_EQ(slots::Load, SlotOf(&CEcrData::Load));
  EXPECT_EQ(slots::Save, SlotOf(&CEcrData::Save));
  EXPECT_EQ(slots::GetTableCount, SlotOf(&CEcrData::GetTableCount));
  EXPECT_EQ(slots::GetTable, SlotOf(&CEcrData::GetTable));
  EXPECT_EQ(slots::Sort, SlotOf(&CEcrData::Sort));
  EXPECT_EQ(slots::CheckValue, SlotOf(&CEcrData::CheckValue));
  EXPECT_EQ(slots::ExportText, SlotOf(&CEcrData::ExportText));
  EXPECT_EQ(slots::ImportText, SlotOf(&CEcrData::ImportText));
  EXPECT_EQ(slots::HasCountPrefix, SlotOf(&CEcrData::HasCountPrefix));
  EXPECT_EQ(slots::Spare, SlotOf(&CEcrData::Spare));
  EXPECT_EQ(slots::SpareTable, SlotOf(&CEcrData::SpareTable));
  // The operations the report store, the CSV report store and the logos add.
  EXPECT_EQ(slots::SpareTable + 1, SlotOf(&CEcrReport::ConvertReport));
  EXPECT_EQ(slots::SpareTable + 2, SlotOf(&CEcrReport::GetReportNumber));
  EXPECT_EQ(slots::SpareTable + 3, SlotOf(&CEcrReport::GetReportCode));
  EXPECT_EQ(slots::SpareTable + 4, SlotOf(&CEcrReport::GetReportParamCount));
  EXPECT_EQ(slots::SpareTable + 5, SlotOf(&CEcrReport::ReadReportValues));
  EXPECT_EQ(slots::SpareTable + 1, SlotOf(&CEcrCsv::GetCsvCode));
  EXPECT_EQ(slots::SpareTable + 2, SlotOf(&CEcrCsv::GetCsvTemplate));
  EXPECT_EQ(slots::SpareTable + 3, SlotOf(&CEcrCsv::GetCsvCaption));
  EXPECT_EQ(slots::SpareTable + 4, SlotOf(&CEcrCsv::GetCsvDay));
  EXPECT_EQ(slots::SpareTable + 5, SlotOf(&CEcrCsv::GetCsvCaptions));
  EXPECT_EQ(slots::SpareTable + 1, SlotOf(&CEcrGraphic::LoadFile));
}

TEST_F(ExportsTest, EveryOperationAnswersFromItsSlotInOrder) {
  TempFolder in, out;
  // A count of two and a group block of zeros, then two empty PLU records.
  std::string file(2 + 1782 + 2 * 66, '\0');
  file[0] = 2;
  in.Write("PLU.ECR", file);
  CEcrData* plu = library->GetEcrDataFromWndNo(18);
  ASSERT_NE(nullptr, plu);

  const std::type_info& type = CallSlot<const std::type_info&>(plu, slots::GetRuntimeClass);
  EXPECT_NE(std::string(type.name()).find("CPluRam"), std::string::npos) << type.name();
  CallSlot<void, void*>(plu, slots::Serialize, nullptr);
  EXPECT_EQ(1, (CallSlot<int, const wchar_t*>(plu, slots::SetFolder, in.WPath().c_str())));
  EXPECT_EQ(in.WPath(), plu->m_strFolder);
  EXPECT_EQ(0, CallSlot<int>(plu, slots::Reset));
  EXPECT_TRUE(plu->m_strFolder.empty());
  plu->SetFolder(in.WPath().c_str());
  EXPECT_EQ(1, (CallSlot<int, const wchar_t*>(plu, slots::Load, in.WPath().c_str())));
  EXPECT_EQ(1, plu->m_bLoaded);
  EXPECT_EQ(1, (CallSlot<int, const wchar_t*>(plu, slots::Save, out.WPath().c_str())));
  EXPECT_TRUE(out.Exists("PLU.ECR"));
  EXPECT_EQ(2, CallSlot<int>(plu, slots::GetTableCount));
  stTable_t* records = CallSlot<stTable_t*, int>(plu, slots::GetTable, 1);
  ASSERT_NE(nullptr, records);
  EXPECT_STREQ(L"PLU SETTING", records->szCaption);
  EXPECT_EQ(1, (CallSlot<int, int>(plu, slots::Sort, 1)));
  std::wstring message;
  const int unitWeight = FindField(*records, 409);
  ASSERT_GE(unitWeight, 0);
  CheckReq request{records, unitWeight, 0, L"10000", 10000, &message};
  EXPECT_EQ(0, (CallSlot<int, CheckReq*>(plu, slots::CheckValue, &request)));
  EXPECT_EQ(L"Range is 0 - 9999", message);
  const std::wstring exported = out.WPath() + L"/plu.txt";
  EXPECT_EQ(1, (CallSlot<int, int, const wchar_t*>(plu, slots::ExportText, 1, exported.c_str())));
  EXPECT_TRUE(out.Exists("plu.txt"));
  EXPECT_EQ(1, (CallSlot<int, int, const wchar_t*>(plu, slots::ImportText, 1, exported.c_str())));
  EXPECT_EQ(1, CallSlot<int>(plu, slots::HasCountPrefix));
  EXPECT_EQ(1, CallSlot<int>(plu, slots::Spare));
  EXPECT_EQ(1, (CallSlot<int, int>(plu, slots::SpareTable, 0)));
  plu->Reset();
}

// Collects the values handed over, one text line per report line, values
// joined with "|".
class LineCollector : public CReportValueSink {
 public:
  void Value(const wchar_t* text, size_t length) override {
    if (!m_bLineStart) m_line += L'|';
    m_line.append(text, length);
    m_bLineStart = false;
  }
  void EndLine() override {
    lines.push_back(m_line);
    m_line.clear();
    m_bLineStart = true;
  }
  std::vector<std::wstring> lines;

 private:
  std::wstring m_line;
  bool m_bLineStart = true;
};

// The CSV file of a report, as the same lines.
std::vector<std::wstring> CsvLines(const std::string& bytes) {
  std::wstring text = platform::Utf16LeToWide(reinterpret_cast<const uint8_t*>(bytes.data()) + 2, bytes.size() - 2);
  std::vector<std::wstring> lines;
  for (size_t at = 0, end; (end = text.find(L"\r\n", at)) != std::wstring::npos; at = end + 2) {
    std::wstring line = text.substr(at + 1, end - at - 2);
    for (size_t comma; (comma = line.find(L"\",\"")) != std::wstring::npos;) line.replace(comma, 3, L"|");
    lines.push_back(line);
  }
  return lines;
}

// A department report announcing `announced` departments and holding `held`
// whole records (and half of the next when `half`).
std::string DepartmentReport(int announced, int held, bool half) {
  using namespace reportbytes;
  std::string report = Byte(announced);
  for (int i = 0; i < 9; ++i) report += Name("GROUP" + std::to_string(i + 1));
  std::string record;
  for (int i = 1; i <= held + (half ? 1 : 0); ++i) {
    record = Byte(i) + Byte(1) + Name("DEPT" + std::to_string(i)) + Triple(i, i * 10000, i * 125);
    report += (i > held) ? record.substr(0, record.size() / 2) : record;
  }
  return report;
}

TEST_F(ExportsTest, ReportValuesAreTheConvertedValuesAndAShortReportIsRefused) {
  const struct {
    const char* name;
    std::string bytes;
    int converted, read;
  } cases[] = {
      {"ALDP0101.ECR", DepartmentReport(3, 3, false), 1, 1},
      {"ALDP0102.ECR", DepartmentReport(5, 2, true), 1, 0},
      {"ALDP0103.ECR", DepartmentReport(5, 2, false), 1, 0},
      {"HOUR0101.ECR", std::string(24 * 10, '\0'), 1, 1},
      {"HOUR0102.ECR", std::string(23 * 10 + 4, '\0'), 1, 0},
  };
  CEcrData* data = library->GetEcrDataFromWndNo(3);
  ASSERT_NE(nullptr, data);
  ASSERT_EQ(3, data->m_nKind);
  CEcrReport* store = static_cast<CEcrReport*>(data);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TempFolder in, out;
    in.Write(c.name, c.bytes);
    ASSERT_EQ(1, store->SetFolder(in.WPath().c_str()));
    ASSERT_EQ(1, store->Load(nullptr));
    ASSERT_EQ(1u, store->m_lstReports.size());
    EXPECT_EQ(c.converted, store->ConvertReport(0, out.WPath().c_str()));
    LineCollector values;
    EXPECT_EQ(c.read, (CallSlot<int, int, CReportValueSink*>(store, slots::SpareTable + 5, 0, &values)));
    std::string csvName = c.name;
    csvName.replace(csvName.size() - 3, 3, "CSV");
    EXPECT_EQ(CsvLines(out.Read(csvName)), values.lines);
  }
  EXPECT_EQ(0, store->ReadReportValues(5, nullptr));
  store->Reset();
}

}  // namespace
