/*
 * Builds the process side of the transfer tests. CSendrixSandbox lays out a scratch folder with a
 * copied Sendrix, its list file and a data folder. It starts Sendrix with standard output and
 * error sent to files in that folder, and Finish waits for the child before reading those files
 * back. CSimulator starts ecrsim with both streams on a FIFO, takes its device path from the first
 * line, and then lets tests read its log line by line until the destructor stops it with SIGTERM.
 * The free functions read, write and generate byte files for the tests to compare.
 */
#include "testing/TransferHarness.h"

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <sys/stat.h>
#include <unistd.h>

namespace fs = std::filesystem;

std::vector<uint8_t> ReadBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  // A file that cannot be opened gives an empty vector, because the stream buffer then yields no
  // characters.
  return std::vector<uint8_t>((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

void WriteBytes(const std::string& path, const std::vector<uint8_t>& bytes) {
  // trunc drops earlier contents, so a shorter write leaves no old tail behind.
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

std::vector<uint8_t> PatternBytes(size_t size) {
  std::vector<uint8_t> bytes(size);
  // For size 3 the bytes are 3, 10, 17, each sum taken modulo 256. The i >> 8 term makes each
  // block of 256 differ from the block before it, since i * 7 alone repeats every 256 positions.
  for (size_t i = 0; i < size; ++i) bytes[i] = static_cast<uint8_t>(i * 7 + (i >> 8) + size);
  return bytes;
}

std::string ReadText(const std::string& path) {
  std::vector<uint8_t> bytes = ReadBytes(path);
  return std::string(bytes.begin(), bytes.end());
}

bool FileExists(const std::string& path) {
  std::error_code ec;
  // The error-code form answers false instead of throwing when the path cannot be examined.
  return fs::exists(path, ec);
}

CScratchFolder::CScratchFolder() {
  // mkdtemp rewrites the trailing XXXXXX in place, which is why a mutable string's data() is
  // passed.
  std::string pattern = (fs::temp_directory_path() / "ecr-transfer-XXXXXX").string();
  if (!::mkdtemp(pattern.data())) throw std::runtime_error("mkdtemp failed");
  m_strPath = pattern;
}

CScratchFolder::~CScratchFolder() {
  std::error_code ec;
  // Errors are swallowed because a destructor must not throw; a folder that cannot be removed
  // stays behind.
  fs::remove_all(m_strPath, ec);
}

CSendrixSandbox::CSendrixSandbox() {
  fs::create_directories(BinFolder());
  fs::create_directories(DataFolder());
  // Both folders must exist before the copy. copy_file throws on failure, so a missing Sendrix
  // build fails the fixture at construction.
  fs::copy_file(std::string(ECR_BIN_DIR) + "/Sendrix", BinFolder() + "Sendrix");
}

void CSendrixSandbox::WriteList(const std::vector<std::string>& lines) const {
  std::string text;
  for (const std::string& line : lines) text += line + "\r\n";
  WriteBytes(BinFolder() + "Sendrix.ini", std::vector<uint8_t>(text.begin(), text.end()));
}

void CSendrixSandbox::WriteStandardList() const {
  std::vector<std::string> lines = {"0DUMMY", "0S_MODE", "0GRP_HEAD", "0GRP_FOOT", "0PRG_MODE",
                                    "0DEPT",  "0PLU",    "0CLERK"};
  while (lines.size() < 16) lines.push_back("0DUMMY");
  // The eight named entries fill items 0 to 7 and the padding fills 8 to 15, so these two become
  // items 16 and 17.
  lines.push_back("1FINC");
  lines.push_back("1ALCL");
  WriteList(lines);
}

std::vector<std::string> CSendrixSandbox::Arguments(const std::string& port, int direction,
                                                    int item, int mode, int first, int last,
                                                    uint32_t nBaudRate) const {
  // Positional order: port, baud rate, direction, data folder, item, the literal ECR, mode, first,
  // last, then a trailing 1.
  return {port, std::to_string(nBaudRate), std::to_string(direction), DataFolder(), std::to_string(item), "ECR",
          std::to_string(mode), std::to_string(first), std::to_string(last), "1"};
}

void CSendrixSandbox::StartProgram(platform::CChildProcess& process, const std::string& program,
                                   const std::vector<std::string>& args) const {
  platform::ProcessOptions options;
  // Every run writes to the same two paths, overwriting the previous run's files; Finish reads
  // them back from there.
  options.strStdoutPath = Scratch() + "sendrix.out";
  options.strStderrPath = Scratch() + "sendrix.err";
  options.strWorkingDir = Scratch();
  if (!process.Start(program, args, options)) throw std::runtime_error("cannot start " + program);
}

void CSendrixSandbox::Start(platform::CChildProcess& process,
                            const std::vector<std::string>& args) const {
  StartProgram(process, BinFolder() + "Sendrix", args);
}

SendrixOutcome CSendrixSandbox::RunAsNobody(const std::vector<std::string>& args) const {
  // all minus group and others write leaves mode 0755 on each folder. Only these three folders
  // change, not the files inside them.
  for (const std::string& folder : {Scratch(), BinFolder(), DataFolder()})
    fs::permissions(folder, fs::perms::all & ~fs::perms::others_write & ~fs::perms::group_write);
  // setpriv switches user and group and drops supplementary groups before it executes the copied
  // Sendrix with the given arguments.
  std::vector<std::string> command = {"--reuid=nobody", "--regid=nogroup", "--clear-groups",
                                      BinFolder() + "Sendrix"};
  command.insert(command.end(), args.begin(), args.end());
  platform::CChildProcess process;
  StartProgram(process, "/usr/bin/setpriv", command);
  return Finish(process);
}

SendrixOutcome CSendrixSandbox::Finish(platform::CChildProcess& process) const {
  SendrixOutcome outcome;
  // Waiting comes first, so the output files are read only after the child has exited and written
  // everything.
  outcome.nExitStatus = process.Wait();
  std::ifstream in(Scratch() + "sendrix.out");
  // Each line of standard output becomes one entry without its newline.
  for (std::string line; std::getline(in, line);) outcome.lines.push_back(line);
  outcome.strErrors = ReadText(Scratch() + "sendrix.err");
  return outcome;
}

SendrixOutcome CSendrixSandbox::Run(const std::vector<std::string>& args) const {
  platform::CChildProcess process;
  Start(process, args);
  return Finish(process);
}

CSimulator::CSimulator(const std::string& memoryFolder, const std::vector<std::string>& options) {
  // Its standard output is a FIFO: reading the first line blocks until the
  // simulator has printed its device, without polling for it.
  std::string fifo = m_scratch.Path() + "/output";
  // A failure here aborts construction before any process is started.
  if (::mkfifo(fifo.c_str(), 0600) != 0) throw std::runtime_error("mkfifo failed");
  // Open for reading first (not blocking, there is no writer yet), so that the
  // child's open for writing does not wait while posix_spawn waits for the child.
  m_nFifo = ::open(fifo.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  std::vector<std::string> args = {"--folder", memoryFolder};
  args.insert(args.end(), options.begin(), options.end());
  platform::ProcessOptions processOptions;
  processOptions.strStdoutPath = fifo;
  processOptions.strStderrPath = fifo;  // its log of transfers follows the device line
  if (!m_process.Start(std::string(ECR_BIN_DIR) + "/ecrsim", args, processOptions))
    throw std::runtime_error("cannot start ecrsim");
  ::fcntl(m_nFifo, F_SETFL, ::fcntl(m_nFifo, F_GETFL) & ~O_NONBLOCK);
  // The descriptor blocks again by now, so this read waits for the child's first line. End of
  // file, or an empty line, means no device was printed.
  if (!ReadLine(m_strDevice) || m_strDevice.empty()) throw std::runtime_error("ecrsim printed no device");
}

bool CSimulator::ReadLine(std::string& line) {
  // Reads one byte at a time so that nothing after the newline is consumed ahead of the next call.
  // Returns false at end of file (every writer closed) or on a read error, leaving any partial
  // text in `line`.
  line.clear();
  char ch;
  while (::read(m_nFifo, &ch, 1) == 1) {
    if (ch == '\n') return true;
    line += ch;
  }
  return false;
}

bool CSimulator::WaitForLog(const std::string& text) {
  std::string line;
  // Lines before the match are consumed and lost; a later call continues with the line after it.
  while (ReadLine(line))
    if (line.find(text) != std::string::npos) return true;
  return false;
}

int CSimulator::WaitForEnd() { return m_process.Wait(); }

CSimulator::~CSimulator() {
  // Signals, then reaps the child, then closes the FIFO. The scratch folder holding the FIFO is
  // removed afterwards by its member's destructor.
  m_process.Signal(SIGTERM);
  m_process.Wait();
  if (m_nFifo >= 0) ::close(m_nFifo);
}
