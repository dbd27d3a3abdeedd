// A PostgreSQL server of the tests' own: made with initdb in a temporary
// folder, listening only on a socket there, run as an unprivileged user when
// the tests run as root (the server refuses to run as root), stopped and
// removed at the end.
#pragma once

#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>

class PostgresServer {
 public:
  ~PostgresServer() { Stop(); }

  bool Start(std::string& error) {
    const std::string bin = ServerPrograms();
    if (bin.empty()) return error = "no PostgreSQL server under /usr/lib/postgresql (scripts/install-deps.sh)", false;
    char pattern[] = "/tmp/ecr-pg-XXXXXX";
    if (!mkdtemp(pattern)) return error = "no temporary folder", false;
    m_folder = pattern;
    m_bin = bin;
    if (geteuid() == 0 && chown(m_folder.c_str(), kNobody, kNoGroup) != 0) return error = "cannot hand over the folder", false;
    if (!Run("initdb -D '" + m_folder + "/data' -A trust -U postgres -E UTF8 --locale=C --no-sync >'" + m_folder +
             "/initdb.log' 2>&1"))
      return error = "initdb failed, see " + m_folder + "/initdb.log", false;
    if (!Run("pg_ctl -D '" + m_folder + "/data' -l '" + m_folder + "/server.log' -w -o \"-k '" + m_folder +
             "' -c listen_addresses='' -F\" start >/dev/null"))
      return error = "the server did not start, see " + m_folder + "/server.log", false;
    m_bRunning = true;
    return true;
  }

  void Stop() {
    if (m_bRunning) Run("pg_ctl -D '" + m_folder + "/data' -m immediate -w stop >/dev/null 2>&1");
    m_bRunning = false;
    if (!m_folder.empty()) {
      std::error_code ignored;
      std::filesystem::remove_all(m_folder, ignored);
      m_folder.clear();
    }
  }

  std::string Address() const { return "postgresql://postgres@/postgres?host=" + m_folder; }

 private:
  static constexpr uid_t kNobody = 65534;
  static constexpr gid_t kNoGroup = 65534;

  // The newest installed server's programs.
  static std::string ServerPrograms() {
    std::string newest;
    std::error_code failure;
    for (const auto& entry : std::filesystem::directory_iterator("/usr/lib/postgresql", failure)) {
      const std::string bin = entry.path().string() + "/bin";
      if (std::filesystem::exists(bin + "/pg_ctl") && bin > newest) newest = bin;
    }
    return newest;
  }

  bool Run(const std::string& command) const {
    const std::string line = (geteuid() == 0 ? "runuser -u nobody -- " : "") + m_bin + "/" + command;
    return std::system(line.c_str()) == 0;
  }

  std::string m_folder, m_bin;
  bool m_bRunning = false;
};
