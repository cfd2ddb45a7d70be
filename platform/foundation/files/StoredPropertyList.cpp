/*
 * Sorts what readStoredFile reports into three answers: the value read, an empty root where the
 * file may still be written, and none where it may not.
 */
#include "platform/foundation/files/StoredPropertyList.h"

#include "platform/foundation/Json.h"

namespace fnd {

std::optional<Json> readStoredPropertyList(const std::filesystem::path& path, PropertyListRoot root) {
    const bool dictionary = root == PropertyListRoot::dictionary;
    auto read = readStoredFile(path, propertyListFormat(dictionary ? StoredRoot::dictionary : StoredRoot::list));
    if (read.wasRead()) return std::move(read.value);
    if (!read.mayBeWritten()) return std::nullopt;
    return dictionary ? Json::object() : Json::array();
}

}  // namespace fnd
