/*
 * Gives the rest of the program file access on POSIX, using wide-string paths that are turned into
 * UTF-8 native names. When an exact name is missing, a case-insensitive match is found, either by
 * trying each upper and lower spelling of an ASCII name or by reading the folder through. Folder
 * listings filter entries by wildcard and skip write temporaries. Reads can be capped in size.
 * CAtomicFileWriter goes Open, then Write any number of times, then Commit or Abort. A regular
 * target is written into a locked temporary in its folder and renamed over the target after
 * following links. Temporaries left unlocked are removed as stale before new writes.
 */
#include "platform/FileSystem.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstring>
#include <strings.h>

#include "platform/FolderIndex.h"
#include "platform/TextCodec.h"

namespace platform {
namespace {

// An empty path opens the current folder. Copying is deleted so closedir runs exactly once.
struct Dir {
  explicit Dir(const std::string& path) : handle(opendir(path.empty() ? "." : path.c_str())) {}
  ~Dir() { if (handle) closedir(handle); }
  Dir(const Dir&) = delete;
  Dir& operator=(const Dir&) = delete;
  DIR* handle;
};

// write may take only part of the buffer, so the loop goes on from where it stopped and retries
// after EINTR. On any other error it returns false, possibly after writing some bytes. A size of 0
// returns true without writing.
bool WriteAll(int fd, const uint8_t* data, size_t size) {
  while (size > 0) {
    ssize_t n = write(fd, data, size);
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    data += n;
    size -= static_cast<size_t>(n);
  }
  return true;
}

constexpr char kTempPrefix[] = ".ecr-write-";
constexpr size_t kTempRandomChars = 6;  // the XXXXXX of mkstemp
constexpr int kMaxLinkHops = 40;        // the kernel's own limit

// The name must be the prefix plus exactly 6 characters. For example, ".ecr-write-a1B2c3" is 11 +
// 6 = 17 characters and matches, while ".ecr-write-ab" does not.
bool IsTemporaryName(const std::string& name) {
  const size_t prefix = sizeof kTempPrefix - 1;
  return name.size() == prefix + kTempRandomChars && name.compare(0, prefix, kTempPrefix) == 0;
}

// "/x" gives "/", "a/b" gives "a", and a bare "b" gives ".". The result is always a folder that
// can be opened, never an empty string.
std::string NarrowFolderOf(const std::string& path) {
  size_t slash = path.find_last_of('/');
  if (slash == std::string::npos) return ".";
  return path.substr(0, slash == 0 ? 1 : slash);
}

// Common errors get short phrases that fit after a file name. Any other error gets the system's
// strerror text.
std::string ErrorWords(int error) {
  switch (error) {
    case ENOENT: return "no such file";
    case EACCES:
    case EPERM: return "permission denied";
    case EISDIR: return "is a directory";
    case EROFS: return "is on a read-only file system";
    default: return std::strerror(error);
  }
}

// The file that a write to `path` lands in: symbolic links are followed to
// their last target, which need not exist yet.
std::string FinalTarget(std::string path) {
  for (int hop = 0; hop < kMaxLinkHops; ++hop) {
    struct stat st;
    if (lstat(path.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) return path;
    char buffer[PATH_MAX];
    // readlink does not end the text with a zero, so only the n bytes it returns are used. If it
    // fails, the current path is taken as the target.
    ssize_t n = readlink(path.c_str(), buffer, sizeof buffer - 1);
    if (n <= 0) return path;
    std::string link(buffer, static_cast<size_t>(n));
    // A relative link is taken from the link's own folder, without normalising. For example,
    // "/d/a" pointing at "../b" becomes "/d/../b".
    path = link[0] == '/' ? link : NarrowFolderOf(path) + "/" + link;
  }
  return path;  // a loop of links: the write fails as the system decides
}

// Only these four spellings count as standard output. Any other alias goes through ordinary path
// handling.
bool IsStandardOutput(const std::wstring& path) {
  return path == L"-" || path == L"/dev/stdout" || path == L"/dev/fd/1" || path == L"/proc/self/fd/1";
}

// What a write finds at its target.
enum TargetKind { TARGET_NEW, TARGET_REGULAR, TARGET_STREAM, TARGET_STDOUT, TARGET_REFUSED };
// strPath stays empty for standard output. st holds data only when stat succeeded.
struct Target {
  TargetKind kind = TARGET_REFUSED;
  std::string strPath;     // after case look-up and links
  std::string strProblem;  // why the target is refused
  struct stat st {};
};

// With an index, only the file name of path is handed to its Resolve. Without one, ResolvePath
// matches the case inside the path's own folder. Links are then followed and stat classifies what
// lies at the end. A missing file is TARGET_NEW; any other stat error refuses the target.
Target ExamineTarget(const std::wstring& path, CFolderIndex* index = nullptr) {
  Target target;
  if (IsStandardOutput(path)) {
    target.kind = TARGET_STDOUT;
    return target;
  }
  const std::wstring resolved = index ? index->Resolve(FileNameOf(path)) : ResolvePath(path);
  target.strPath = FinalTarget(NativePath(resolved));
  if (stat(target.strPath.c_str(), &target.st) != 0) {
    if (errno == ENOENT) target.kind = TARGET_NEW;
    else target.strProblem = ErrorWords(errno);
    return target;
  }
  const mode_t mode = target.st.st_mode;
  if (S_ISDIR(mode)) {
    target.strProblem = "is a directory";
  } else if (S_ISCHR(mode) || S_ISFIFO(mode)) {
    target.kind = TARGET_STREAM;
  } else if (!S_ISREG(mode)) {
    target.strProblem = "is not a regular file";
  } else if ((mode & 0222) == 0) {
    // Even for root: nobody meant such a file to change.
    target.strProblem = "is write-protected";
  } else if (access(target.strPath.c_str(), W_OK) != 0) {
    target.strProblem = ErrorWords(errno);
  } else {
    target.kind = TARGET_REGULAR;
  }
  return target;
}

// Removes the temporary files of writes that were killed: ours by name, and
// not locked, since a running write holds the lock on its file to the end.
void RemoveStaleTemporaries(const std::string& folder) {
  Dir dir(folder);
  if (!dir.handle) return;
  while (dirent* entry = readdir(dir.handle)) {
    if (!IsTemporaryName(entry->d_name)) continue;
    const std::string path = folder + "/" + entry->d_name;
    // O_NOFOLLOW keeps a link with a temporary's name from being opened, and O_NONBLOCK keeps a
    // FIFO from stalling the open.
    int fd = open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) continue;
    struct stat held, named;
    // The lock is tried without waiting, so a running write keeps its file. The lstat afterwards
    // checks that the name still refers to the locked inode before unlinking.
    if (fstat(fd, &held) == 0 && S_ISREG(held.st_mode) && flock(fd, LOCK_EX | LOCK_NB) == 0 &&
        lstat(path.c_str(), &named) == 0 && named.st_ino == held.st_ino && named.st_dev == held.st_dev)
      unlink(path.c_str());
    close(fd);
  }
}

// A new temporary file in the folder, locked for the whole write; -1 on failure.
int CreateLockedTemporary(const std::string& folder, std::string& name) {
  // If mkostemp itself fails, the function gives up at once. Only losing the file to a clean-up
  // leads to another try, up to 8 in all.
  for (int attempt = 0; attempt < 8; ++attempt) {
    std::string pattern = folder + "/" + kTempPrefix + std::string(kTempRandomChars, 'X');
    int fd = mkostemp(pattern.data(), O_CLOEXEC);
    if (fd < 0) return -1;
    // Another write's clean-up may have taken the file between its creation
    // and the lock; then a fresh one is made.
    struct stat st;
    // The lock waits here only for a clean-up holding it briefly. After that, a link count of 0
    // shows the file was unlinked and so has no name to rename.
    if (flock(fd, LOCK_EX) == 0 && fstat(fd, &st) == 0 && st.st_nlink > 0) {
      name = pattern;
      return fd;
    }
    close(fd);
  }
  return -1;
}

// The process's file-creation mask, read without changing it: umask() can
// only be asked by setting it, which races with files other threads create.
mode_t CurrentUmask() {
  std::FILE* status = std::fopen("/proc/self/status", "r");
  unsigned mask = 022;  // the usual mask, should /proc be missing
  char line[256];
  // The lines are read until the "Umask:" line is parsed as octal. If that line is missing, the
  // 022 default stays.
  while (status && std::fgets(line, sizeof line, status))
    if (std::sscanf(line, "Umask: %o", &mask) == 1) break;
  if (status) std::fclose(status);
  return static_cast<mode_t>(mask & 0777);
}

// For example, a mask of 022 gives 0644 and a mask of 077 gives 0600.
mode_t NewFileMode() { return 0666 & ~CurrentUmask(); }

// The folder is fsynced so that a rename into it lasts. Failures are ignored, because the data has
// already been written.
void SyncFolder(const std::string& folder) {
  int fd = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  fsync(fd);
  close(fd);
}

// Names compared ignoring case: plain ASCII bytes directly, anything else
// through the wide characters.
bool IsAscii(const char* text) {
  for (; *text; ++text)
    if (static_cast<unsigned char>(*text) >= 0x80) return false;
  return true;
}

// strcasecmp is used only when both names are ASCII. Otherwise the entry is decoded and compared
// as wide characters.
bool SameNameIgnoringCase(const char* entry, const std::string& narrow, bool narrowAscii, const std::wstring& name) {
  if (narrowAscii && IsAscii(entry)) return strcasecmp(entry, narrow.c_str()) == 0;
  return EqualsNoCase(FromNativePath(entry), name);
}

// A name of plain ASCII equals, ignoring case, only its own spellings in
// upper and lower case; with few letters, trying each of them is cheaper
// than reading a large folder through. The folder's own size tells how
// large it is, about this many bytes per entry.
constexpr size_t kMaxProbedLetters = 10;
constexpr off_t kFolderBytesPerEntry = 32;
constexpr off_t kEntriesPerProbe = 16;  // a failed look-up costs about as much as reading this many entries

// Whatever the locale says: the file system's names are bytes.
bool IsAsciiLetter(char ch) { return (ch >= 'A' && ch <= 'Z') || (ch >= 'a' && ch <= 'z'); }

enum ProbeOutcome { PROBE_NONE, PROBE_ONE, PROBE_UNDECIDED };

// Looks up every spelling of the ASCII name; PROBE_UNDECIDED when reading
// the folder is the cheaper way, or when several spellings exist (then the
// directory order picks one).
ProbeOutcome ProbeSpellings(const std::string& folder, const std::string& name, std::string& found) {
  // The positions of the letters are collected; digits, dots and other bytes stay as they are in
  // every spelling.
  std::vector<size_t> letters;
  for (size_t i = 0; i < name.size(); ++i)
    if (IsAsciiLetter(name[i])) letters.push_back(i);
  // More than 10 letters would mean over 1024 spellings, so the folder is read instead.
  if (letters.size() > kMaxProbedLetters) return PROBE_UNDECIDED;
  const int folderFd = open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (folderFd < 0) return PROBE_UNDECIDED;
  const size_t spellings = size_t{1} << letters.size();
  struct stat st;
  ProbeOutcome outcome = PROBE_UNDECIDED;
  // For example, "ab.ecr" has 5 letters and so 32 spellings. Probing is used only if the folder's
  // size divided by 32 is at least 32 * 16 = 512, which means a folder of 16384 bytes or more.
  if (fstat(folderFd, &st) == 0 && st.st_size / kFolderBytesPerEntry >= static_cast<off_t>(spellings) * kEntriesPerProbe) {
    outcome = PROBE_NONE;
    std::string spelling = name;
    for (size_t mask = 0; mask < spellings && outcome != PROBE_UNDECIDED; ++mask) {
      for (size_t bit = 0; bit < letters.size(); ++bit) {
        // Clearing bit 0x20 gives the upper-case letter, and a set mask bit turns it lower. For
        // "ab", masks 0 to 3 give "AB", "aB", "Ab" and "ab".
        const char upper = static_cast<char>(name[letters[bit]] & ~0x20);
        spelling[letters[bit]] = mask >> bit & 1 ? static_cast<char>(upper | 0x20) : upper;
      }
      // Any entry counts, as in a listing: a dangling link too.
      if (fstatat(folderFd, spelling.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0) continue;
      // The first hit gives PROBE_ONE. A second hit makes the result undecided, which also ends
      // the loop.
      outcome = outcome == PROBE_NONE ? PROBE_ONE : PROBE_UNDECIDED;
      found = spelling;
    }
  }
  close(folderFd);
  return outcome;
}

bool IsDotEntry(const char* name) { return std::strcmp(name, ".") == 0 || std::strcmp(name, "..") == 0; }

// The time is turned into nanoseconds. For example, 2 s and 5 ns gives 2000000005.
FileStatus StatusOf(const struct stat& st) {
  FileStatus status;
  status.bExists = true;
  status.bDirectory = S_ISDIR(st.st_mode);
  status.bRegular = S_ISREG(st.st_mode);
  status.nSize = static_cast<uint64_t>(st.st_size);
  status.nModifiedNs = static_cast<int64_t>(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec;
  return status;
}

}  // namespace

// An empty folder returns the name unchanged. A folder that already ends in a slash does not get a
// second one.
std::wstring JoinPath(const std::wstring& folder, const std::wstring& name) {
  if (folder.empty()) return name;
  if (folder.back() == L'/') return folder + name;
  return folder + L"/" + name;
}

// Unlike NarrowFolderOf, a bare name gives an empty folder here, not ".". "/a" still gives "/".
std::wstring FolderOf(const std::wstring& path) {
  size_t slash = path.find_last_of(L'/');
  return slash == std::wstring::npos ? std::wstring() : path.substr(0, slash == 0 ? 1 : slash);
}

std::wstring FileNameOf(const std::wstring& path) {
  size_t slash = path.find_last_of(L'/');
  return slash == std::wstring::npos ? path : path.substr(slash + 1);
}

std::string NativePath(const std::wstring& path) { return WideToUtf8(path); }
std::wstring FromNativePath(const std::string& path) { return Utf8ToWide(path); }

// An exact match is tried first. Only ASCII names are probed spelling by spelling; other names go
// straight to reading the folder, which returns the first match in directory order. If the folder
// cannot be opened or nothing matches, the exact path is returned.
std::wstring ResolveInFolder(const std::wstring& folder, const std::wstring& name) {
  std::wstring exact = JoinPath(folder, name);
  struct stat st;
  if (stat(NativePath(exact).c_str(), &st) == 0) return exact;
  const std::string narrow = NativePath(name);
  const bool narrowAscii = IsAscii(narrow.c_str());
  std::string spelling;
  switch (narrowAscii ? ProbeSpellings(NativePath(folder), narrow, spelling) : PROBE_UNDECIDED) {
    // Probing showed that no spelling exists, so reading the folder would find nothing either.
    case PROBE_NONE: return exact;
    case PROBE_ONE: return JoinPath(folder, FromNativePath(spelling));
    case PROBE_UNDECIDED: break;
  }
  Dir dir(NativePath(folder));
  if (!dir.handle) return exact;
  while (dirent* entry = readdir(dir.handle))
    if (SameNameIgnoringCase(entry->d_name, narrow, narrowAscii, name))
      return JoinPath(folder, FromNativePath(entry->d_name));
  return exact;
}

// The names come in directory order. Unlike ForEachEntry, write temporaries are included here.
std::vector<std::wstring> ListNames(const std::wstring& folder) {
  std::vector<std::wstring> names;
  Dir dir(NativePath(folder));
  if (!dir.handle) return names;
  while (dirent* entry = readdir(dir.handle))
    if (!IsDotEntry(entry->d_name)) names.push_back(FromNativePath(entry->d_name));
  return names;
}

// The folder part keeps its trailing slash, and JoinPath then adds no second one. For example,
// "/x" is looked up in "/".
std::wstring ResolvePath(const std::wstring& path) {
  size_t slash = path.find_last_of(L'/');
  if (slash == std::wstring::npos) return ResolveInFolder(L"", path);
  return ResolveInFolder(path.substr(0, slash + 1), path.substr(slash + 1));
}

// '?' matches any one character, and letters match ignoring case. For example, "*.ECR" against
// "clerk.ecr" first lets '*' match nothing, then grows it one character at a time until ".ecr"
// lines up. Stars left at the end match the empty rest.
bool MatchWildcard(const std::wstring& pattern, const std::wstring& name) {
  // Iterative matcher with one back-tracking point for the last '*'.
  size_t p = 0, n = 0, starP = std::wstring::npos, starN = 0;
  while (n < name.size()) {
    if (p < pattern.size() && (pattern[p] == L'?' ||
                               (pattern[p] != L'*' && ToUpperChar(pattern[p]) == ToUpperChar(name[n])))) {
      ++p;
      ++n;
    } else if (p < pattern.size() && pattern[p] == L'*') {
      starP = p++;
      starN = n;
    } else if (starP != std::wstring::npos) {
      p = starP + 1;
      n = ++starN;
    } else {
      return false;
    }
  }
  while (p < pattern.size() && pattern[p] == L'*') ++p;
  return p == pattern.size();
}

// fstatat with flags 0 follows links and works relative to the open folder, so it is valid only
// while ForEachEntry's folder is still open. On failure a default FileStatus is returned.
FileStatus CFolderEntry::Status() const {
  struct stat st;
  if (fstatat(m_nFolderFd, m_pNativeName, &st, 0) != 0) return FileStatus();
  return StatusOf(st);
}

// d_type answers directly, except for links and for file systems that report DT_UNKNOWN, which
// need a stat.
bool CFolderEntry::IsRegularFile() const {
  if (m_nType == DT_REG) return true;
  if (m_nType != DT_LNK && m_nType != DT_UNKNOWN) return false;
  return Status().bRegular;
}

// Dot entries and write temporaries are never passed on. The callback returns false to stop the
// walk. The entry refers to readdir's buffer, so it is valid only during the call.
void ForEachEntry(const std::wstring& folder, const std::wstring& pattern,
                  const std::function<bool(const CFolderEntry&)>& onEntry) {
  Dir dir(NativePath(folder));
  if (!dir.handle) return;
  const int folderFd = dirfd(dir.handle);
  while (dirent* entry = readdir(dir.handle)) {
    if (IsDotEntry(entry->d_name) || IsTemporaryName(entry->d_name)) continue;
    std::wstring name = FromNativePath(entry->d_name);
    if (!MatchWildcard(pattern, name)) continue;
    if (!onEntry(CFolderEntry(folderFd, entry->d_name, entry->d_type, std::move(name)))) return;
  }
}

void ForEachFoundFile(const std::wstring& folder, const std::wstring& pattern,
                      const std::function<bool(const FoundFile&)>& onFile) {
  ForEachEntry(folder, pattern, [&folder, &onFile](const CFolderEntry& entry) {
    const FileStatus status = entry.Status();
    // Entries that are not regular files, or whose stat failed, are skipped while the walk
    // continues.
    return !status.bRegular || onFile(FoundFile{JoinPath(folder, entry.Name()), status});
  });
}

std::vector<FoundFile> FindFilesWithStatus(const std::wstring& folder, const std::wstring& pattern) {
  std::vector<FoundFile> found;
  ForEachFoundFile(folder, pattern, [&found](const FoundFile& file) {
    found.push_back(file);
    return true;
  });
  return found;
}

bool AnyFileMatches(const std::wstring& folder, const std::wstring& pattern) {
  bool any = false;
  ForEachEntry(folder, pattern, [&any](const CFolderEntry& entry) {
    any = entry.IsRegularFile();
    return !any;  // one is enough
  });
  return any;
}

std::vector<std::wstring> FindFiles(const std::wstring& folder, const std::wstring& pattern) {
  std::vector<std::wstring> found;
  ForEachEntry(folder, pattern, [&folder, &found](const CFolderEntry& entry) {
    if (entry.IsRegularFile()) found.push_back(JoinPath(folder, entry.Name()));
    return true;
  });
  return found;
}

// No case look-up is done here; an empty path or a failed stat gives a default FileStatus.
FileStatus GetFileStatusExact(const std::wstring& path) {
  struct stat st;
  if (path.empty() || stat(NativePath(path).c_str(), &st) != 0) return FileStatus();
  return StatusOf(st);
}

FileStatus GetFileStatus(const std::wstring& path) {
  if (path.empty()) return FileStatus();
  // The exact name first: only a miss looks through the folder.
  FileStatus exact = GetFileStatusExact(path);
  if (exact.bExists) return exact;
  const std::wstring resolved = ResolvePath(path);
  // When the look-up found no other spelling, the path is not checked a second time.
  return resolved == path ? exact : GetFileStatusExact(resolved);
}

// The file is read in 4 KiB chunks up to maxBytes. Only a missing name leads to a case-insensitive
// second try. Directories are refused. On a read error, the result is false but bytes keeps what
// was read.
bool ReadFileBytes(const std::wstring& path, std::vector<uint8_t>& bytes, size_t maxBytes) {
  bytes.clear();
  if (path.empty()) return false;
  FILE* file = std::fopen(NativePath(path).c_str(), "rb");
  if (!file && errno == ENOENT) file = std::fopen(NativePath(ResolvePath(path)).c_str(), "rb");
  if (!file) return false;
  struct stat st;
  if (fstat(fileno(file), &st) != 0 || S_ISDIR(st.st_mode)) {
    std::fclose(file);
    return false;
  }
  uint8_t chunk[4096];
  bool ok = true;
  while (bytes.size() < maxBytes) {
    size_t want = std::min(sizeof chunk, maxBytes - bytes.size());
    size_t got = std::fread(chunk, 1, want, file);
    bytes.insert(bytes.end(), chunk, chunk + got);
    if (got < want) {
      ok = !std::ferror(file);
      break;
    }
  }
  std::fclose(file);
  return ok;
}

ReadOutcome ReadFileWithin(const std::wstring& path, std::vector<uint8_t>& bytes, size_t maxBytes) {
  // One more byte than allowed is read to tell an oversized file apart. For example, with maxBytes
  // 100, a file of 101 bytes gives READ_TOO_LARGE and the buffer is freed. With SIZE_MAX, one more
  // byte cannot be added.
  const size_t probe = maxBytes == SIZE_MAX ? maxBytes : maxBytes + 1;
  if (!ReadFileBytes(path, bytes, probe)) return READ_FAILED;
  if (bytes.size() <= maxBytes) return READ_WHOLE;
  bytes.clear();
  bytes.shrink_to_fit();
  return READ_TOO_LARGE;
}

// An empty result means the file can be opened for reading. O_NONBLOCK keeps a FIFO from stalling
// the check.
std::string ReadProblem(const std::wstring& path) {
  if (path.empty()) return ErrorWords(ENOENT);
  constexpr int kFlags = O_RDONLY | O_NONBLOCK | O_CLOEXEC;
  int fd = open(NativePath(path).c_str(), kFlags);
  if (fd < 0 && errno == ENOENT) fd = open(NativePath(ResolvePath(path)).c_str(), kFlags);
  if (fd < 0) return ErrorWords(errno);
  struct stat st;
  const bool directory = fstat(fd, &st) == 0 && S_ISDIR(st.st_mode);
  close(fd);
  return directory ? "is a directory" : "";
}

// This predicts whether CAtomicFileWriter::Open can fail, without writing anything. Standard
// output and streams need no folder. A new or regular target needs a folder that can be written
// and searched, since the temporary is made there.
std::string WriteProblem(const std::wstring& path) {
  if (path.empty()) return ErrorWords(ENOENT);
  Target target = ExamineTarget(path);
  if (target.kind == TARGET_REFUSED) return target.strProblem;
  if (target.kind != TARGET_NEW && target.kind != TARGET_REGULAR) return "";
  const std::string folder = NarrowFolderOf(target.strPath);
  if (access(folder.c_str(), W_OK | X_OK) == 0) return "";
  return errno == ENOENT || errno == ENOTDIR ? "no such folder" : ErrorWords(errno);
}

bool IsWriteTemporaryName(const std::wstring& name) { return IsTemporaryName(NativePath(name)); }

void RemoveStaleWriteTemporaries(const std::wstring& folder) {
  // Joining "x" and then taking its folder turns an empty folder into "." and keeps "/" as "/".
  RemoveStaleTemporaries(NarrowFolderOf(NativePath(JoinPath(folder, L"x"))));
}

// Abort first drops any unfinished earlier write. Standard output is used without being owned, so
// it is never closed. Devices and FIFOs are opened directly. New and regular targets get a locked
// temporary in the target's folder, after stale temporaries are removed or the index is prepared.
bool CAtomicFileWriter::Open(const std::wstring& path, CFolderIndex* index) {
  Abort();
  m_bFailed = false;
  if (path.empty()) return false;
  const Target target = ExamineTarget(path, index);
  if (target.kind == TARGET_STDOUT) {
    m_nFd = STDOUT_FILENO;
    return true;
  }
  if (target.kind == TARGET_STREAM) {
    // Devices and FIFOs take the bytes as they come.
    m_nFd = open(target.strPath.c_str(), O_WRONLY | O_NOCTTY | O_CLOEXEC);
    m_bOwnsFd = m_nFd >= 0;
    return m_bOwnsFd;
  }
  if (target.kind != TARGET_NEW && target.kind != TARGET_REGULAR) return false;
  const std::string folder = NarrowFolderOf(target.strPath);
  if (index) index->PrepareForWrites();
  else RemoveStaleTemporaries(folder);
  m_nFd = CreateLockedTemporary(folder, m_strTemp);
  if (m_nFd < 0) return false;
  m_bOwnsFd = m_bReplacing = true;
  m_bTargetExisted = target.kind == TARGET_REGULAR;
  m_strTarget = target.strPath;
  m_pIndex = index;
  // An existing file keeps all of its mode bits, 07777 included. A new file gets 0666 minus the
  // umask.
  const mode_t mode = m_bTargetExisted ? (target.st.st_mode & 07777) : NewFileMode();
  // Another user's file stays theirs when root replaces it; others cannot
  // change the owner and keep their own.
  if (m_bTargetExisted && (target.st.st_uid != geteuid() || target.st.st_gid != getegid()))
    (void)!fchown(m_nFd, target.st.st_uid, target.st.st_gid);
  // Abort closes the descriptor and sets it to -1, so Open then returns false.
  if (fchmod(m_nFd, mode) != 0) Abort();
  return m_nFd >= 0;
}

// After one failure every later Write is refused, and Commit aborts.
bool CAtomicFileWriter::Write(const void* data, size_t size) {
  if (m_nFd < 0 || m_bFailed) return false;
  m_bFailed = !WriteAll(m_nFd, static_cast<const uint8_t*>(data), size);
  return !m_bFailed;
}

// A direct write only closes its descriptor, and only if it owns it. A replacement is fsynced
// before the rename when SYNC_NOW is asked or a file is being replaced, so an existing file is
// replaced only by data already on disk. Any failure before the rename removes the temporary and
// leaves the target as it was.
bool CAtomicFileWriter::Commit(Durability durability) {
  if (m_nFd < 0 || m_bFailed) {
    Abort();
    return false;
  }
  if (!m_bReplacing) {
    const bool closed = !m_bOwnsFd || close(m_nFd) == 0;
    m_nFd = -1;
    return closed;
  }
  const bool syncNow = durability == Durability::SYNC_NOW || m_bTargetExisted;
  if ((syncNow && fsync(m_nFd) != 0) || rename(m_strTemp.c_str(), m_strTarget.c_str()) != 0) {
    Abort();
    return false;
  }
  if (syncNow) SyncFolder(NarrowFolderOf(m_strTarget));
  // The index is told only the file's bare name, taken after the last slash of the final target.
  if (m_pIndex) m_pIndex->NoteWritten(FromNativePath(m_strTarget.substr(m_strTarget.rfind('/') + 1)));
  close(m_nFd);  // the lock is held until the file has its name
  m_nFd = -1;
  m_bReplacing = false;
  return true;
}

// The temporary is removed and the target is never touched. m_bFailed stays as it is until the
// next Open.
void CAtomicFileWriter::Abort() {
  if (m_nFd < 0) return;
  if (m_bReplacing) unlink(m_strTemp.c_str());
  if (m_bOwnsFd) close(m_nFd);
  m_nFd = -1;
  m_bOwnsFd = m_bReplacing = false;
}

bool WriteFileAtomic(const std::wstring& path, const void* data, size_t size) {
  CAtomicFileWriter writer;
  // This always asks for SYNC_NOW, so both the file and its folder are synced before it returns
  // true.
  return writer.Open(path) && writer.Write(data, size) && writer.Commit(Durability::SYNC_NOW);
}

// syncfs flushes the whole file system holding the folder, not just the folder. An empty folder
// means the current one.
bool SyncFileSystem(const std::wstring& folder) {
  int fd = open(NativePath(folder.empty() ? L"." : folder).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return false;
  const bool synced = syncfs(fd) == 0;
  close(fd);
  return synced;
}

// The path is read from /proc/self/exe. If that fails, an empty string is returned.
std::wstring ExecutablePath() {
  char buffer[PATH_MAX];
  ssize_t n = readlink("/proc/self/exe", buffer, sizeof buffer - 1);
  if (n <= 0) return std::wstring();
  return FromNativePath(std::string(buffer, static_cast<size_t>(n)));
}

std::wstring ExecutableFolder() {
  std::wstring exe = ExecutablePath();
  size_t slash = exe.find_last_of(L'/');
  // The folder keeps its trailing slash, unlike FolderOf. An empty path gives an empty folder.
  return slash == std::wstring::npos ? std::wstring() : exe.substr(0, slash + 1);
}

}  // namespace platform
