#pragma once
// Writing a file whole or not at all, the one way every tool saves a file. The bytes go to
// a temporary file in the target's folder, reach the disk, and only then replace the target
// by a rename, after which the folder is synced so the rename itself survives a power cut.
// Once the rename is done the file is in place and whole: the write has succeeded, whether
// or not the folder could be synced. A failed write (a full disk, a lost share) leaves the
// old file as it was and no temporary file behind; a temporary file that a killed write
// left is removed by the next write of that file.
//
// A symbolic link is written through: its target gets the new bytes and the link stays,
// as a shell's redirection or an editor's save would do (replacing the link by a plain
// file would silently cut it from the file it shared). A dangling link creates its target.

#include <functional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>

// What failed, why (errno) and where. what() is the message to show: in Russian, naming
// the file, with the system's reason after it.
class EDurableWrite : public std::runtime_error {
 public:
  // SyncFolder comes after the rename: the fault hook is asked at it, but it is never raised.
  enum TStage { Open, Write, Sync, Replace, SyncFolder };
  EDurableWrite(TStage Stage, int Error, const std::string& Path);
  TStage Stage;
  int Error;
};

// A file being replaced keeps its permissions; a new one gets the user's defaults. Raises
// EDurableWrite when the file could not be put in place.
void WriteFileDurably(const std::string& Path, std::string_view Bytes);

// For tests: Fault is asked before each stage's system call (SyncFolder's included), with
// the file or folder that call acts on, and answers the errno that call fails with, or 0 to
// run it. An empty function removes the fault.
using TDurableWriteFault = std::function<int(EDurableWrite::TStage Stage, const std::string& Path)>;
void SetDurableWriteFault(TDurableWriteFault Fault);
// The same for a fault that asks only the stage.
template <class TFault>
  requires std::is_invocable_r_v<int, TFault&, EDurableWrite::TStage>
void SetDurableWriteFault(TFault Fault) {
  SetDurableWriteFault(TDurableWriteFault(
      [Fault = std::move(Fault)](EDurableWrite::TStage Stage, const std::string&) mutable { return Fault(Stage); }));
}

// Puts a folder's entries (a file made, renamed or removed in it) on the disk, so they
// outlive a power cut. False when the folder could not be opened or synced. The fault hook
// is asked at its SyncFolder stage.
bool SyncFolder(const std::string& Folder);
