/*
 * Loads a stored file in two stages, first its bytes and then its meaning, and turns each outcome
 * into one of the states a store acts on. readStoredFile takes the bytes from readRegularFile
 * under the format's size limit and hands them to the format's parse function. Bytes that were
 * refused and bytes that do not parse take the same path into moveUnreadableFileAside, whose
 * result decides between setAside and unavailable. The format builders at the end pair a size
 * limit with a parser, and those for property lists and JSON also check the root.
 */
#include "platform/foundation/files/StoredFile.h"

#include "platform/foundation/Log.h"
#include "platform/foundation/files/FileDescriptor.h"
#include "platform/foundation/files/PropertyList.h"
#include "platform/foundation/files/PropertyListLimits.h"
#include "platform/foundation/json/JsonText.h"

#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace fnd {

namespace {

enum class BytesState { missing, read, damaged, unavailable };

struct FileBytes {
    BytesState state = BytesState::missing;
    std::string bytes;
};

// The bytes of a regular file of at most `maxBytes`. Opening without blocking keeps a FIFO
// without a writer from holding the reader; its kind is then refused before any read.
FileBytes readRegularFile(const std::filesystem::path& path, std::size_t maxBytes) {
    const FileDescriptor file(::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY));
    if (!file.valid()) {
        // A link whose file is gone is there all the same: its file may be back later.
        struct stat link{};
        // errno from the open is tested first, since lstat may overwrite it. lstat looks at the
        // link itself, so a dangling link gives unavailable, not missing.
        const bool nothingThere = errno == ENOENT && ::lstat(path.c_str(), &link) != 0;
        return {nothingThere ? BytesState::missing : BytesState::unavailable, {}};
    }
    struct stat status{};
    if (::fstat(file.get(), &status) != 0) return {BytesState::unavailable, {}};
    if (!S_ISREG(status.st_mode) || static_cast<std::uint64_t>(status.st_size) > maxBytes) {
        return {BytesState::damaged, {}};
    }
    std::string bytes;
    bytes.reserve(static_cast<std::size_t>(status.st_size));
    char chunk[65536];
    // One byte past the limit is enough to refuse a file that grew since its size was taken.
    while (bytes.size() <= maxBytes) {
        // With a limit of 10 and 10 bytes held, this asks for 1 more: end of file accepts the 10,
        // while an 11th byte ends the loop and the file counts as damaged.
        const ssize_t got = ::read(file.get(), chunk, std::min(sizeof chunk, maxBytes + 1 - bytes.size()));
        if (got == 0) return {BytesState::read, std::move(bytes)};
        if (got < 0) {
            if (errno == EINTR) continue;
            return {BytesState::unavailable, {}};
        }
        bytes.append(chunk, static_cast<std::size_t>(got));
    }
    return {BytesState::damaged, {}};
}

// A date value is itself an object, with the one key "$date", so is_object() alone would accept it
// as a dictionary root.
bool hasRoot(const Json& value, StoredRoot root) {
    return root == StoredRoot::dictionary ? value.is_object() && !PropertyList::isDate(value) : value.is_array();
}

}  // namespace

bool moveUnreadableFileAside(const std::filesystem::path& path) {
    const std::string name = path.filename().string();
    std::error_code error;
    for (int attempt = 1; attempt < 1000; ++attempt) {
        std::string asideName = name + ".unreadable";
        if (attempt > 1) asideName += '-' + std::to_string(attempt);
        const auto aside = path.parent_path() / asideName;
        // rename would replace a file already at the target, so a name is used only when it is
        // known to be free. A failed status check does not give not_found either and moves on to
        // the next name, up to "-999".
        if (std::filesystem::symlink_status(aside, error).type() != std::filesystem::file_type::not_found) continue;
        std::filesystem::rename(path, aside, error);
        if (error) break;
        log("stored file " + name + " cannot be read: kept as " + asideName);
        return true;
    }
    log("stored file " + name + " cannot be read and cannot be moved aside");
    return false;
}

StoredFileRead readStoredFile(const std::filesystem::path& path, const StoredFileFormat& format) {
    FileBytes file = readRegularFile(path, format.maxBytes);
    switch (file.state) {
        case BytesState::missing:
            return {StoredFileState::missing, Json()};
        case BytesState::unavailable:
            log("stored file " + path.filename().string() + " cannot be opened now: left in place");
            return {StoredFileState::unavailable, Json()};
        case BytesState::read:
            // A parser's none leaves the switch just as damaged bytes do, so both reach the move
            // below.
            if (auto value = format.parse(file.bytes)) return {StoredFileState::read, std::move(*value)};
            break;
        case BytesState::damaged:
            break;
    }
    if (!moveUnreadableFileAside(path)) return {StoredFileState::unavailable, Json()};
    return {StoredFileState::setAside, Json()};
}

StoredFileFormat propertyListFormat(StoredRoot root) {
    // The root kind is captured by value because the returned format outlives this call.
    return {PropertyListLimits::kMaxBytes, [root](std::string_view bytes) -> std::optional<Json> {
                auto value = PropertyList::parse(bytes);
                if (!value || !hasRoot(*value, root)) return std::nullopt;
                return value;
            }};
}

StoredFileFormat jsonFormat(StoredRoot root, std::size_t maxBytes) {
    return {maxBytes, [root](std::string_view bytes) -> std::optional<Json> {
                auto value = parseJson(bytes);
                if (!value || !hasRoot(*value, root)) return std::nullopt;
                return value;
            }};
}

// This parser accepts whatever it is given, an empty file included, so text counts as damaged only
// through its size or the kind of item at the path.
StoredFileFormat textFormat(std::size_t maxBytes) {
    return {maxBytes, [](std::string_view bytes) -> std::optional<Json> { return Json(std::string(bytes)); }};
}

}  // namespace fnd
