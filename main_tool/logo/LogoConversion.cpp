/*
 * Runs an external converter as a child process and turns its exit status and captured standard
 * output into a result code. Start takes a named lock, then starts the child with stdout sent to a
 * capture file in the runtime folder. TryFinish polls the child and Finish waits for it; both end
 * in Conclude, which reads and deletes the capture, releases the lock and stores the result. The
 * destructor asks a running child to close, then waits for it.
 */
#include "main_tool/logo/LogoConversion.h"

#include <filesystem>

#include "main_tool/logo/LogoResult.h"
#include "platform/FileSystem.h"

CLogoConversion::~CLogoConversion() {
  if (!IsRunning()) return;
  Cancel();
  Finish();
}

// Only the holder of the lock converts, so one capture file per user serves.
std::string CLogoConversion::OutputCapturePath() const {
  return platform::RuntimeFolder() + "/" + kLockName + ".out";
}

bool CLogoConversion::Reserve() {
  // A lock already held by this object counts as reserved.
  if (m_lock.IsCreated() || m_lock.Create(kLockName)) return true;
  m_nResult = LOGO_CONVERT_BUSY;
  return false;
}

bool CLogoConversion::Start(const LogoConversionRequest& request) {
  m_strOutputName = LogoOutputName(request.strPictureName, request.strLogoCode);
  if (IsRunning() || !Reserve()) {
    m_nResult = LOGO_CONVERT_BUSY;
    return false;
  }
  platform::ProcessOptions options;
  options.strStdoutPath = OutputCapturePath();
  if (!m_child.Start(platform::NativePath(request.strConverter),
                     PictraArguments(request.strPictureFolder, m_strOutputName, request.anParams), options)) {
    // The lock is released when the child fails to start, so a later Start can take it.
    m_lock.Close();
    m_nResult = LOGO_CONVERT_START_FAILED;
    return false;
  }
  return true;
}

void CLogoConversion::Cancel() { m_child.RequestClose(); }

bool CLogoConversion::TryFinish() {
  if (!IsRunning()) return true;
  int status = -1;
  if (!m_child.TryWait(status)) return false;
  Conclude(status);
  return true;
}

uint32_t CLogoConversion::Finish() {
  if (IsRunning()) Conclude(m_child.Wait());
  return m_nResult;
}

void CLogoConversion::Conclude(int exitStatus) {
  const std::string capture = OutputCapturePath();
  std::vector<uint8_t> output;
  platform::ReadFileBytes(platform::FromNativePath(capture), output);
  std::error_code ignored;
  std::filesystem::remove(capture, ignored);
  m_lock.Close();
  // A negative status means waiting for the child failed.
  m_nResult = exitStatus < 0 ? LOGO_CONVERT_WAIT_FAILED
                             : PictraResultFromRun(std::string(output.begin(), output.end()), exitStatus);
}
