// Pictra's command line: FOLDER/ INPUT OUTPUT P1 P2 P3 P4 P5 and its options.
#pragma once

#include <string>
#include <vector>

struct PictraRequest {
  std::wstring strFolder;  // the picture folder, as given without its quotes
  std::wstring strInput;   // picture file name inside the folder
  std::wstring strOutput;  // logo file name inside the folder
  int anParams[5] = {0, 0, 0, 0, 0};
  int nFitWidth = 0;  // --size: the logo's size; 0 keeps the picture's own size
  int nFitHeight = 0;
  int nRowDelayMs = 0;  // --test-row-delay: for tests of the close request only
  bool bHelp = false;
};

// Parameter 1 chooses the arrangement of the dots in the file, parameter 2
// how grey becomes dots; 3 to 5 are accepted and ignored.
constexpr int kArrangementParam = 0;
constexpr int kDotMethodParam = 1;

// Limits of --size (the width also a multiple of 8, whole bytes a row).
constexpr int kMaxFitSide = 8192;
constexpr int kMaxRowDelayMs = 1000;

// False with the reason in `error` when the arguments do not fit. Every
// argument loses the double quotes at both of its ends first.
bool ParsePictraArgs(const std::vector<std::string>& args, PictraRequest& request, std::string& error);
