/*
 * Stores a value as the single entry of a dictionary and fetches it again by its key. Objects are
 * first encoded to a dictionary and then take the same route as plain values, so wrapping and
 * format are settled in one place for memory and one for files. Reading reverses this: the
 * property list is parsed, its root checked, and the entry copied out.
 */
#include "platform/foundation/files/KeyedArchive.h"

#include "platform/foundation/files/FileSystem.h"
#include "platform/foundation/files/PropertyList.h"

namespace fnd {

namespace {

Json wrapped(const Json& value, const std::string& key) {
    Json root = Json::object();
    root[key] = value;
    return root;
}

std::optional<Json> valueUnder(const std::optional<Json>& root, const std::string& key) {
    // A date is held as an object with one entry, so without the date check a root that is a date
    // could pass for an archive.
    if (!root || !root->is_object() || PropertyList::isDate(*root)) return std::nullopt;
    const auto found = root->find(key);
    if (found == root->end()) return std::nullopt;
    return *found;
}

}  // namespace

std::optional<Bytes> KeyedArchive::archiveValue(const Json& value, const std::string& key) {
    return PropertyList::serialize(wrapped(value, key), PropertyListFormat::binary);
}

std::optional<Bytes> KeyedArchive::archiveObject(const Archivable& object, const std::string& key) {
    const auto encoded = encodeObject(object);
    return encoded ? archiveValue(*encoded, key) : std::nullopt;
}

std::optional<Json> KeyedArchive::unarchiveValue(const Bytes& data, const std::string& key) {
    return valueUnder(PropertyList::parse(data), key);
}

bool KeyedArchive::archiveValueToFile(const Json& value, const std::string& key, const std::filesystem::path& path) {
    return PropertyList::write(path, wrapped(value, key));
}

bool KeyedArchive::archiveObjectToFile(const Archivable& object, const std::string& key,
                                       const std::filesystem::path& path) {
    const auto encoded = encodeObject(object);
    return encoded && archiveValueToFile(*encoded, key, path);
}

std::optional<Json> KeyedArchive::unarchiveValueFromFile(const std::filesystem::path& path, const std::string& key) {
    return valueUnder(PropertyList::readDictionary(path), key);
}

std::optional<Json> KeyedArchive::encodeObject(const Archivable& object) {
    Json encoded = object.encode();
    // Refuses an encoding shaped like a date: it would be written as a date node rather than a
    // dictionary.
    if (!encoded.is_object() || PropertyList::isDate(encoded)) return std::nullopt;
    return encoded;
}

}  // namespace fnd
