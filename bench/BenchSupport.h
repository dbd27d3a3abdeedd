// What the benchmark programs share: a monotonic clock, the summary of a set
// of samples, its report line, and a scratch folder laid out like an
// installed one (the model library beside the data).
#pragma once

#include <stdlib.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

inline int64_t NowNs() {
  return std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now().time_since_epoch())
      .count();
}

struct Figures {
  double median, low, high;
};

inline Figures Summarise(std::vector<double> samples) {
  if (samples.empty()) return {0, 0, 0};
  std::sort(samples.begin(), samples.end());
  return {samples[samples.size() / 2], samples.front(), samples.back()};
}

inline void Report(const char* what, const Figures& figures, int runs, const char* target) {
  std::printf("%-40s median %6.2f ms (min %.2f, max %.2f; %d runs; target %s)\n", what, figures.median, figures.low,
              figures.high, runs, target);
}

// A new folder under /tmp with a copy of the model library in it.
inline std::string MakeInstalledFolder() {
  char pattern[] = "/tmp/ecr-bench-XXXXXX";
  const std::string folder = mkdtemp(pattern);
  std::filesystem::copy_file(ECR_BIN_DIR "/Arvodll.so", folder + "/Arvodll.so");
  return folder;
}

// An installed folder with the demo shop's data in ./Data and the given
// Tillora.ini.
inline std::string MakeDemoShopFolder(const std::string& settings) {
  const std::string folder = MakeInstalledFolder();
  const std::string demo = std::string(ECR_BIN_DIR "/ecrdemo ") + folder + "/Data >/dev/null";
  if (std::system(demo.c_str()) != 0) std::fprintf(stderr, "(demo data not written)\n");
  std::ofstream(folder + "/Tillora.ini") << settings;
  return folder;
}
