#pragma once

// Reading one of the store's own JSON files of the app folder (its description and its kept
// transactions): the size is checked before anything is read and the nesting before anything is
// parsed, so that a huge or deeply nested file is refused as damaged instead of ending the start.

#include <cstdint>
#include <filesystem>

#include "platform/foundation/Json.h"
#include "platform/foundation/files/Bytes.h"

namespace svc {

enum class StoreJsonFileState {
    // Nothing at the path.
    Missing,
    // A file is there but cannot be opened or read now (a link whose file is gone, a failing
    // read): it may well be readable later.
    Unavailable,
    // Something that is no file stands there, or a file larger than the limit, or bytes that are
    // no JSON (nested deeper than the JSON reader's limit included).
    Damaged,
    Read,
};

struct StoreJsonFile {
    StoreJsonFileState state = StoreJsonFileState::Missing;
    // The document, when read.
    fnd::Json json;
    // The bytes it was read from, when read.
    fnd::Bytes bytes;
};

StoreJsonFile readStoreJsonFile(const std::filesystem::path& path, std::uintmax_t maxBytes);

}  // namespace svc
