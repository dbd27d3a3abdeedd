// What the exchange dialogs are handed by the program that opens them, so
// that they reach no global state: the captions, the data folder, and the
// way to ask the program to reload a window's data object afterwards.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

class CCaptionManagerBase;

struct FrontEndContext {
  CCaptionManagerBase* captions = nullptr;  // null: the built-in texts
  std::wstring dataFolder;
  std::function<void(int32_t window)> reloadData;
};
