// The serial devices of this machine as a user can reach them: which device
// nodes there are, their stable names under /dev/serial/by-id, and whether
// one can be opened at this moment (and why not).
#pragma once

#include <string>
#include <vector>

namespace platform {

enum class DeviceAccess {
  Opens,         // it can be opened now (it was closed again at once)
  NoPermission,  // it exists, but this user may not open it
  Busy,          // another program holds it exclusively
  NoHardware,    // a node without a port behind it
  Missing,       // there is no such device
  Failed,        // any other reason
};

struct DeviceProbe {
  DeviceAccess eAccess = DeviceAccess::Failed;
  int nError = 0;  // errno of the failed open or query
};

// Opens the device for reading and writing (not as controlling terminal, not
// blocking) and closes it again. With bCheckUart a legacy UART node whose
// driver found no chip (serial type "unknown") counts as NoHardware.
DeviceProbe ProbeSerialDevice(const std::string& path, bool bCheckUart);

// The nodes ttyS*, ttyUSB* and ttyACM* of the folder, in that order and by
// number within each kind (ttyS2 before ttyS10).
std::vector<std::string> SerialDeviceNodes(const std::string& devRoot = "/dev");

// A stable name of a device and the node it stands for.
struct DeviceLink {
  std::string strLink;    // e.g. /dev/serial/by-id/usb-Maker_Adapter-if00-port0
  std::string strTarget;  // the node, links resolved: /dev/ttyUSB0
};
// The links of <devRoot>/serial/by-id, sorted by name.
std::vector<DeviceLink> SerialDeviceLinks(const std::string& devRoot = "/dev");

// The path with every link resolved, or the path itself when it cannot be.
std::string CanonicalDevicePath(const std::string& path);

// The system's text for an errno value ("Permission denied").
std::string ErrorText(int nError);

// One sentence that tells a user how to get access to a device that refused
// them: the group that owns it (dialout on Debian), or the toolkit's udev
// rule for the register's USB adapter.
std::string PermissionAdvice(const std::string& device);

}  // namespace platform
