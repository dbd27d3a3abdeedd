/*
 * Carries one Sendrix run from the argument tokens to a result code. Prepare checks the arguments,
 * reads the transfer item and builds the file path, and OpenPort picks and opens the device. The
 * line is then drained until quiet, and RunSend or RunReceive moves the file through a
 * CLinkProtocol given m_nResult. Execute sets TR_DONE only when the chosen procedure reports
 * success.
 */
#include "transfer/SendrixRun.h"

#include "platform/FileSystem.h"
#include "platform/TransferResult.h"
#include "transfer/FileEnds.h"
#include "transfer/FileTransfer.h"
#include "transfer/PortChoice.h"

namespace {

// Line time of one character at 8O1 (11 bits), rounded up to a millisecond.
int CharacterMs(uint32_t nBaudRate) { return static_cast<int>((11000 + nBaudRate - 1) / nBaudRate); }

// No byte for this long means the register has stopped talking.
int QuietMs(uint32_t nBaudRate) { return 100 + 4 * CharacterMs(nBaudRate); }

// Long enough for a register to finish a frame and repeat it once.
int QuietLimitMs(uint32_t nBaudRate) {
  constexpr int kFrameCharacters = 132;  // 128 characters, the end mark and the checksum
  // At 9600 baud a character takes 2 ms (11000/9600 rounded up), so QuietMs is 108 ms and this
  // limit is 1000 + 2*132*2 = 1528 ms.
  return 1000 + 2 * kFrameCharacters * CharacterMs(nBaudRate);
}

}  // namespace

CSendrixRun::CSendrixRun(CRunEvents& events, const RunEnvironment& environment)
    : m_events(events), m_environment(environment), m_nResult(platform::TR_NOT_COMPLETED) {
  m_port.SetTrace(environment.pTrace);
  m_port.SetWaiter(&events);
}

uint32_t CSendrixRun::Execute(const std::vector<std::string>& tokens) {
  m_nResult = platform::TR_NOT_COMPLETED;
  uint32_t nCheck = Prepare(tokens);
  if (nCheck != platform::TR_DONE) return m_nResult = nCheck;
  // A stop that came while preparing ends the run before any port is opened.
  if (m_events.CloseRequested()) return m_nResult;
  if (!OpenPort()) return m_nResult = platform::TR_PORT_OPEN;
  // Only a close request ends the run here; a port failure while draining still lets the transfer
  // start.
  if (!WaitForQuietLine()) {
    m_port.Close();
    return m_nResult;
  }
  CLinkProtocol link(m_port, m_nResult);
  bool bDone = m_args.nDirection == 1 ? RunSend(link) : RunReceive(link);
  m_port.Close();
  if (bDone) m_nResult = platform::TR_DONE;
  return m_nResult;
}

uint32_t CSendrixRun::Prepare(const std::vector<std::string>& tokens) {
  uint32_t nCheck = CheckTransferArgs(tokens, m_args);
  if (nCheck != platform::TR_DONE) return nCheck;
  platform::FileStatus marker = platform::GetFileStatus(
      platform::FromNativePath(m_environment.strProgramFolder + kMarkerFileName));
  // Only a file counts as the marker; a directory of that name keeps the short time stamp.
  bool bLongStamp = marker.bExists && !marker.bDirectory;
  nCheck = ReadTransferItem(m_environment.strListPath, m_args.nItem, m_item);
  if (nCheck != platform::TR_DONE) return nCheck;
  if (m_item.nKind > KIND_REPORT) return platform::TR_KIND;
  if (m_item.nKind == KIND_REPORT && m_args.nDirection == 1) return platform::TR_REPORT_SEND;
  // A received report is named after the minute the list was read in.
  std::time_t now = std::time(nullptr);
  std::tm local{};
  ::localtime_r(&now, &local);
  // A path that does not fit is not refused yet; the procedure reports it with its file code once
  // the port is open.
  m_bPathFits = BuildTransferPath(m_args.strDataFolder, m_item, m_args.strExtension, bLongStamp,
                                  local, m_strFilePath);
  return platform::TR_DONE;
}

bool CSendrixRun::OpenPort() {
  m_port.m_nBaudRate = m_args.nBaudRate;
  m_port.m_eParity = platform::SerialParity::Odd;
  platform::SerialSettings settings;
  settings.nBaudRate = m_port.m_nBaudRate;
  settings.eParity = m_port.m_eParity;
  // Each candidate device is probed by opening a separate port with the run's own settings.
  auto canOpen = [&settings](const std::string& device) {
    platform::CTermiosPort probe;
    return probe.Open(device, settings);
  };
  m_port.m_strDevice = ChoosePortDevice(m_args.strPort, canOpen, m_environment.strSysfsRoot,
                                        m_environment.strDevRoot);
  if (m_port.m_strDevice.empty()) return false;
  if (m_port.Open() != 0) {
    if (m_port.AccessDenied() && m_environment.pMessages)
      std::fprintf(m_environment.pMessages, "Sendrix: %s\n",
                   platform::PortAccessAdvice(m_port.m_strDevice).c_str());
    return false;
  }
  m_port.SwitchOnRtsAndDtr();
  return true;
}

bool CSendrixRun::WaitForQuietLine() {
  // Baud 0 would divide by zero in CharacterMs, so 1 is used for the timing only.
  uint32_t nBaudRate = m_args.nBaudRate > 0 ? m_args.nBaudRate : 1;
  return m_port.DiscardUntilQuiet(QuietMs(nBaudRate), QuietLimitMs(nBaudRate)) !=
         LinkStatus::Cancelled;
}

bool CSendrixRun::RunSend(CLinkProtocol& link) {
  CFileSource source;
  if (!m_bPathFits || !source.Open(m_strFilePath)) return link.Fail(platform::TR_FILE_OPEN);
  SendJob job;
  if (!source.Length(job.nLength)) return link.Fail(platform::TR_FILE_READ);
  // An empty file fails as a read error, after "0/0" is printed so that the output still has a
  // progress line.
  if (job.nLength == 0) {
    m_events.ShowProgress(0, 0);
    return link.Fail(platform::TR_FILE_READ);
  }
  job.nItem = m_args.nItem;
  job.bMode2 = m_args.nMode == 2;
  // The header step applies only to a table file whose FIRST is not 0.
  job.bHeaderStep = m_item.nKind == KIND_TABLE && m_args.nFirst != 0;
  return SendFileToEcr(link, job, source, m_events);
}

bool CSendrixRun::RunReceive(CLinkProtocol& link) {
  CPartFileSink sink;
  if (!m_bPathFits || !sink.Create(m_strFilePath)) return link.Fail(platform::TR_FILE_CREATE);
  ReceiveJob job;
  job.nItem = m_args.nItem;
  job.nFirst = m_args.nFirst;
  job.bMode2 = m_args.nMode == 2;
  job.nLast = m_args.nLast;
  if (!ReceiveFileFromEcr(link, job, sink, m_events)) return false;
  // The part file replaces the target only after a successful receive; a failed commit fails the
  // run with TR_FILE_WRITE.
  return sink.Commit() || link.Fail(platform::TR_FILE_WRITE);
}
