#include "DurableFile.h"

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <climits>
#include <mutex>

#include "SystemError.h"
#include "Utf8.h"

namespace {

std::atomic<unsigned> FTempCounter{0};

std::mutex FFaultLock;
TDurableWriteFault FFault;

// The errno a test wants this stage's call on Path to fail with; 0 runs the call.
int InjectedFault(EDurableWrite::TStage Stage, const std::string& Path) {
  std::lock_guard lock(FFaultLock);
  return FFault ? FFault(Stage, Path) : 0;
}

std::string FolderOf(const std::string& path) {
  const std::size_t slash = path.find_last_of('/');
  if (slash == std::string::npos) return ".";
  return slash == 0 ? "/" : path.substr(0, slash);
}

std::string BaseOf(const std::string& path) {
  const std::size_t slash = path.find_last_of('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

// The file a path names once its symbolic links are followed; a dangling link names the
// file it would point to. Fails with ELOOP on a cycle.
std::string FollowLinks(std::string path, int& error) {
  for (int hops = 0; hops < 40; ++hops) {
    struct stat st{};
    if (::lstat(path.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) return path;
    std::string target(PATH_MAX, '\0');
    const ssize_t n = ::readlink(path.c_str(), target.data(), target.size());
    if (n < 0) {
      error = errno;
      return path;
    }
    target.resize(static_cast<std::size_t>(n));
    path = target.front() == '/' ? target : FolderOf(path) + "/" + target;
  }
  error = ELOOP;
  return path;
}

// The temporary files are ".<name>~<pid>-<n>.tmp" beside the target. The name is cut so
// that the whole stays within a file name's 255 bytes, at a character's start.
constexpr std::size_t kTempNameRoom = 200;
constexpr std::string_view kTempEnd = ".tmp";

std::string TempPrefix(const std::string& base) {
  std::size_t cut = std::min(base.size(), kTempNameRoom);
  while (cut > 0 && cut < base.size() && utf8IsContinuation(base[cut])) --cut;
  return "." + base.substr(0, cut) + "~";
}

// The pid of a temporary file of ours for a target with this prefix, or 0.
pid_t TempOwner(std::string_view name, const std::string& prefix) {
  if (name.size() <= prefix.size() + kTempEnd.size() || name.substr(0, prefix.size()) != prefix ||
      name.substr(name.size() - kTempEnd.size()) != kTempEnd)
    return 0;
  name = name.substr(prefix.size(), name.size() - prefix.size() - kTempEnd.size());
  const std::size_t dash = name.find('-');
  if (dash == 0 || dash == std::string_view::npos || dash + 1 == name.size()) return 0;
  long long pid = 0;
  for (std::size_t i = 0; i < name.size(); ++i) {
    const char c = name[i];
    if (i == dash) continue;
    if (c < '0' || c > '9') return 0;
    if (i < dash && (pid = pid * 10 + (c - '0')) > INT_MAX) return 0;
  }
  return static_cast<pid_t>(pid);
}

// A write that was killed left its temporary file: removed once its process is gone. A
// live process's (another program's write in progress, or our own) is left alone.
void RemoveAbandonedTemps(const std::string& folder, const std::string& prefix) {
  DIR* dir = ::opendir(folder.c_str());
  if (!dir) return;
  while (const dirent* entry = ::readdir(dir)) {
    const pid_t pid = TempOwner(entry->d_name, prefix);
    if (pid <= 0 || pid == ::getpid() || ::kill(pid, 0) == 0 || errno != ESRCH) continue;
    const std::string path = folder + "/" + entry->d_name;
    struct stat st{};
    if (::lstat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode)) ::unlink(path.c_str());
  }
  ::closedir(dir);
}

bool WriteAll(int fd, const std::string& path, std::string_view bytes) {
  if (const int fault = InjectedFault(EDurableWrite::Write, path)) {
    errno = fault;
    return false;
  }
  while (!bytes.empty()) {
    const ssize_t n = ::write(fd, bytes.data(), bytes.size());
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    bytes.remove_prefix(static_cast<std::size_t>(n));
  }
  return true;
}

// Runs a stage's call unless a test made it fail.
template <class Call> int Run(EDurableWrite::TStage stage, const std::string& path, Call call) {
  if (const int fault = InjectedFault(stage, path)) {
    errno = fault;
    return -1;
  }
  return call();
}

}  // namespace

EDurableWrite::EDurableWrite(TStage Stage, int Error, const std::string& Path)
    : std::runtime_error(FileErrorText(TFileAction::Write, Path, Error)), Stage(Stage), Error(Error) {}

void SetDurableWriteFault(TDurableWriteFault Fault) {
  std::lock_guard lock(FFaultLock);
  FFault = std::move(Fault);
}

void WriteFileDurably(const std::string& Path, std::string_view Bytes) {
  int linkError = 0;
  const std::string target = FollowLinks(Path, linkError);
  const std::string folder = FolderOf(target);
  const auto fail = [&](EDurableWrite::TStage stage, int error) { throw EDurableWrite(stage, error, Path); };
  if (linkError) fail(EDurableWrite::Open, linkError);
  const std::string base = BaseOf(target);
  if (base.empty() || base == "." || base == "..") fail(EDurableWrite::Open, EISDIR);
  if (base.size() > NAME_MAX) fail(EDurableWrite::Open, ENAMETOOLONG);

  const std::string prefix = TempPrefix(base);
  RemoveAbandonedTemps(folder, prefix);
  // A name of our own; O_EXCL never reuses someone else's file.
  int fd = -1;
  std::string temp;
  for (int attempt = 0; attempt < 100 && fd < 0; ++attempt) {
    temp = folder + "/" + prefix + std::to_string(::getpid()) + "-" + std::to_string(FTempCounter++) +
           std::string(kTempEnd);
    fd = Run(EDurableWrite::Open, temp, [&] { return ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666); });
    if (fd < 0 && errno != EEXIST) break;
  }
  if (fd < 0) fail(EDurableWrite::Open, errno);
  struct stat old{};
  if (::stat(target.c_str(), &old) == 0 && S_ISREG(old.st_mode)) ::fchmod(fd, old.st_mode & 07777);

  EDurableWrite::TStage stage = EDurableWrite::Write;
  bool ok = WriteAll(fd, temp, Bytes);
  if (ok) {
    stage = EDurableWrite::Sync;
    ok = Run(stage, temp, [&] { return ::fsync(fd); }) == 0;
  }
  int error = errno;
  if (::close(fd) != 0 && ok) {
    ok = false;
    error = errno;
  }
  if (!ok) {
    ::unlink(temp.c_str());
    fail(stage, error);
  }
  if (Run(EDurableWrite::Replace, target, [&] { return ::rename(temp.c_str(), target.c_str()); }) != 0) {
    error = errno;
    ::unlink(temp.c_str());
    fail(EDurableWrite::Replace, error);
  }
  // The file is in place and whole: a folder that cannot be synced (or a file system
  // without folders to sync) only leaves the rename's survival of a power cut in doubt.
  SyncFolder(folder);
}

bool SyncFolder(const std::string& Folder) {
  const int dir = ::open(Folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dir < 0) return false;
  const bool synced = Run(EDurableWrite::SyncFolder, Folder, [&] { return ::fsync(dir); }) == 0;
  ::close(dir);
  return synced;
}
