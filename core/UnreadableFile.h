#pragma once

#include "platform/foundation/Json.h"
#include "platform/foundation/files/StoredFile.h"

#include <optional>
#include <string>

// A stored property list of Documents that exists but cannot be read as the root it should
// have is moved aside before anything writes over it, so that its records stay on disk for
// the user or support to recover.

// Moves Documents/<fileName> to "<fileName>.unreadable" (".unreadable-2", "-3", ... when that is
// taken). False when nothing could be moved.
bool moveUnreadableFileAside(const std::string& fileName);

// The list (or dictionary) of Documents/<fileName>. An absent file is empty; a file whose bytes
// do not read as such a root, or an item that is no file, is moved aside and is then empty too.
// None when the file cannot be opened or read now (it stays in place) or cannot be moved aside:
// the caller then writes nothing.
std::optional<fnd::Json> readListOrSetAside(const std::string& fileName);
std::optional<fnd::Json> readDictionaryOrSetAside(const std::string& fileName);

// The dictionary of Documents/<fileName> with what the reader found (see fnd::readStoredFile), for
// a caller that tells a missing file from one set aside or left in place.
fnd::StoredFileRead readStoredDictionary(const std::string& fileName);
