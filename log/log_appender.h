// Adding one line at the end of the log without ever losing a byte of it: locked, in the log's
// own habits, durable before it is said to be done.
#pragma once

#include <cstddef>
#include <string>

#include "base/text.h"
#include "log/log_files.h"

namespace pellastrovin {

// The exit statuses of a log that cannot be written: it cannot be opened, made or replaced
// for writing (73), or reading, writing or syncing it failed (74).
inline constexpr int kCannotCreateExit = 73;
inline constexpr int kInputOutputErrorExit = 74;

// Why the line could not be added. The log is byte for byte as it was, unless `written` says
// that the entry reached the log and only making that durable failed.
struct LogWriteFailure {
  std::string file;    // the log's name, as the run reads it
  std::string reason;  // "Read-only file system", "is a FIFO, not a regular file"
  int exitStatus = kInputOutputErrorExit;
  bool written = false;
};

// Where the line went.
struct AddedLine {
  std::string logName;         // "IFR.DAT", or the one other spelling the run reads
  std::size_t lineNumber = 0;  // the new line's number, as the log's reader counts lines
  bool created = false;        // there was no log: a new one holds the line alone
};

// Whether the line is written or only placed.
enum class AddMode { kWrite, kDryRun };

// Adds `line` (without a line end) as the last line of the log the run reads in the current
// directory: "IFR.DAT", or when that does not exist the name that equals it ignoring case (as
// the log's reader chooses). The log is locked against other adds while it is read and
// written. The line ends as the log's last line ends (CR LF, LF or CR; CR LF in a log without
// one); a last line without a line end gets one first; a byte-order mark stays. When a byte 26
// ends the log, the line goes just before it and every byte from the 26 on stays.
// Otherwise appended in one write and synced (cut back to the old length when the write or
// the sync fails); with a byte 26, a new file is written beside the one a symbolic link names,
// synced, given its permission bits and (where it may) its owner, and renamed over it, and the
// directory synced. With no log, a new "IFR.DAT" (mode 0644 less the umask) is made the same
// way. A dry run checks and counts as the add does and writes nothing. Throws LogWriteFailure;
// a RunFailure when the log's reader cannot read a line of it (one too long).
AddedLine addLogLine(LogFiles& files, TextView line, AddMode mode = AddMode::kWrite);

}  // namespace pellastrovin
