// File-system services in the terms the toolkit needs: folder + name paths,
// case-insensitive look-up of names inside a folder (registers and other tools
// write names in any case), wildcard search in directory order, file status,
// whole-file reads and writes that replace the target only when complete.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace platform {

// folder + "/" + name; an empty folder gives the name alone, a folder that
// already ends with "/" gets no second one.
std::wstring JoinPath(const std::wstring& folder, const std::wstring& name);
std::wstring FolderOf(const std::wstring& path);  // "" when the path has no "/"
std::wstring FileNameOf(const std::wstring& path);

// Wide paths are kept as text; the file system sees them as UTF-8.
std::string NativePath(const std::wstring& path);
std::wstring FromNativePath(const std::string& path);

// The path of an entry of the folder whose name equals `name` ignoring case
// (the first one in directory order), or JoinPath(folder, name) when there is none.
std::wstring ResolveInFolder(const std::wstring& folder, const std::wstring& name);
// Same for a full path: only its last component is matched ignoring case.
std::wstring ResolvePath(const std::wstring& path);
// Every entry name of the folder (without "." and ".."), in directory order.
std::vector<std::wstring> ListNames(const std::wstring& folder);

// `*` matches any run of characters, `?` one character; letters ignore case.
bool MatchWildcard(const std::wstring& pattern, const std::wstring& name);

// Regular files of the folder whose names match the pattern, as full paths,
// in the order the directory lists them. A missing folder gives none.
std::vector<std::wstring> FindFiles(const std::wstring& folder, const std::wstring& pattern);

struct FileStatus {
  bool bExists = false;
  bool bDirectory = false;
  bool bRegular = false;
  uint64_t nSize = 0;
  int64_t nModifiedNs = 0;  // time of the last change, nanoseconds since the epoch
};
// Follows symbolic links; the last component is matched ignoring case.
FileStatus GetFileStatus(const std::wstring& path);
// Same for a path whose name is already resolved: no case look-up.
FileStatus GetFileStatusExact(const std::wstring& path);

// Whether FindFiles would find any file, stopping at the first.
bool AnyFileMatches(const std::wstring& folder, const std::wstring& pattern);

// One entry of a folder being listed: its name, and its status only when
// asked for, taken relative to the open folder (no path is looked up again).
class CFolderEntry {
 public:
  CFolderEntry(int folderFd, const char* nativeName, unsigned char type, std::wstring name)
      : m_nFolderFd(folderFd), m_pNativeName(nativeName), m_nType(type), m_strName(std::move(name)) {}
  const std::wstring& Name() const { return m_strName; }
  // Follows symbolic links.
  FileStatus Status() const;
  // From the directory entry where it tells; a link or an unknown type is
  // asked of the file system.
  bool IsRegularFile() const;

 private:
  int m_nFolderFd;
  const char* m_pNativeName;
  unsigned char m_nType;  // the entry's d_type
  std::wstring m_strName;
};
// The entries of the folder whose names match the pattern, in directory
// order, until the callback answers false; "." and "..", and the temporary
// files of writes, are left out. A missing folder gives none.
void ForEachEntry(const std::wstring& folder, const std::wstring& pattern,
                  const std::function<bool(const CFolderEntry&)>& onEntry);

// FindFiles with the status of each file, from the same single listing.
struct FoundFile {
  std::wstring strPath;
  FileStatus status;
};
std::vector<FoundFile> FindFilesWithStatus(const std::wstring& folder, const std::wstring& pattern);
// The same files handed on one by one until the callback answers false,
// for a question that the first few files may answer.
void ForEachFoundFile(const std::wstring& folder, const std::wstring& pattern,
                      const std::function<bool(const FoundFile&)>& onFile);

// Reads at most maxBytes bytes from the start of the file (the last component
// is matched ignoring case). False when the file cannot be opened or read.
bool ReadFileBytes(const std::wstring& path, std::vector<uint8_t>& bytes,
                   size_t maxBytes = SIZE_MAX);

