#pragma once

#include "platform/foundation/Json.h"
#include "platform/foundation/files/Archivable.h"
#include "platform/foundation/files/Bytes.h"

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace fnd {

// Keeps one value under a key in a property list { key: value }.
//
// Three kinds of value can be archived, each read back by its matching function:
//  - a plain property-list value (dictionary, list, text, number, ...):  archiveValue / unarchiveValue
//  - one Archivable object, stored as its encode() dictionary:           archiveObject / unarchiveObject<T>
//  - a list of Archivable objects, stored as a list of such dictionaries: archiveList / unarchiveList<T>
// T is a class meeting ArchivableClass (Archivable.h): it derives from Archivable and has
// `static std::shared_ptr<T> decode(const Json&)`.
//
// In memory the archive is a binary property list (what the keychain and user defaults keep as
// data); in a file it is an XML property list written atomically. Unarchiving fails (none or
// nullptr) on missing or damaged data, on a key the archive does not hold, and when the value under
// the key is not of the asked kind or does not decode.
class KeyedArchive {
public:
    // In memory. Archiving fails (none) when the value is not a property-list value.
    static std::optional<Bytes> archiveValue(const Json& value, const std::string& key);
    static std::optional<Bytes> archiveObject(const Archivable& object, const std::string& key);
    template <ArchivableClass T>
    static std::optional<Bytes> archiveList(const std::vector<std::shared_ptr<T>>& objects, const std::string& key);

    static std::optional<Json> unarchiveValue(const Bytes& data, const std::string& key);
    template <ArchivableClass T>
    static std::shared_ptr<T> unarchiveObject(const Bytes& data, const std::string& key);
    template <ArchivableClass T>
    static std::optional<std::vector<std::shared_ptr<T>>> unarchiveList(const Bytes& data, const std::string& key);

    // Files. Writing fails (false) without touching an old file.
    static bool archiveValueToFile(const Json& value, const std::string& key, const std::filesystem::path& path);
    static bool archiveObjectToFile(const Archivable& object, const std::string& key,
                                    const std::filesystem::path& path);
    template <ArchivableClass T>
    static bool archiveListToFile(const std::vector<std::shared_ptr<T>>& objects, const std::string& key,
                                  const std::filesystem::path& path);

    static std::optional<Json> unarchiveValueFromFile(const std::filesystem::path& path, const std::string& key);
    template <ArchivableClass T>
    static std::shared_ptr<T> unarchiveObjectFromFile(const std::filesystem::path& path, const std::string& key);
    template <ArchivableClass T>
    static std::optional<std::vector<std::shared_ptr<T>>> unarchiveListFromFile(const std::filesystem::path& path,
                                                                               const std::string& key);

    // The encoded form of objects (a dictionary, or a list of dictionaries); none when an object
    // encodes to something other than a dictionary.
    static std::optional<Json> encodeObject(const Archivable& object);
    template <ArchivableClass T>
    static std::optional<Json> encodeList(const std::vector<std::shared_ptr<T>>& objects);

    // Objects rebuilt from their encoded form; nullptr or none when it does not decode.
    template <ArchivableClass T>
    static std::shared_ptr<T> decodeObject(const Json& encoded);
    template <ArchivableClass T>
    static std::optional<std::vector<std::shared_ptr<T>>> decodeList(const Json& encoded);
};

template <ArchivableClass T>
std::optional<Json> KeyedArchive::encodeList(const std::vector<std::shared_ptr<T>>& objects) {
    Json list = Json::array();
    for (const auto& object : objects) {
        if (!object) return std::nullopt;
        auto encoded = encodeObject(*object);
        if (!encoded) return std::nullopt;
        list.push_back(std::move(*encoded));
    }
    return list;
}

template <ArchivableClass T>
std::shared_ptr<T> KeyedArchive::decodeObject(const Json& encoded) {
    if (!encoded.is_object()) return nullptr;
    return T::decode(encoded);
}

template <ArchivableClass T>
std::optional<std::vector<std::shared_ptr<T>>> KeyedArchive::decodeList(const Json& encoded) {
    if (!encoded.is_array()) return std::nullopt;
    std::vector<std::shared_ptr<T>> objects;
    objects.reserve(encoded.size());
    for (const Json& item : encoded) {
        auto object = decodeObject<T>(item);
        if (!object) return std::nullopt;
        objects.push_back(std::move(object));
    }
    return objects;
}

template <ArchivableClass T>
std::optional<Bytes> KeyedArchive::archiveList(const std::vector<std::shared_ptr<T>>& objects,
                                               const std::string& key) {
    const auto encoded = encodeList(objects);
    return encoded ? archiveValue(*encoded, key) : std::nullopt;
}

template <ArchivableClass T>
std::shared_ptr<T> KeyedArchive::unarchiveObject(const Bytes& data, const std::string& key) {
    const auto encoded = unarchiveValue(data, key);
    return encoded ? decodeObject<T>(*encoded) : nullptr;
}

template <ArchivableClass T>
std::optional<std::vector<std::shared_ptr<T>>> KeyedArchive::unarchiveList(const Bytes& data,
                                                                          const std::string& key) {
    const auto encoded = unarchiveValue(data, key);
    return encoded ? decodeList<T>(*encoded) : std::nullopt;
}

template <ArchivableClass T>
bool KeyedArchive::archiveListToFile(const std::vector<std::shared_ptr<T>>& objects, const std::string& key,
                                     const std::filesystem::path& path) {
    const auto encoded = encodeList(objects);
    return encoded && archiveValueToFile(*encoded, key, path);
}

template <ArchivableClass T>
std::shared_ptr<T> KeyedArchive::unarchiveObjectFromFile(const std::filesystem::path& path, const std::string& key) {
    const auto encoded = unarchiveValueFromFile(path, key);
    return encoded ? decodeObject<T>(*encoded) : nullptr;
}

template <ArchivableClass T>
std::optional<std::vector<std::shared_ptr<T>>> KeyedArchive::unarchiveListFromFile(const std::filesystem::path& path,
                                                                                  const std::string& key) {
    const auto encoded = unarchiveValueFromFile(path, key);
    return encoded ? decodeList<T>(*encoded) : std::nullopt;
}

}  // namespace fnd
