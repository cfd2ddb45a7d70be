#pragma once

#include "platform/foundation/Json.h"

#include <optional>
#include <string>

// A stored property list of Documents that exists but cannot be read as the root it should
// have is moved aside before anything writes over it, so that its records stay on disk for
// the user or support to recover.

// Moves Documents/<fileName> to "<fileName>.unreadable" (".unreadable-2", "-3", ... when that is
// taken). False when nothing could be moved.
bool moveUnreadableFileAside(const std::string& fileName);

// The list (or dictionary) of Documents/<fileName>. An absent file is empty; a file that does
// not read as such a root is moved aside and is then empty too. None when such a file stays
// in place: the caller then writes nothing.
std::optional<fnd::Json> readListOrSetAside(const std::string& fileName);
std::optional<fnd::Json> readDictionaryOrSetAside(const std::string& fileName);
