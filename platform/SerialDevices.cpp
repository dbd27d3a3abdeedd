/*
 * Finds serial device nodes and reports why one cannot be used. SerialDeviceNodes lists a folder
 * for ttyS, ttyUSB and ttyACM names and sorts them by kind, then by number; SerialDeviceLinks
 * resolves the by-id links to their devices. ProbeSerialDevice opens a node without blocking or
 * taking it as the controlling terminal, then maps the errno to a DeviceAccess. PermissionAdvice
 * builds the text for a permission refusal from the node's owning group.
 */
#include "platform/SerialDevices.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <grp.h>
#include <iterator>
#include <linux/serial.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {

namespace {

constexpr const char* kNodePrefixes[] = {"ttyS", "ttyUSB", "ttyACM"};
constexpr int kNoKind = -1;

// The kind (index of its prefix) and number of a node name, or kNoKind.
int NodeKind(const std::string& name, long& number) {
  // The prefix order is the kind order used in sorting. A name is taken only when nothing but
  // digits follows the prefix, so "ttyS" alone or "ttyS0a" is skipped.
  for (int kind = 0; kind < static_cast<int>(std::size(kNodePrefixes)); ++kind) {
    const std::string prefix = kNodePrefixes[kind];
    if (name.size() <= prefix.size() || name.compare(0, prefix.size(), prefix) != 0) continue;
    const std::string digits = name.substr(prefix.size());
    if (!std::all_of(digits.begin(), digits.end(), [](char ch) { return ch >= '0' && ch <= '9'; })) continue;
    number = std::strtol(digits.c_str(), nullptr, 10);
    return kind;
  }
  return kNoKind;
}

std::vector<std::string> FolderEntries(const std::string& folder) {
  std::vector<std::string> names;
  DIR* dir = ::opendir(folder.c_str());
  if (!dir) return names;
  while (const dirent* entry = ::readdir(dir))
    if (entry->d_name[0] != '.') names.push_back(entry->d_name);
  ::closedir(dir);
  return names;
}

DeviceAccess AccessOfError(int nError) {
  switch (nError) {
    case EACCES:
    case EPERM: return DeviceAccess::NoPermission;
    case EBUSY: return DeviceAccess::Busy;
    case EIO:
    case ENXIO:
    case ENODEV: return DeviceAccess::NoHardware;
    case ENOENT: return DeviceAccess::Missing;
    default: return DeviceAccess::Failed;
  }
}

bool UartMissing(int fd) {
  serial_struct info {};
  // Only a successful ioctl that reports PORT_UNKNOWN counts as missing; a node that rejects
  // TIOCGSERIAL is not marked.
  return ::ioctl(fd, TIOCGSERIAL, &info) == 0 && info.type == PORT_UNKNOWN;
}

std::string GroupName(gid_t gid) {
  group entry {};
  group* found = nullptr;
  // The group record's strings must fit in 16384 bytes; a larger record makes the lookup fail, and
  // the name comes back empty.
  std::vector<char> buffer(16384);
  if (::getgrgid_r(gid, &entry, buffer.data(), buffer.size(), &found) != 0 || !found) return std::string();
  return found->gr_name;
}

}  // namespace

DeviceProbe ProbeSerialDevice(const std::string& path, bool bCheckUart) {
  DeviceProbe probe;
  int fd = ::open(path.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) {
    probe.nError = errno;
    probe.eAccess = AccessOfError(probe.nError);
    return probe;
  }
  // The UART check runs only when bCheckUart asks for it; a node that opens but reports no UART
  // counts as no hardware.
  probe.eAccess = bCheckUart && UartMissing(fd) ? DeviceAccess::NoHardware : DeviceAccess::Opens;
  ::close(fd);
  return probe;
}

std::vector<std::string> SerialDeviceNodes(const std::string& devRoot) {
  struct Node {
    int nKind;
    long nNumber;
    std::string strName;
  };
  std::vector<Node> nodes;
  for (const std::string& name : FolderEntries(devRoot)) {
    long number = 0;
    int kind = NodeKind(name, number);
    if (kind != kNoKind) nodes.push_back({kind, number, name});
  }
  // Sorting by number rather than by name puts ttyS2 before ttyS10.
  std::sort(nodes.begin(), nodes.end(), [](const Node& a, const Node& b) {
    return a.nKind != b.nKind ? a.nKind < b.nKind : a.nNumber < b.nNumber;
  });
  std::vector<std::string> paths;
  for (const Node& node : nodes) paths.push_back(devRoot + "/" + node.strName);
  return paths;
}

std::vector<DeviceLink> SerialDeviceLinks(const std::string& devRoot) {
  const std::string folder = devRoot + "/serial/by-id";
  std::vector<std::string> names = FolderEntries(folder);
  std::sort(names.begin(), names.end());
  std::vector<DeviceLink> links;
  for (const std::string& name : names) {
    const std::string link = folder + "/" + name;
    links.push_back({link, CanonicalDevicePath(link)});
  }
  return links;
}

std::string CanonicalDevicePath(const std::string& path) {
  char resolved[PATH_MAX];
  // When realpath fails, for example on a dangling link, the path is returned as given.
  return ::realpath(path.c_str(), resolved) ? std::string(resolved) : path;
}

std::string ErrorText(int nError) {
  char buffer[256];
  return ::strerror_r(nError, buffer, sizeof buffer);
}

std::string PermissionAdvice(const std::string& device) {
  struct stat info {};
  const std::string group = ::stat(device.c_str(), &info) == 0 ? GroupName(info.st_gid) : std::string();
  // The group is named only when it is not root and has both read and write on the node; a failed
  // stat or any other case falls back to the dialout advice.
  const bool bGroupGrants = !group.empty() && group != "root" && (info.st_mode & S_IRGRP) && (info.st_mode & S_IWGRP);
  const std::string join = bGroupGrants ? "join the group " + group + " that owns " + device
                                        : "have " + device + " given to the group dialout and join that group";
  return "To get access, " + join + " (sudo adduser $USER " + (bGroupGrants ? group : std::string("dialout")) +
         ", then log out and in again), or for the register's USB adapter install the toolkit's package, whose "
         "udev rule gives the adapter to the logged-in user.";
}

}  // namespace platform
