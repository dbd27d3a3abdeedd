/*
 * Builds the list of ports a user can choose. It starts with a fixed USB entry, then adds each
 * probed device node that opens or refuses only for lack of permission, then each of the user's
 * extra ports not yet listed. A node is named by the stable link pointing at it when there is one.
 * The node, link and extra-port lists and the probe all come in a PortSources, which
 * SystemPortSources fills from this machine. Repeats are caught by comparing canonical device
 * paths. CheckPortArgument judges one chosen argument, and only a permission refusal makes it
 * unavailable.
 */
#include "exchange/PortList.h"

#include <algorithm>

#include "common/Profile.h"
#include "exchange/TransferCommand.h"
#include "platform/TextCodec.h"

namespace exchange {

namespace {

const char kUsbEntry[] = "USB";
const char kUsbArgument[] = "0";
const char kLegacyUartPrefix[] = "ttyS";

// Takes the last path component and tests whether it begins with the prefix. Without a slash, npos
// + 1 wraps to 0 and the whole string is used. Subtracting one from sizeof drops the terminating
// NUL. Example: "/dev/ttyS0" gives "ttyS0", which matches.
bool IsLegacyUart(const std::string& node) {
  const std::string name = node.substr(node.rfind('/') + 1);
  return name.compare(0, sizeof kLegacyUartPrefix - 1, kLegacyUartPrefix) == 0;
}

PortEntry UsbEntry() {
  PortEntry usb;
  usb.strName = kUsbEntry;
  usb.strArgument = kUsbArgument;
  return usb;
}

PortEntry EntryOf(const std::string& name, const platform::DeviceProbe& probe) {
  PortEntry entry;
  entry.strName = name;
  entry.strArgument = name;
  // Only a device that opens is available. Any other probe result carries the error text, and a
  // permission refusal also gets advice for this name.
  entry.bAvailable = probe.eAccess == platform::DeviceAccess::Opens;
  if (!entry.bAvailable) entry.strReason = platform::ErrorText(probe.nError);
  if (probe.eAccess == platform::DeviceAccess::NoPermission) entry.strAdvice = platform::PermissionAdvice(name);
  return entry;
}

// The stable name of a node, "" when it has none.
std::string LinkTo(const std::vector<platform::DeviceLink>& links, const std::string& node) {
  // The node is compared in canonical form against each link's target, and the first link that
  // matches wins.
  const std::string target = platform::CanonicalDevicePath(node);
  for (const platform::DeviceLink& link : links)
    if (link.strTarget == target) return link.strLink;
  return std::string();
}

}  // namespace

std::vector<PortEntry> BuildPortList(const PortSources& sources) {
  // USB always comes first and is never probed.
  std::vector<PortEntry> entries{UsbEntry()};
  std::vector<std::string> listed;  // devices with links resolved, so that an extra port is listed once
  for (const std::string& node : sources.nodes) {
    // Only nodes named like a legacy UART ask the probe to check for a chip behind them.
    const platform::DeviceProbe probe = sources.probe(node, IsLegacyUart(node));
    // Devices without hardware, held by another program, or gone are left out.
    if (probe.eAccess != platform::DeviceAccess::Opens && probe.eAccess != platform::DeviceAccess::NoPermission)
      continue;
    const std::string link = LinkTo(sources.links, node);
    // With a link, the entry shows and passes the link and keeps the node in strDevice.
    // Availability still comes from probing the node.
    PortEntry entry = EntryOf(link.empty() ? node : link, probe);
    if (!link.empty()) entry.strDevice = node;
    entries.push_back(entry);
    // Recorded in canonical form, the same form the extra-port loop compares against.
    listed.push_back(platform::CanonicalDevicePath(node));
  }
  // The user named these: they are listed even when they do not open now.
  for (const std::string& port : sources.extraPorts) {
    const std::string device = platform::CanonicalDevicePath(port);
    if (std::find(listed.begin(), listed.end(), device) != listed.end()) continue;
    // Extra ports are never filtered by probe result and are probed without the UART check. The
    // port text serves as both name and argument.
    entries.push_back(EntryOf(port, sources.probe(port, false)));
    listed.push_back(device);
  }
  return entries;
}

PortSources SystemPortSources(const std::string& extraPorts, const std::string& devRoot) {
  return PortSources{platform::SerialDeviceNodes(devRoot), platform::SerialDeviceLinks(devRoot),
                     SplitExtraPorts(extraPorts), platform::ProbeSerialDevice};
}

std::vector<std::string> SplitExtraPorts(const std::string& text) {
  std::vector<std::string> ports;
  size_t begin = 0;
  // The loop runs while begin <= size, so a last segment after the final ';' is still read. Each
  // segment is trimmed of blanks and tabs and dropped when empty. Example: " /dev/a ; ;/dev/b"
  // gives "/dev/a" and "/dev/b"; "" gives nothing.
  while (begin <= text.size()) {
    size_t end = std::min(text.find(';', begin), text.size());
    std::string port = text.substr(begin, end - begin);
    port.erase(0, port.find_first_not_of(" \t"));
    port.erase(port.find_last_not_of(" \t") + 1);
    if (!port.empty()) ports.push_back(port);
    begin = end + 1;
  }
  return ports;
}

std::string ExtraPortsSetting(const std::wstring& profilePath) {
  // Reads the ExtraPorts key of the [COM SETTING] section, as UTF-8 for SplitExtraPorts.
  return platform::WideToUtf8(ReadProfileString(profilePath, L"COM SETTING", L"ExtraPorts"));
}

PortEntry CheckPortArgument(const std::string& argument) {
  const std::string device = DeviceOfPortArgument(argument);
  // An empty device means the USB adapter (argument "0"), which gets the fixed entry without a
  // probe.
  if (device.empty()) return UsbEntry();
  const platform::DeviceProbe probe = platform::ProbeSerialDevice(device, false);
  PortEntry entry = EntryOf(device, probe);
  entry.strArgument = argument;
  // Unlike the list, only a permission refusal marks it unavailable. Other failures clear the
  // reason and stay available.
  entry.bAvailable = probe.eAccess != platform::DeviceAccess::NoPermission;
  if (entry.bAvailable) entry.strReason.clear();
  return entry;
}

}  // namespace exchange
