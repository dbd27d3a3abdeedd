// The serial link as the transfer program and the register simulator see it:
// an abstract byte transport whose reads and writes never block (callers wait
// for its descriptor in poll() so that they can serve other events meanwhile),
// and its implementation on a termios tty device.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace platform {

enum class ModemLine { Rts, Dtr };

class CSerialTransport {
 public:
  static constexpr int kNoByte = -1;      // nothing waiting now
  static constexpr int kLinkFailed = -2;  // the device is gone; waiting is pointless

  virtual ~CSerialTransport() = default;

  // The next received byte (0..255), kNoByte or kLinkFailed.
  virtual int ReadByte() = 0;
  // Received bytes waiting, or -1 when the link is not usable.
  virtual int QueueLength() = 0;
  // Writes as many bytes as the link takes now: the count written, 0 when it
  // takes none now, -1 on failure.
  virtual long WriteSome(const uint8_t* data, size_t size) = 0;
  // Descriptor that poll() reports ready for reading and writing, or -1 for a
  // transport without one (then no further bytes arrive while the caller waits).
  virtual int Descriptor() const = 0;
  // Switches one modem control line; transports without them ignore the call.
  virtual void SetModemLine(ModemLine eLine, bool bOn) { (void)eLine; (void)bOn; }
};

enum class SerialParity { None = 0, Odd = 1, Even = 2 };

struct SerialSettings {
  uint32_t nBaudRate = 115200;
  SerialParity eParity = SerialParity::None;
};

// A tty device in raw mode: the requested rate (a standard one through its
// speed constant, any other through the kernel's arbitrary-rate interface),
// 8 data bits, the requested parity (checked on input when not None), one
// stop bit, no flow control of any kind, opened exclusively and non-blocking,
// both queues flushed.
class CTermiosPort : public CSerialTransport {
 public:
  CTermiosPort() = default;
  ~CTermiosPort() override;
  CTermiosPort(const CTermiosPort&) = delete;
  CTermiosPort& operator=(const CTermiosPort&) = delete;

  // False when the device cannot be opened or set up (the port is then closed).
  bool Open(const std::string& device, const SerialSettings& settings);
  // True when the last Open failed because the user may not open the device.
  bool AccessDenied() const { return m_bAccessDenied; }
  void Close();
  bool IsOpen() const { return m_nFd >= 0; }

  int ReadByte() override;
  int QueueLength() override;
  long WriteSome(const uint8_t* data, size_t size) override;
  int Descriptor() const override { return m_nFd; }
  void SetModemLine(ModemLine eLine, bool bOn) override;

 private:
  bool Configure(const SerialSettings& settings);

  int m_nFd = -1;
  bool m_bAccessDenied = false;
  // Bytes fetched from the driver in one read and handed out one at a time.
  uint8_t m_abBuffer[512];
  size_t m_nBufferUsed = 0;
  size_t m_nBufferPos = 0;
};

// One sentence for a user who may not open `device`: how to get access.
std::string PortAccessAdvice(const std::string& device);

}  // namespace platform