// Reads a whole file that may hold at most maxBytes bytes, so that a huge or
// endless file (a FIFO, /dev/zero) never fills the memory. `bytes` is empty
// unless the result is READ_WHOLE.
enum ReadOutcome { READ_WHOLE, READ_FAILED, READ_TOO_LARGE };
ReadOutcome ReadFileWithin(const std::wstring& path, std::vector<uint8_t>& bytes, size_t maxBytes);

// Why a file cannot be read: "" when it opens for reading, else "no such
// file", "permission denied", "is a directory" or the system's words.
std::string ReadProblem(const std::wstring& path);
// Why WriteFileAtomic would refuse or fail on the path: "" when nothing is
// known against it, else "is a directory", "is write-protected", "permission
// denied", "is not a regular file", "no such folder" or the system's words.
std::string WriteProblem(const std::wstring& path);

// Writes the bytes to a temporary file `.ecr-write-XXXXXX` in the target's
// folder and renames it over the target only when everything was written
// and flushed, so a failed write leaves the previous file as it was. An
// existing file whose name differs only in case is the one replaced; a
// symbolic link is written through (the link stays, its target is replaced);
// the target's permission bits are kept. A target without any write
// permission bit, a directory and any special file are refused, except that
// character devices, FIFOs and standard output ("-", "/dev/stdout") are
// written directly. Temporary files that a killed write left in the folder
// are removed first. False on any failure; WriteProblem says why.
bool WriteFileAtomic(const std::wstring& path, const void* data, size_t size);
inline bool WriteFileAtomic(const std::wstring& path, const std::string& bytes) {
  return WriteFileAtomic(path, bytes.data(), bytes.size());
}
inline bool WriteFileAtomic(const std::wstring& path, const std::vector<uint8_t>& bytes) {
  return WriteFileAtomic(path, bytes.data(), bytes.size());
}
// True for the names of those temporary files, which no listing takes for data.
bool IsWriteTemporaryName(const std::wstring& name);
// Removes the temporary files that killed writes left in the folder.
void RemoveStaleWriteTemporaries(const std::wstring& folder);

class CFolderIndex;

// When a replacing write reaches the disk.
enum class Durability {
  // Before WriteFileAtomic returns: the file, then the folder's entry.
  SYNC_NOW,
  // A file that replaces another is synced before the rename, so the old
  // file is never exchanged for an incomplete one; a new file is left to
  // one SyncFileSystem call at the end of the whole operation.
  SYNC_NEW_FILES_LATER,
};

// WriteFileAtomic in pieces, for output too large to hold in memory: Open,
// Write as often as needed, then Commit; anything else (a failed Write, no
// Commit) removes the temporary file and leaves the target as it was.
class CAtomicFileWriter {
 public:
  CAtomicFileWriter() = default;
  ~CAtomicFileWriter() { Abort(); }
  CAtomicFileWriter(const CAtomicFileWriter&) = delete;
  CAtomicFileWriter& operator=(const CAtomicFileWriter&) = delete;

  // With an index, the name is looked up there and the folder's clean-up of
  // stale temporary files is done once for the index's whole operation.
  bool Open(const std::wstring& path, CFolderIndex* index = nullptr);
  bool Write(const void* data, size_t size);
  bool Commit(Durability durability = Durability::SYNC_NOW);
  void Abort();

 private:
  int m_nFd = -1;
  bool m_bOwnsFd = false;
  bool m_bReplacing = false;  // through a temporary file
  bool m_bFailed = false;
  bool m_bTargetExisted = false;
  std::string m_strTemp;
  std::string m_strTarget;
  CFolderIndex* m_pIndex = nullptr;
};

// Flushes everything written to the file system that holds the folder.
bool SyncFileSystem(const std::wstring& folder);

// Folder of the running program's executable (from /proc/self/exe), with a trailing "/".
std::wstring ExecutableFolder();
std::wstring ExecutablePath();

}  // namespace platform
