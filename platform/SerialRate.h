// The kernel's arbitrary-rate interface for a tty (termios2 with BOTHER).
// It lives apart from the termios port because its kernel header cannot be
// included together with the C library's <termios.h>.
#pragma once

#include <cstdint>

namespace platform {

// Sets both directions of the open tty to `nBaudRate`, which need not be one
// of the standard speed constants. False when the driver refuses it.
bool SetArbitraryBaudRate(int fd, uint32_t nBaudRate);

// The output rate the tty is set to, as the kernel reports it.
bool GetBaudRate(int fd, uint32_t& nBaudRate);

}  // namespace platform
