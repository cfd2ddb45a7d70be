/*
 * Stores secrets as a list of items in one property list file. Each operation takes the store's
 * mutex, reads the whole file, finds the item by service and account, and, if it changes
 * something, writes the whole list back. Nothing is cached between calls, so the file is the only
 * state, and the lock has to cover the read and the write together or one change could undo
 * another.
 */
#include "platform/services/Keychain.h"

#include "platform/foundation/Json.h"
#include "platform/foundation/files/AppFolders.h"
#include "platform/foundation/files/FileSystem.h"
#include "platform/foundation/files/PropertyList.h"
#include "platform/foundation/files/PropertyListLimits.h"
#include "platform/foundation/files/StoredFile.h"

#include <mutex>
#include <optional>
#include <sys/stat.h>

namespace svc {

namespace {

using fnd::Json;

constexpr mode_t kStoreMode = 0600;
constexpr mode_t kFolderMode = 0700;
constexpr const char* kItemsKey = "items";
constexpr const char* kServiceKey = "service";
constexpr const char* kAccountKey = "account";
constexpr const char* kDataKey = "data";

std::mutex& storeMutex() {
    // Allocated and not deleted, so the mutex still works for calls made while static objects are
    // destroyed at exit.
    static std::mutex* const mutex = new std::mutex();
    return *mutex;
}

bool isItem(const Json& item) {
    return item.is_object() && item.contains(kServiceKey) && item[kServiceKey].is_string() &&
           item.contains(kAccountKey) && item[kAccountKey].is_string() && item.contains(kDataKey) &&
           item[kDataKey].is_binary();
}

// The store's root when it holds a list of items and nothing else there.
std::optional<Json> storeRoot(std::string_view bytes) {
    auto root = fnd::PropertyList::parse(bytes);
    if (!root || !root->is_object() || !root->contains(kItemsKey) || !(*root)[kItemsKey].is_array()) return std::nullopt;
    for (const Json& item : (*root)[kItemsKey]) {
        // One malformed item rejects the whole store. In return, the code below can index the
        // three keys and call get_binary() without checking again.
        if (!isItem(item)) return std::nullopt;
    }
    return root;
}

// The stored items, read by the stored files' reader: an empty list when there is no store yet
// or when a damaged one was just set aside; none when the store cannot be opened now (it is left
// as it is).
std::optional<Json> loadItems() {
    auto read = fnd::readStoredFile(Keychain::storePath(), {fnd::PropertyListLimits::kMaxBytes, storeRoot});
    if (read.wasRead()) return std::move(read.value[kItemsKey]);
    // Stopping here matters: treating an unreadable store as empty would let the next save replace
    // the items in it.
    if (!read.mayBeWritten()) return std::nullopt;
    return Json::array();
}

KeychainStatus saveItems(const Json& items) {
    const auto path = Keychain::storePath();
    const auto folder = path.parent_path();
    // The folder must exist before its mode can be set. The mode is applied on every save, so it
    // also covers a folder that was there before.
    if (!fnd::FileSystem::createDirectory(folder)) return KeychainStatus::ioError;
    ::chmod(folder.c_str(), kFolderMode);
    // The double braces build an object with the single key that storeRoot() looks for. An empty
    // list is valid too, as after the last item is removed.
    const Json root = {{kItemsKey, items}};
    const bool saved = fnd::PropertyList::write(path, root, fnd::PropertyListFormat::xml, kStoreMode);
    return saved ? KeychainStatus::success : KeychainStatus::ioError;
}

Json::iterator findItem(Json& items, const std::string& service, const std::string& account) {
    for (auto it = items.begin(); it != items.end(); ++it) {
        // Both names must match exactly. add() refuses a pair that is already there, so the first
        // match is the one wanted.
        if ((*it)[kServiceKey] == service && (*it)[kAccountKey] == account) return it;
    }
    return items.end();
}

Json makeItem(const std::string& service, const std::string& account, const fnd::Bytes& data) {
    Json item = Json::object();
    item[kServiceKey] = service;
    item[kAccountKey] = account;
    // Wrapped as a binary value, because isItem() would reject a plain array of numbers when the
    // store is next read.
    item[kDataKey] = Json::binary(data);
    return item;
}

}  // namespace

std::filesystem::path Keychain::storePath() { return fnd::AppFolders::library() / "Keychains" / "keychain.plist"; }

KeychainStatus Keychain::add(const std::string& service, const std::string& account, const fnd::Bytes& data) {
    // Tests both names at once, before the lock and the file are touched. The other calls put no
    // new name in the store and do without this test.
    if (!fnd::PropertyList::isPropertyList(Json::array({service, account}))) return KeychainStatus::badParameter;
    std::lock_guard lock(storeMutex());
    auto items = loadItems();
    if (!items) return KeychainStatus::ioError;
    // Existing data is not overwritten here; that takes update().
    if (findItem(*items, service, account) != items->end()) return KeychainStatus::duplicateItem;
    items->push_back(makeItem(service, account, data));
    return saveItems(*items);
}

KeychainCopyResult Keychain::copy(const std::string& service, const std::string& account) {
    std::lock_guard lock(storeMutex());
    auto items = loadItems();
    if (!items) return {KeychainStatus::ioError, {}};
    const auto found = findItem(*items, service, account);
    if (found == items->end()) return {KeychainStatus::itemNotFound, {}};
    const auto& bytes = (*found)[kDataKey].get_binary();
    // The bytes are copied out because the loaded list ends with this call.
    return {KeychainStatus::success, fnd::Bytes(bytes.begin(), bytes.end())};
}

KeychainStatus Keychain::update(const std::string& service, const std::string& account, const fnd::Bytes& data) {
    std::lock_guard lock(storeMutex());
    auto items = loadItems();
    if (!items) return KeychainStatus::ioError;
    const auto found = findItem(*items, service, account);
    // A missing item is reported, not created, and the file is not rewritten.
    if (found == items->end()) return KeychainStatus::itemNotFound;
    (*found)[kDataKey] = Json::binary(data);
    return saveItems(*items);
}

KeychainStatus Keychain::remove(const std::string& service, const std::string& account) {
    std::lock_guard lock(storeMutex());
    auto items = loadItems();
    if (!items) return KeychainStatus::ioError;
    const auto found = findItem(*items, service, account);
    if (found == items->end()) return KeychainStatus::itemNotFound;
    // The iterator is valid only until the list changes, so it is not used after this.
    items->erase(found);
    return saveItems(*items);
}

}  // namespace svc
