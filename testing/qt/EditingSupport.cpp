/*
 * Implements the table editing fixtures. CTestData answers the data interface from tables the test
 * adds, counts or records each Load, Save, Sort, export and import, and returns the results set in
 * its public fields. DemoSession fills a working folder with demo data, settings and captions
 * before it starts the main tool; its Open helpers then show an editor through the shell. The
 * input helpers send clicks and key presses the way a user would, and ProcessAll then lets the
 * resulting events run.
 */
#include "testing/qt/EditingSupport.h"

#include <cstdlib>
#include <cwchar>
#include <stdexcept>

#include <gtest/gtest.h>

#include <QListWidget>
#include <QTest>

#include "common/ValueFormat.h"
#include "main_tool/editing/EcrGrid.h"
#include "main_tool/editing/FlexListDlg.h"

CTestData::CTestData(int kind) : CEcrData(L"TEST", kind, 0) {}

stTable_t& CTestData::AddTable(const TableDef& def, const std::vector<FieldDef>& fields) {
  m_tables.push_back(std::make_unique<stTable_t>());
  stTable_t& table = *m_tables.back();
  BuildTable(table, def, fields.data(), static_cast<int>(fields.size()), nullptr, this);
  // Rows take nRecordSize times the record count, zero-filled, and a negative count gives none.
  // pRows points into the inner vector, whose buffer survives growth of m_rows because moving a
  // vector keeps its buffer. Tables are held by pointer so returned references stay valid too.
  m_rows.emplace_back(static_cast<size_t>(table.nRecordSize) * static_cast<size_t>(std::max(def.nRecordCount, 0)));
  table.pRows = m_rows.back().data();
  return table;
}

int CTestData::Load(const wchar_t*) {
  ++nLoads;
  // m_bLoaded follows the configured result, so nLoadResult = 0 also leaves m_bLoaded at 0.
  m_bLoaded = nLoadResult;
  return nLoadResult;
}

int CTestData::Save(const wchar_t*) {
  ++nSaves;
  return nSaveResult;
}

stTable_t* CTestData::GetTable(int index) {
  return index >= 0 && index < GetTableCount() ? m_tables[static_cast<size_t>(index)].get() : nullptr;
}

int CTestData::Sort(int table) {
  lstSorted.push_back(table);
  return 1;
}

int CTestData::CheckValue(CheckReq* request) {
  // Any occurrence counts: "213" and "1300" are refused, "31" is accepted. 1 accepts; on 0 the
  // message is stored through the request.
  if (!std::wcsstr(request->pszText, L"13")) return 1;
  *request->pstrMessage = L"Not 13";
  return 0;
}

int CTestData::ExportText(int table, const wchar_t* path) {
  lstExports.emplace_back(table, path);
  return nTextResult;
}

int CTestData::ImportText(int table, const wchar_t* path) {
  lstImports.emplace_back(table, path);
  return nTextResult;
}

std::wstring ValueAt(const stTable_t& table, int record, int field) {
  std::wstring text;
  FormatValue(FieldValue(table, record, field), text, table.aFields[field]);
  return text;
}

void SetValueAt(stTable_t& table, int record, int field, const std::wstring& text) {
  ParseValue(table.aFields[field], FieldValue(table, record, field), text.c_str());
}

namespace {
constexpr char kSep[] = "\xE2\xBF\xBF";  // U+2FFF, the field separator of caption lines
}

std::string CaptionLine(const std::string& text, const std::string& toolTip) {
  std::string line = "-13";
  // Seventeen fields in all: "-13", twelve numbers of which the fourth is "400", the font name,
  // the text, a tool tip flag, and the tool tip or a single space.
  for (int i = 0; i < 12; ++i) line += std::string(kSep) + (i == 3 ? "400" : "0");
  return line + kSep + "DejaVu Sans" + kSep + text + kSep + (toolTip.empty() ? "0" : "1") + kSep +
         (toolTip.empty() ? " " : toolTip);
}

DemoSession::DemoSession(const std::string& extraSettings, const std::string& captions) {
  // ecrdemo writes into the working folder's Data folder; its output is discarded and any nonzero
  // status aborts the session.
  const std::string demo = std::string(ECR_BIN_DIR "/ecrdemo ") + m_work.Path("Data") + " >/dev/null";
  if (std::system(demo.c_str()) != 0) throw std::runtime_error("ecrdemo failed");
  // Settings and captions must exist before the app starts. The relative DataPath works because
  // the working folder is already the current directory.
  m_work.Write("Tillora.ini", "[DEFAULT]\nLanguage=ENG\nDataPath=./Data\n" + extraSettings +
                                  "\n[OPTION]\nAutoPopup=0\n");
  m_work.WriteCaptionFile("Cap/ARVODLL_ENG.Cap", captions);
  m_pApp = std::make_unique<CEcrTilloraApp>();
  m_pApp->Start();
}

// The app is released first, while the working folder is still the current directory.
DemoSession::~DemoSession() { m_pApp.reset(); }

CFlexListDlg* DemoSession::Open(int32_t window) {
  m_pApp->ShowWindow(window);
  ProcessAll();
  // Null when the current window is not a table editor.
  return qobject_cast<CFlexListDlg*>(m_pApp->CurrentWindow());
}

CFlexListDlg* DemoSession::OpenRecords(int32_t window) {
  CFlexListDlg* editor = Open(window);
  if (!editor) return nullptr;
  // Row 1 is the list's second entry. The window must be active before the key helpers can reach
  // it.
  editor->TableList()->setCurrentRow(1);
  editor->resize(1000, 600);
  editor->show();
  editor->activateWindow();
  return QTest::qWaitForWindowActive(editor) ? editor : nullptr;
}

QModelIndex CellOf(CFlexListDlg* editor, int record, uint32_t id) {
  return editor->Grid()->model()->index(record, FindField(*editor->Grid()->Table(), id));
}

void ClickCell(CEcrGrid* grid, const QModelIndex& cell) {
  // Scrolling first puts the cell inside the viewport, so its visual rectangle is a real click
  // position.
  grid->scrollTo(cell);
  QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, grid->visualRect(cell).center());
}

namespace {
template <typename Key>
void PressAtFocus(Key key, Qt::KeyboardModifiers modifiers) {
  if (!QApplication::focusWidget()) {
    // Recorded as a test failure instead of a crash on a null widget.
    ADD_FAILURE() << "no widget has the focus for the key";
    return;
  }
  QTest::keyPress(QApplication::focusWidget(), key, modifiers, kTypistKeyDelayMs);
  // The release goes to whatever holds the focus after the press, and is skipped when nothing
  // does.
  if (QApplication::focusWidget()) QTest::keyRelease(QApplication::focusWidget(), key, modifiers);
}
}  // namespace

void PressKey(char key) { PressAtFocus(key, Qt::NoModifier); }
void PressKey(Qt::Key key, Qt::KeyboardModifiers modifiers) { PressAtFocus(key, modifiers); }

void TypeKeys(const QString& text, Qt::Key end) {
  // Each character goes as its Latin-1 byte.
  for (const QChar c : text) PressKey(c.toLatin1());
  PressKey(end);
  ProcessAll();
}
