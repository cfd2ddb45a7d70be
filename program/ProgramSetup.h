#pragma once

#include "program/ProgramOptions.h"
#include "platform/foundation/files/AppFolderLock.h"

#include <optional>

#include <string>

// Makes the process ready for the application: the app folder ($QUORVEX_HOME) created or made
// private to the user, locked for this process (`folderLock`, to be held for the program's life)
// and named; the bundle's resources found. False with `error` when the app folder cannot be made,
// or cannot be made private (then nothing in it is changed), or is in use by another copy of the
// program (then nothing in it is changed by this one).
bool prepareProgramEnvironment(const ProgramOptions& options, const char* argv0,
                               std::optional<fnd::AppFolderLock>& folderLock, std::string& error);
