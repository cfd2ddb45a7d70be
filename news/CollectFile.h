#pragma once

#include "platform/foundation/JsonFwd.h"

#include <optional>
#include <string>

// The favourites file ("com.quorvex.client.collectType"): a dictionary of three lists of
// records, newest last. The inside page and the comment page add and remove their item here;
// the favourites page lists it.
namespace collect_file {

inline constexpr const char* kFileName = "com.quorvex.client.collectType";
inline constexpr const char* kLiveListKey = "com.quorvex.client.collectQuorvex";
inline constexpr const char* kVideoListKey = "com.quorvex.client.collectVideo";
inline constexpr const char* kNewsListKey = "com.quorvex.client.collectNews";

// What makes a record an item's: its "title", and its "pingLun" (the item's file name) when
// both the record and the item have one. Two items with one title but different files are
// kept apart; records written without a file name still match by title alone.
struct ItemIdentity {
    std::string title;
    std::string pingLun;
};

bool recordIsItem(const fnd::Json& record, const ItemIdentity& item);
// The first record of the list that is the item's; none when there is none or the list is
// not a list.
std::optional<fnd::Json> findRecord(const fnd::Json& list, const ItemIdentity& item);
// Whether the file's list holds the item (false when the file or the list is missing).
bool containsItem(const std::string& listKey, const ItemIdentity& item);

enum class ToggleResult {
    Added,
    Removed,
    // The file could not be written: nothing changed.
    Failed,
};

// Removes the item's record from the list when it is there, else appends `newRecord`, and
// writes the whole file back. A missing or unreadable file counts as empty.
ToggleResult toggleItem(const std::string& listKey, const ItemIdentity& item, const fnd::Json& newRecord);

}  // namespace collect_file
