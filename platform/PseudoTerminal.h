// The far end of a serial line for a simulated device: the master side of a
// pseudo-terminal, whose slave side a program opens as its serial port.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace platform {

class CPseudoTerminal {
 public:
  CPseudoTerminal() = default;
  ~CPseudoTerminal();
  CPseudoTerminal(const CPseudoTerminal&) = delete;
  CPseudoTerminal& operator=(const CPseudoTerminal&) = delete;

  // Creates the pair: the slave side raw from the start (nothing is echoed
  // before the program sets its own mode) and held open, so that the master
  // sees no hang-up between the programs that open it one after the other.
  bool Create();
  const std::string& DevicePath() const { return m_strDevice; }
  int Descriptor() const { return m_nMaster; }

  // Never block: the count moved, 0 when nothing can move now, -1 when the
  // line failed (a read also fails once every program let go of the slave).
  long Read(uint8_t* buffer, size_t size);
  long Write(const uint8_t* data, size_t size);
  // Drops what the program wrote and nobody has read yet.
  void DiscardInput();
  // Lets the next program open the slave even if the last one left it exclusive.
  void ReleaseExclusive();
  // Lets go of the slave side held since Create: the next read fails once
  // the program on the slave side has closed it too.
  void ReleaseSlave();

 private:
  int m_nMaster = -1;
  int m_nSlave = -1;
  std::string m_strDevice;
};

}  // namespace platform
