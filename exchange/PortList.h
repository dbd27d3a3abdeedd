// The ports a user can choose, as the transfer dialog and ecrtool list them:
// "USB" (the register's USB adapter) first, then every serial device that
// opens now, by its stable /dev/serial/by-id name where it has one, then the
// extra ports named in Tillora.ini. A device that refuses this user is
// listed as not available, with the reason and how to get access.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "platform/SerialDevices.h"

namespace exchange {

struct PortEntry {
  std::string strName;      // what the list shows and the transfer program gets: "USB" or a path
  std::string strDevice;    // the node behind a stable name, "" when it is the name itself
  std::string strArgument;  // the port argument: "0" for USB, else the path
  bool bAvailable = true;
  std::string strReason;    // why it is not available
  std::string strAdvice;    // how to get access, for a device that refused this user
};

// Where the entries come from; the probe opens a device (and with its second
// argument checks a legacy UART for a chip behind it).
struct PortSources {
  std::vector<std::string> nodes;
  std::vector<platform::DeviceLink> links;
  std::vector<std::string> extraPorts;
  std::function<platform::DeviceProbe(const std::string& path, bool bCheckUart)> probe;
};

std::vector<PortEntry> BuildPortList(const PortSources& sources);

// This machine's devices under devRoot with the extra ports (";"-separated).
PortSources SystemPortSources(const std::string& extraPorts, const std::string& devRoot = "/dev");
std::vector<std::string> SplitExtraPorts(const std::string& text);
// [COM SETTING] ExtraPorts of a Tillora.ini, "" when there is none.
std::string ExtraPortsSetting(const std::wstring& profilePath);

// The entry of one port argument as a user chose it: not available when the
// device refuses this user (other failures are the transfer program's to report).
PortEntry CheckPortArgument(const std::string& argument);

}  // namespace exchange
