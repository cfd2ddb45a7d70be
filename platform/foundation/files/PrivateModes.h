#pragma once

#include <sys/types.h>

namespace fnd {

// The app folder belongs to its user alone, as the phone's sandbox belongs to its app: every folder
// the program makes there is 0700 and every file it writes 0600, whatever the process's umask.
inline constexpr mode_t kPrivateFolderMode = 0700;
inline constexpr mode_t kPrivateFileMode = 0600;

}  // namespace fnd
