// Runs a program as a user would: in a folder of its own choosing, with the
// environment given, standard output and standard error captured.
#pragma once

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "testing/TempFolder.h"

extern char** environ;

struct RunResult {
  int nExitCode = -1;
  std::string strOut;
  std::string strErr;
};

inline std::string ReadWholeFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

inline std::string KeyvanePath() { return std::string(ECR_BIN_DIR) + "/Keyvane"; }

// This process's environment without the variables that name a display or a
// Qt platform, as on a server without a desktop.
inline std::vector<std::string> EnvironmentWithoutDisplay() {
  std::vector<std::string> variables;
  for (char** entry = environ; *entry; ++entry) {
    const std::string variable = *entry;
    bool display = false;
    for (const char* name : {"DISPLAY=", "WAYLAND_DISPLAY=", "QT_QPA_PLATFORM="})
      display = display || variable.compare(0, std::strlen(name), name) == 0;
    if (!display) variables.push_back(variable);
  }
  return variables;
}

inline std::vector<std::string> CurrentEnvironment() {
  std::vector<std::string> variables;
  for (char** entry = environ; *entry; ++entry) variables.push_back(*entry);
  return variables;
}

// Starts `program` (a path, or a name looked up on the PATH) in `folder`;
// its output goes to the files of `scratch`. The process id, or -1.
inline pid_t StartIn(const std::string& folder, const std::string& program, const std::vector<std::string>& args,
                     const std::vector<std::string>& environment, const TempFolder& scratch) {
  std::vector<char*> argv{const_cast<char*>(program.c_str())};
  for (const std::string& arg : args) argv.push_back(const_cast<char*>(arg.c_str()));
  argv.push_back(nullptr);
  std::vector<char*> envp;
  for (const std::string& variable : environment) envp.push_back(const_cast<char*>(variable.c_str()));
  envp.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addchdir_np(&actions, folder.c_str());
  posix_spawn_file_actions_addopen(&actions, 1, scratch.File("stdout").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  posix_spawn_file_actions_addopen(&actions, 2, scratch.File("stderr").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  pid_t pid = -1;
  if (posix_spawnp(&pid, program.c_str(), &actions, nullptr, argv.data(), envp.data()) != 0) pid = -1;
  posix_spawn_file_actions_destroy(&actions);
  return pid;
}

inline RunResult Finish(pid_t pid, const TempFolder& scratch) {
  RunResult result;
  int status = 0;
  if (pid > 0 && waitpid(pid, &status, 0) == pid && WIFEXITED(status)) result.nExitCode = WEXITSTATUS(status);
  result.strOut = scratch.Read("stdout");
  result.strErr = scratch.Read("stderr");
  return result;
}

inline RunResult RunIn(const std::string& folder, const std::string& program, const std::vector<std::string>& args,
                       const std::vector<std::string>& environment = EnvironmentWithoutDisplay()) {
  TempFolder scratch;
  return Finish(StartIn(folder, program, args, environment, scratch), scratch);
}

// The text of a PDF in the order it was drawn, pages ended by form feeds.
inline std::string PdfText(const std::string& pdf) {
  return RunIn(".", "pdftotext", {"-raw", "-enc", "UTF-8", pdf, "-"}, CurrentEnvironment()).strOut;
}

// Runs of white space as one blank, none at the ends.
inline std::string Words(const std::string& text) {
  std::string words;
  for (char ch : text) {
    const bool blank = ch == ' ' || ch == '\n' || ch == '\r' || ch == '\t' || ch == '\f';
    if (!blank)
      words += ch;
    else if (!words.empty() && words.back() != ' ')
      words += ' ';
  }
  if (!words.empty() && words.back() == ' ') words.pop_back();
  return words;
}

// The words with the line breaks that wrapping puts after "-" and "/" taken
// out, so that a name reads the same however its square wrapped it.
inline std::string JoinedWords(const std::string& text) {
  std::string joined;
  for (char ch : Words(text))
    if (!(ch == ' ' && !joined.empty() && (joined.back() == '-' || joined.back() == '/'))) joined += ch;
  return joined;
}
