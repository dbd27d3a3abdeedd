// The transfer run against Sendrix run alone: all seven register files sent
// to ecrsim (and received back), once item by item with the transfer run of
// the exchange library, once by starting Sendrix directly with the same
// arguments. The run adds the transfer list, a pipe for the progress and its
// waiting; the goal is a wall time within 5 % of Sendrix alone.
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "BenchSupport.h"
#include "testing/TransferHarness.h"
#include "common/LibrarySession.h"
#include "exchange/TransferList.h"
#include "exchange/TransferRows.h"
#include "exchange/TransferRun.h"
#include "platform/TextCodec.h"

namespace {

// The register files with the sizes of a full register (PLU.ECR as the largest).
const struct {
  const char* name;
  size_t nSize;
} kFiles[] = {{"DEPT.ECR", 2422},     {"PLU.ECR", 67784},     {"CLERK.ECR", 284},  {"S_MODE.ECR", 8357},
              {"PRG_MODE.ECR", 2376}, {"GRP_HEAD.ECR", 4000}, {"GRP_FOOT.ECR", 2000}};

constexpr int kUnpacedRounds = 7;
constexpr int kPacedRounds = 3;

double Milliseconds(int64_t from) { return static_cast<double>(NowNs() - from) / 1e6; }

class CBench {
 public:
  CBench() {
    for (const auto& file : kFiles) WriteBytes(m_sandbox.DataFolder() + file.name, PatternBytes(file.nSize));
    std::filesystem::create_directories(Memory());
    std::string error;
    if (!m_library.Open(L"" ECR_BIN_DIR "/Arvodll.so", kAllExportsRequired, error)) std::printf("%s\n", error.c_str());
    m_library.SetEcrFolder(platform::Utf8ToWide(m_sandbox.DataFolder()));
    m_rows = exchange::BuildTransferRows(m_library);
    for (exchange::TransferRow& row : m_rows) row.bChecked = !row.bReport;
  }

  std::string Memory() const { return m_sandbox.Scratch() + "memory/"; }

  exchange::TransferSettings Settings(const std::string& device, int direction) const {
    exchange::TransferSettings settings;
    settings.strProgram = m_sandbox.BinFolder() + "Sendrix";
    settings.strPort = device;
    settings.nBaudRate = 115200;
    settings.nDirection = direction;
    settings.strDataFolder = m_sandbox.DataFolder();
    return settings;
  }

  // Sendrix started for each item in turn, as a script would.
  double Alone(const exchange::TransferSettings& settings, bool& bOk) const {
    exchange::WriteTransferList(exchange::TransferListPath(settings.strProgram), m_rows);
    const int64_t start = NowNs();
    for (const exchange::TransferRow& row : m_rows)
      if (row.bChecked) bOk = m_sandbox.Run(exchange::ItemArguments(row, settings)).nExitStatus == 0 && bOk;
    return Milliseconds(start);
  }

  double WithRun(const exchange::TransferSettings& settings, bool& bOk) const {
    exchange::TransferRunCallbacks callbacks;
    callbacks.itemFinished = [&bOk](const exchange::TransferRow&, const exchange::ItemOutcome& outcome) {
      bOk = outcome.nResult == 0 && bOk;
    };
    const int64_t start = NowNs();
    exchange::CTransferRun run(callbacks);
    if (run.Prepare(m_rows, settings) != exchange::RUN_STARTED) bOk = false;
    else run.Execute();
    return Milliseconds(start);
  }

  // Rounds of both ways taken in turns, so that both meet the same machine load.
  bool Compare(const char* what, const std::string& device, int direction, int rounds, const char* target) {
    std::vector<double> alone, withRun;
    bool bOk = true;
    for (int round = 0; round < rounds; ++round) {
      alone.push_back(Alone(Settings(device, direction), bOk));
      withRun.push_back(WithRun(Settings(device, direction), bOk));
    }
    const Figures a = Summarise(alone), r = Summarise(withRun);
    Report((std::string(what) + ", Sendrix alone").c_str(), a, rounds, "-");
    Report((std::string(what) + ", transfer run").c_str(), r, rounds, target);
    std::printf("%-40s %+6.2f %% (median against median)\n", (std::string(what) + ", difference").c_str(),
                100.0 * (r.median - a.median) / a.median);
    return bOk;
  }

  bool FilesArrived() const {
    for (const auto& file : kFiles)
      if (ReadBytes(Memory() + file.name) != PatternBytes(file.nSize)) return false;
    return true;
  }

 private:
  CSendrixSandbox m_sandbox;
  CLibrarySession m_library;
  std::vector<exchange::TransferRow> m_rows;
};

}  // namespace

int main() {
  CBench bench;
  bool bOk = true;
  {
    CSimulator sim(bench.Memory(), {"--quiet"});
    bOk = bench.Compare("7 files sent, unpaced", sim.Device(), exchange::DIRECTION_SEND, kUnpacedRounds, "within 5 %") &&
          bOk;
    bOk = bench.FilesArrived() && bOk;
    bOk = bench.Compare("7 files received, unpaced", sim.Device(), exchange::DIRECTION_RECEIVE, kUnpacedRounds,
                        "within 5 %") && bOk;
  }
  {
    CSimulator sim(bench.Memory(), {"--quiet", "--baud", "115200"});
    bOk = bench.Compare("7 files sent at 115200 baud", sim.Device(), exchange::DIRECTION_SEND, kPacedRounds,
                        "within 5 %") && bOk;
  }
  if (!bOk) std::printf("FAILED: a transfer did not complete\n");
  return bOk ? 0 : 1;
}
