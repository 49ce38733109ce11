#include "DurableFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstring>

namespace {

std::atomic<unsigned> FTempCounter{0};

bool WriteAll(int fd, std::string_view bytes) {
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

std::string FolderOf(const std::string& path) {
  const std::size_t slash = path.find_last_of('/');
  if (slash == std::string::npos) return ".";
  return slash == 0 ? "/" : path.substr(0, slash);
}

}  // namespace

EDurableWrite::EDurableWrite(TStage Stage, int Error, std::string Folder)
    : std::runtime_error(std::strerror(Error)), Stage(Stage), Error(Error), Folder(std::move(Folder)) {}

void WriteFileDurably(const std::string& Path, std::string_view Bytes) {
  const std::string folder = FolderOf(Path);
  const auto fail = [&](EDurableWrite::TStage stage, int error) { throw EDurableWrite(stage, error, folder); };
  if (Path.empty() || Path.back() == '/') fail(EDurableWrite::Create, EISDIR);
  // A name of our own beside the target; O_EXCL never reuses someone else's file.
  int fd = -1;
  std::string temp;
  for (int attempt = 0; attempt < 100 && fd < 0; ++attempt) {
    temp = Path + ".tmp" + std::to_string(::getpid()) + "-" + std::to_string(FTempCounter++);
    fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd < 0 && errno != EEXIST) break;
  }
  if (fd < 0) fail(EDurableWrite::Create, errno);
  struct stat old{};
  if (::stat(Path.c_str(), &old) == 0 && S_ISREG(old.st_mode)) ::fchmod(fd, old.st_mode & 07777);
  bool ok = WriteAll(fd, Bytes) && ::fsync(fd) == 0;
  int error = errno;
  if (::close(fd) != 0 && ok) {
    ok = false;
    error = errno;
  }
  if (!ok) {
    ::unlink(temp.c_str());
    fail(EDurableWrite::Write, error);
  }
  if (::rename(temp.c_str(), Path.c_str()) != 0) {
    error = errno;
    ::unlink(temp.c_str());
    fail(EDurableWrite::Replace, error);
  }
  const int dir = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dir < 0) fail(EDurableWrite::SyncFolder, errno);
  const int rc = ::fsync(dir);
  error = errno;
  ::close(dir);
  if (rc != 0 && error != EINVAL) fail(EDurableWrite::SyncFolder, error);
}
