/*
 * Turns the tool's argv into ToolOptions. Arguments starting with "--" are matched against the
 * help switch and a table of value options that write through member pointers. Everything else is
 * collected in order as a command word, as is every argument after a bare "--". A value option
 * takes its value either after "=" or from the next argument. Parsing stops at the first bad
 * argument, and after the loop the option combinations are checked. UsageText returns the fixed
 * help text.
 */
#include <cstring>

#include "EcrTool.h"
#include "platform/TextCodec.h"

namespace {

// Pairs an option name with the ToolOptions string it fills, so one loop over kValueOptions serves
// every value option.
struct ValueOption {
  const char* pszName;
  std::wstring ToolOptions::*pMember;
};

const ValueOption kValueOptions[] = {
    {"--library", &ToolOptions::strLibrary},
    {"--cap", &ToolOptions::strCapFolder},
    {"--model", &ToolOptions::strModel},
    {"--language", &ToolOptions::strLanguage},
};

// "--name value" or "--name=value"; true when the argument was this option.
bool TakeValueOption(const ValueOption& option, int argc, char** argv, int& i, ToolOptions& options,
                     std::string& error) {
  const char* arg = argv[i];
  size_t length = std::strlen(option.pszName);
  // The name is matched as a prefix here; the character after it decides whether this really is
  // the option.
  if (std::strncmp(arg, option.pszName, length) != 0) return false;
  // "--model=X" takes the text after "="; "--cap=" stores an empty string, which the checks in
  // ParseCommandLine then treat as the option not given.
  if (arg[length] == '=') {
    options.*option.pMember = platform::Utf8ToWide(arg + length + 1);
  } else if (arg[length] != '\0') {
    // A longer name that only starts with this one, such as "--capital" for "--cap", is not this
    // option; false lets the caller try the others and finally report it as unknown.
    return false;
  } else if (i + 1 < argc) {
    // Takes the following argument as the value even if it starts with "--", and advances the
    // caller's index so the loop does not see it again.
    options.*option.pMember = platform::Utf8ToWide(argv[++i]);
  } else {
    // Returning true with an error set means the option was recognized but has no value; the
    // caller checks the error before the unknown-option test.
    error = std::string(option.pszName) + " needs a value";
  }
  return true;
}

}  // namespace

bool ParseCommandLine(int argc, char** argv, ToolOptions& options, std::string& error) {
  // Set by a bare "--"; from then on every argument, "-h" and "--help" included, is a word.
  bool optionsEnded = false;
  for (int i = 1; i < argc; ++i) {
    const char* arg = argv[i];
    // Values may begin with "-" (a negative stock count); only "--" starts an option.
    if (optionsEnded || std::strncmp(arg, "--", 2) != 0) {
      // "-h" is a switch only before "--"; any other single-dash text, such as "-5", stays a word.
      if (std::strcmp(arg, "-h") == 0 && !optionsEnded) {
        options.bHelp = true;
      } else {
        options.words.push_back(platform::Utf8ToWide(arg));
      }
      continue;
    }
    if (std::strcmp(arg, "--") == 0) {
      optionsEnded = true;
      continue;
    }
    if (std::strcmp(arg, "--help") == 0) {
      options.bHelp = true;
      continue;
    }
    bool known = false;
    for (const ValueOption& option : kValueOptions) {
      if (TakeValueOption(option, argc, argv, i, options, error)) {
        known = true;
        break;
      }
    }
    // Checked right after the option loop, so a missing value is reported as such and not as an
    // unknown option.
    if (!error.empty()) return false;
    if (!known) {
      error = std::string("unknown option ") + arg;
      return false;
    }
  }
  // Both or neither: "--cap DIR" alone or "--model NAME" alone fails here.
  if (options.strCapFolder.empty() != options.strModel.empty()) {
    error = "--cap and --model go together";
    return false;
  }
  // The check above already pairs --cap with --model, so requiring --model here requires --cap
  // too.
  if (!options.strLanguage.empty() && options.strModel.empty()) {
    error = "--language needs --cap and --model";
    return false;
  }
  return true;
}

// The raw string keeps its line breaks and indentation exactly as written.
const char* UsageText() {
  return R"(Usage: ecrtool [OPTIONS] COMMAND DATA OBJECT [ARGUMENTS]

Reads and changes the register files of the data folder DATA.

Commands:
  tables DATA OBJECT                 one line per table: index, id, caption,
                                     record count, field count (tab-separated)
  fields DATA OBJECT TABLE           one line per field: index, id, caption,
                                     type (hexadecimal), width, input, check,
                                     min, max, level (tab-separated)
  get DATA OBJECT TABLE ROW FIELD    the value as the table editor shows it
  set DATA OBJECT TABLE ROW FIELD TEXT
                                     checks TEXT as the table editor does,
                                     stores it and saves the file (fields
                                     the editor shows read-only are refused)
  export DATA OBJECT TABLE FILE      writes the table as UTF-16 text, one line
                                     per row after a caption line and a line
                                     of field captions; FILE "-" is standard
                                     output
  import DATA OBJECT TABLE FILE      reads rows from comma-separated text
                                     (UTF-16, UTF-8 or Windows-1252; the two
                                     caption lines of an export are skipped),
                                     checks every changed cell as "set" does
                                     and saves the file; with any refused
                                     cell nothing is imported

OBJECT is a window number or a name:
  17 DEPT   18 PLU   19 CLERK   20 SMODE   21 PRGMODE   23 KEYBOARD
TABLE is a table index as "tables" lists it; ROW and FIELD count from 0.
A TEXT that begins with "--" follows the argument "--".

Options:
  --library PATH     the model library (default: Arvodll.so beside ecrtool)
  --cap DIR          folder of the character table and caption files
  --model NAME       with --cap: load the character table NAME_ECR.CNV
  --language L       with --cap and --model: captions from NAME_L.Cap
  -h, --help         show this text
Without --cap, register texts are converted through the Windows-1252 code page.

Every command loads the object's file first. "get" and "export" of an object
whose file does not exist show its empty rows.

Exit codes:
  0  done
  1  usage error: unknown command, option, object, table, row or field
  2  the object's file is missing, unreadable, a directory, or does not
     load (wrong size or count)
  3  the value or an imported cell was refused (each refusal is printed
     with its line and cell), or PLU codes repeat; nothing was saved
  4  a file could not be saved, exported or imported
  5  the model library could not be loaded
)";
}
