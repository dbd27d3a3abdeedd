/*
 * Sets and reads a tty's rate through termios2, where BOTHER makes the kernel use c_ispeed and
 * c_ospeed as plain numbers.
 */
#include "platform/SerialRate.h"

#include <asm/termbits.h>
#include <sys/ioctl.h>

namespace platform {

bool SetArbitraryBaudRate(int fd, uint32_t nBaudRate) {
  termios2 tio{};
  if (::ioctl(fd, TCGETS2, &tio) != 0) return false;
  // Clears the speed code of the output direction and, shifted by IBSHIFT, of the input direction.
  tio.c_cflag &= ~static_cast<tcflag_t>(CBAUD | (CBAUD << IBSHIFT));
  tio.c_cflag |= BOTHER | (BOTHER << IBSHIFT);
  tio.c_ispeed = nBaudRate;
  tio.c_ospeed = nBaudRate;
  return ::ioctl(fd, TCSETS2, &tio) == 0;
}

bool GetBaudRate(int fd, uint32_t& nBaudRate) {
  termios2 tio{};
  if (::ioctl(fd, TCGETS2, &tio) != 0) return false;
  nBaudRate = tio.c_ospeed;
  return true;
}

}  // namespace platform
