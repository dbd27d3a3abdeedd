// One run of the logo converter: it takes the conversion lock (one
// conversion at a time across every process of the user), starts the
// converter on the composed picture, and reads its result code when it ends.
// A cancel is a close request; the run still waits for the converter's end,
// so the converter never leaves half a file behind.
#pragma once

#include <cstdint>
#include <string>

#include "main_tool/logo/PictraCommand.h"
#include "platform/NamedEvent.h"
#include "platform/Process.h"

struct LogoConversionRequest {
  std::wstring strConverter;      // path of the converter program
  std::wstring strPictureFolder;  // the converter reads temp.bmp and writes the logo file here
  std::wstring strPictureName;    // the picture chosen in the composer, or Blunk.bmp
  std::wstring strLogoCode;       // "E7H", "E7F"
  int anParams[kPictraParamCount] = {};
};

class CLogoConversion {
 public:
  // The lock that tells every process that a conversion is running.
  static constexpr const char* kLockName = "EV_PICTRA_CANCEL";

  CLogoConversion() = default;
  // A converter still running gets the close request and is waited for.
  ~CLogoConversion();
  CLogoConversion(const CLogoConversion&) = delete;
  CLogoConversion& operator=(const CLogoConversion&) = delete;

  // Takes the lock ahead of the run, so that nothing of the run (its input
  // picture above all) is written while another conversion is under way.
  // False, with the result LOGO_CONVERT_BUSY, when another one holds it.
  bool Reserve();
  // Takes the lock unless reserved, and starts the converter. False when the
  // run ended at once; Result() then says why (another conversion, no converter).
  bool Start(const LogoConversionRequest& request);
  bool IsRunning() const { return m_child.IsRunning(); }
  // Readable in poll() (or a socket notifier) once the converter has ended;
  // -1 when the system cannot tell, and then TryFinish must be polled.
  int EndDescriptor() const { return m_child.Descriptor(); }
  // Asks the converter to stop; the run goes on until it has ended.
  void Cancel();
  // True once the converter has ended (the result is then known); never blocks.
  bool TryFinish();
  // Blocks until the converter has ended; the result.
  uint32_t Finish();

  uint32_t Result() const { return m_nResult; }
  const std::wstring& OutputName() const { return m_strOutputName; }

 private:
  void Conclude(int exitStatus);
  std::string OutputCapturePath() const;

  platform::CNamedEvent m_lock;
  platform::CChildProcess m_child;
  std::wstring m_strOutputName;
  uint32_t m_nResult = 0;
};
