#pragma once

#include "platform/foundation/Json.h"

#include <cstddef>
#include <filesystem>
#include <functional>
#include <optional>
#include <string_view>

namespace fnd {

// The one reader of the files a store keeps in the app folder. A file is read only when it is a
// regular file (it is opened without blocking, so a FIFO or a device in its place is refused at
// once) no larger than its format allows (the size is checked before any byte is read), and its
// bytes are parsed by a reader that bounds nesting. One rule follows from what it finds:
//   - no file: the store starts from its defaults;
//   - a damaged file (its bytes do not parse, nest too deep, pass the size limit or have another
//     kind of root, or a folder or other item stands in its place): it is moved aside (see
//     moveUnreadableFileAside) and the store starts anew;
//   - a file that cannot be opened or read now (no permission, no descriptor left, a disk error),
//     or a damaged one that cannot be moved aside: it stays in place and the store writes nothing
//     over it in this run.
// docs/stored-files.md lists every stored file with its limits.

enum class StoredFileState { missing, read, setAside, unavailable };

struct StoredFileRead {
    StoredFileState state = StoredFileState::missing;
    // The parsed root when read; null otherwise.
    Json value;

    bool wasRead() const { return state == StoredFileState::read; }
    // False when the file must be left as it is for this run.
    bool mayBeWritten() const { return state != StoredFileState::unavailable; }
};

// What a stored file may hold and what its bytes become: none for bytes that are damaged.
struct StoredFileFormat {
    std::size_t maxBytes = 0;
    std::function<std::optional<Json>(std::string_view bytes)> parse;
};

StoredFileRead readStoredFile(const std::filesystem::path& path, const StoredFileFormat& format);

enum class StoredRoot { dictionary, list };

// A property list (XML or binary) within PropertyListLimits whose root is of the given kind.
StoredFileFormat propertyListFormat(StoredRoot root);
// JSON text of at most `maxBytes`, read by the depth-limited reader, whose root is of the given kind.
StoredFileFormat jsonFormat(StoredRoot root, std::size_t maxBytes);
// Text of at most `maxBytes` bytes, read as a JSON string holding the bytes as they are.
StoredFileFormat textFormat(std::size_t maxBytes);

// Moves the item at `path` to "<name>.unreadable" beside it (".unreadable-2", "-3", ... when that
// is taken). False when nothing could be moved.
bool moveUnreadableFileAside(const std::filesystem::path& path);

}  // namespace fnd
