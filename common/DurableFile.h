#pragma once
// Writing a file whole or not at all, without Qt: the bytes go to a temporary file in the
// target's folder, reach the disk, and only then replace the target by a rename, after
// which the folder is synced so the rename itself survives a power cut. A failed write (a
// full disk, a lost share) leaves the old file as it was and no temporary file behind.

#include <stdexcept>
#include <string>
#include <string_view>

// What failed and why (errno), so each caller words it as its users expect.
class EDurableWrite : public std::runtime_error {
 public:
  enum TStage { Create, Write, Replace, SyncFolder };
  EDurableWrite(TStage Stage, int Error, std::string Folder);
  TStage Stage;
  int Error;
  std::string Folder;  // the target's folder
};

// A file being replaced keeps its permissions; a new one gets the user's defaults. Raises
// EDurableWrite. At SyncFolder the new file is already in place; a file system without
// folders to sync (EINVAL) is no failure.
void WriteFileDurably(const std::string& Path, std::string_view Bytes);
