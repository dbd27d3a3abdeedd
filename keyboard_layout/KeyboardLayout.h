// The register keyboard as the keyboard view of the service-mode object shows
// it: a grid of key positions, each holding a key function code (a row of
// the key function list), the functions that may be put on a key, and their
// names in the caption language. Shared by the main tool's keyboard window
// and the legend printer; free of Qt.
#pragma once

#include <string>
#include <vector>

#include "model_library/contract/EcrData.h"

// One key position of the grid.
struct KeyPosition {
  int nRow;
  int nColumn;
};

// One function of the function list.
struct KeyFunction {
  int nCode;
  std::wstring strName;
};

// Outcome of attaching the keyboard view.
enum KeyboardAttach {
  KEYBOARD_ATTACHED,
  KEYBOARD_NO_DATA,   // no data object for the keyboard window
  KEYBOARD_NO_LIST,   // the object lacks the key function list
  KEYBOARD_NO_MAP,    // the object lacks the key grid
};

class CKeyboardLayout {
 public:
  // Window number of the keyboard view of the service-mode object.
  static constexpr int KEYBOARD_WINDOW = 23;

  // Takes the keyboard view (the object that the model library gives for
  // KEYBOARD_WINDOW, borrowed, may be null) and loads it from its folder when
  // it is not loaded yet; an object whose load fails keeps what it holds.
  KeyboardAttach Attach(CEcrData* keyboardView);
  // The message a user sees for an attach outcome other than KEYBOARD_ATTACHED.
  static const wchar_t* AttachMessage(KeyboardAttach outcome);

  bool IsAttached() const { return m_pMap != nullptr; }
  CEcrData* Data() const { return m_pData; }
  int Rows() const;
  int Columns() const;

  // The function code of a key; -1 outside the grid.
  int Code(int row, int column) const;
  // False for a key with a fixed function (digits, CLEAR, CASH, the cursor
  // keys, the register's own key) or with a code the list does not have.
  bool IsAssignable(int row, int column) const;
  std::wstring KeyName(int row, int column) const;

  // The functions that may be put on a key, in code order.
  std::vector<KeyFunction> Functions() const;
  // The caption of the function in the caption language, else its list text;
  // a code the list does not have (a damaged file) is named by its number.
  std::wstring FunctionName(int code) const;
  bool IsEnabled(int code) const;

  // Every key of the rectangle between two corners, corners in any order.
  static std::vector<KeyPosition> KeysBetween(KeyPosition corner, KeyPosition other);
  // Puts an enabled function on every assignable key of `keys`; keys with a
  // fixed function and positions outside the grid stay. The number of keys
  // whose code changed; 0 for a function that cannot be put on a key.
  int Assign(int code, const std::vector<KeyPosition>& keys);
  // Writes the service-mode file from everything the object holds; 1 or 0.
  int Save();

 private:
  bool HasRow(int code) const;
  int ListNumber(int code, int field) const;

  CEcrData* m_pData = nullptr;
  stTable_t* m_pMap = nullptr;
  stTable_t* m_pList = nullptr;
  int m_nEnableField = -1;
  int m_nCaptionField = -1;
  int m_nTextField = -1;
};
