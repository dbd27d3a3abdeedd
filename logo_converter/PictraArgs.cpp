/*
 * Parses Pictra's command line into a PictraRequest. Every argument first loses the quotes at its
 * ends. Each is then taken as help, as an option starting with "--", or as a positional, and
 * options are handled where they appear, with their value after "=" or in the next argument. The
 * positionals are checked only after the whole line has been seen, and not at all when help was
 * asked. Parsing stops at the first fault, with a single message.
 */
#include "logo_converter/PictraArgs.h"

#include <cerrno>
#include <cstdint>
#include <cstdlib>

#include "platform/FileSystem.h"

namespace {

constexpr size_t kPositionalCount = 8;  // folder, input, output, five parameters

std::string WithoutQuotes(const std::string& argument) {
  // Strips every leading and trailing quote and keeps inner ones: `""a"b""` gives `a"b`, and an
  // argument of only quotes gives an empty string.
  size_t first = argument.find_first_not_of('"');
  if (first == std::string::npos) return std::string();
  return argument.substr(first, argument.find_last_not_of('"') - first + 1);
}

// A whole decimal number within [low, high], nothing else.
bool ParseNumber(const std::string& text, long low, long high, int& value) {
  if (text.empty()) return false;
  char* end = nullptr;
  // errno is cleared so that only an overflow from this strtol call is seen. strtol accepts
  // leading whitespace and a sign, *end rejects trailing text such as "12px", and the range check
  // follows.
  errno = 0;
  long number = std::strtol(text.c_str(), &end, 10);
  if (errno || *end || number < low || number > high) return false;
  value = static_cast<int>(number);
  return true;
}

bool ParseSize(const std::string& text, PictraRequest& request, std::string& error) {
  // Either 'x' or 'X' splits the value: "288x216" gives 288 and 216. The width must be at least 8
  // and a multiple of 8, and the height at least 1.
  size_t cross = text.find_first_of("xX");
  if (cross == std::string::npos || !ParseNumber(text.substr(0, cross), 8, kMaxFitSide, request.nFitWidth) ||
      !ParseNumber(text.substr(cross + 1), 1, kMaxFitSide, request.nFitHeight) || request.nFitWidth % 8) {
    error = "--size wants WIDTHxHEIGHT in dots, the width a multiple of 8, both at most " +
            std::to_string(kMaxFitSide) + ": \"" + text + "\"";
    return false;
  }
  return true;
}

bool ParseRowDelay(const std::string& text, PictraRequest& request, std::string& error) {
  if (ParseNumber(text, 0, kMaxRowDelayMs, request.nRowDelayMs)) return true;
  error = "--test-row-delay wants milliseconds from 0 to " + std::to_string(kMaxRowDelayMs) + ": \"" + text + "\"";
  return false;
}

// An option with its value either in the next argument or after "=".
bool TakeOptionValue(const std::vector<std::string>& args, size_t& i, const std::string& name, std::string& value,
                     bool& bTaken, std::string& error) {
  bTaken = false;
  const std::string& arg = args[i];
  // Matches "--size=288x216" and takes what follows the '='. "--size=" gives an empty value, which
  // ParseNumber rejects.
  if (arg.compare(0, name.size() + 1, name + "=") == 0) {
    value = arg.substr(name.size() + 1);
  } else if (arg == name) {
    if (i + 1 >= args.size()) {
      error = name + " needs a value";
      return false;
    }
    // Advancing i consumes the value, so the caller's loop does not take it as a positional.
    value = args[++i];
  } else {
    // Not this option: true with bTaken false, so the caller tries the next one.
    return true;
  }
  bTaken = true;
  return true;
}

// Each known option is tried in turn, and the first one that takes the argument parses its value.
// A missing value ends the search with that option's error, and an argument no option takes is
// unknown.
bool ParseOption(const std::vector<std::string>& args, size_t& i, PictraRequest& request, std::string& error) {
  const struct {
    const char* szName;
    bool (*pParse)(const std::string&, PictraRequest&, std::string&);
  } options[] = {{"--size", ParseSize}, {"--test-row-delay", ParseRowDelay}};
  for (const auto& option : options) {
    std::string value;
    bool bTaken = false;
    if (!TakeOptionValue(args, i, option.szName, value, bTaken, error)) return false;
    if (bTaken) return option.pParse(value, request, error);
  }
  error = "unknown option " + args[i];
  return false;
}

bool TakePositionals(const std::vector<std::string>& positionals, PictraRequest& request, std::string& error) {
  // Exactly eight are required: folder, input, output and five parameters.
  if (positionals.size() != kPositionalCount) {
    error = "expected " + std::to_string(kPositionalCount) + " arguments (FOLDER/ INPUT OUTPUT P1 P2 P3 P4 P5), got " +
            std::to_string(positionals.size());
    return false;
  }
  request.strFolder = platform::FromNativePath(positionals[0]);
  request.strInput = platform::FromNativePath(positionals[1]);
  request.strOutput = platform::FromNativePath(positionals[2]);
  // Only the two file names must be non-empty here.
  if (request.strInput.empty() || request.strOutput.empty()) {
    error = "the picture and the logo file need names";
    return false;
  }
  for (int p = 0; p < 5; ++p) {
    // All five must be whole 32-bit numbers, even the three that are ignored.
    if (!ParseNumber(positionals[3 + p], INT32_MIN, INT32_MAX, request.anParams[p])) {
      error = "parameter P" + std::to_string(p + 1) + " is not a whole number: \"" + positionals[3 + p] + "\"";
      return false;
    }
  }
  // P1 may be any number, since ArrangementOf has a default. P2 is later cast to DotMethod, so
  // only its two values pass.
  const int method = request.anParams[kDotMethodParam];
  if (method != 0 && method != 1) {
    error = "parameter P2 must be 0 (threshold) or 1 (error diffusion), not " + std::to_string(method);
    return false;
  }
  return true;
}

}  // namespace

bool ParsePictraArgs(const std::vector<std::string>& args, PictraRequest& request, std::string& error) {
  std::vector<std::string> unquoted;
  for (const std::string& arg : args) unquoted.push_back(WithoutQuotes(arg));
  std::vector<std::string> positionals;
  for (size_t i = 0; i < unquoted.size(); ++i) {
    const std::string& arg = unquoted[i];
    // "--help" or "-h" anywhere sets help, but parsing goes on, so a bad option still fails first.
    // With help set, the positionals are not checked.
    if (arg == "--help" || arg == "-h") {
      request.bHelp = true;
    } else if (arg.compare(0, 2, "--") == 0) {
      if (!ParseOption(unquoted, i, request, error)) return false;
    } else {
      positionals.push_back(arg);
    }
  }
  return request.bHelp || TakePositionals(positionals, request, error);
}
