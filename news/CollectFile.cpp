/*
 * Looks up and toggles records in the lists of one dictionary file. Lookup and toggle both read
 * the file afresh and share recordIsItem, so they agree on what counts as the same item.
 */
#include "news/CollectFile.h"

#include "core/Common.h"
#include "core/UnreadableFile.h"
#include "platform/foundation/Json.h"

namespace collect_file {

namespace {

// A missing or non-string field reads as empty, which recordIsItem takes as no file name and so
// compares titles alone.
std::string textField(const fnd::Json& record, const char* key) {
    const auto it = record.find(key);
    return it != record.end() && it->is_string() ? it->get<std::string>() : std::string();
}

// The stored file; an unreadable one is moved aside first (none when it stays in place).
std::optional<fnd::Json> readFile() { return readDictionaryOrSetAside(kFileName); }

}  // namespace

bool recordIsItem(const fnd::Json& record, const ItemIdentity& item) {
    if (!record.is_object()) return false;
    const auto title = record.find("title");
    if (title == record.end() || !title->is_string() || title->get<std::string>() != item.title) return false;
    const std::string pingLun = textField(record, "pingLun");
    return pingLun.empty() || item.pingLun.empty() || pingLun == item.pingLun;
}

std::optional<fnd::Json> findRecord(const fnd::Json& list, const ItemIdentity& item) {
    if (!list.is_array()) return std::nullopt;
    for (const auto& record : list) {
        if (recordIsItem(record, item)) return record;
    }
    return std::nullopt;
}

bool containsItem(const std::string& listKey, const ItemIdentity& item) {
    const fnd::Json file = readFile().value_or(fnd::Json::object());
    const auto list = file.find(listKey);
    return list != file.end() && findRecord(*list, item).has_value();
}

ToggleResult toggleItem(const std::string& listKey, const ItemIdentity& item, const fnd::Json& newRecord) {
    auto stored = readFile();
    // None means an unreadable file is still in place; going on would overwrite it.
    if (!stored) return ToggleResult::Failed;
    fnd::Json file = std::move(*stored);
    const auto found = file.find(listKey);
    fnd::Json list = found != file.end() && found->is_array() ? *found : fnd::Json::array();

    fnd::Json kept = fnd::Json::array();
    bool removed = false;
    for (const auto& record : list) {
        // Just the first match is dropped: toggling A in [A, A, B] leaves [A, B] and reports
        // Removed.
        if (!removed && recordIsItem(record, item)) {
            removed = true;
            continue;
        }
        kept.push_back(record);
    }
    // Appending keeps the list in newest-last order, which the favourites page relies on when it
    // reverses the rows.
    if (!removed) kept.push_back(newRecord);
    // One list is replaced; the file's other entries are written back as they were read.
    file[listKey] = std::move(kept);
    if (!Common::plistWriteDicToFile(file, kFileName)) return ToggleResult::Failed;
    return removed ? ToggleResult::Removed : ToggleResult::Added;
}

}  // namespace collect_file
