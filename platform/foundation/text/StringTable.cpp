/*
 * Looks up texts by key in .strings files, parsing a file the first time it is asked for and
 * keeping its entries by path. localizedString does the lookup and the loading under one mutex,
 * and resetForTesting clears the same map under it. A missing or malformed file is kept as an
 * empty table, so later lookups fall back without reading it again.
 */
#include "platform/foundation/text/StringTable.h"

#include "platform/foundation/Log.h"
#include "platform/foundation/files/AppFolders.h"
#include "platform/foundation/files/FileSystem.h"

#include <map>
#include <mutex>
#include <optional>
#include <string_view>

namespace fnd {

namespace {

using Entries = std::map<std::string, std::string, std::less<>>;

// Reads the .strings text one token at a time: quoted texts, "=", ";", comments skipped.
class StringsFileReader {
public:
    explicit StringsFileReader(std::string_view text) : text_(text) {}

    // False when the text is not a list of "key" = "value"; pairs.
    bool readInto(Entries& entries) {
        // Running out of text is a success only here, before a key; an empty file is therefore a
        // valid table without entries.
        while (skipSpaceAndComments()) {
            const auto key = quoted();
            // The order of these tests is the grammar: each one moves the position on for the
            // next.
            if (!key || !skipSpaceAndComments() || !take('=') || !skipSpaceAndComments()) return false;
            const auto value = quoted();
            if (!value) return false;
            skipSpaceAndComments();
            // At the end of the text take fails by itself, so the last pair needs its ";" too.
            if (!take(';')) return false;
            // A key given twice keeps its last value.
            entries[*key] = *value;
        }
        return true;
    }

private:
    // True when something other than space and comments is left.
    bool skipSpaceAndComments() {
        while (at_ < text_.size()) {
            const char c = text_[at_];
            if (c == ' ' || c == '\t' || c == '\r' || c == '\n') {
                ++at_;
            } else if (text_.substr(at_, 2) == "/*") {
                const auto end = text_.find("*/", at_ + 2);
                at_ = end == std::string_view::npos ? text_.size() : end + 2;
            } else if (text_.substr(at_, 2) == "//") {
                const auto end = text_.find('\n', at_);
                at_ = end == std::string_view::npos ? text_.size() : end + 1;
            } else {
                return true;
            }
        }
        return false;
    }

    bool take(char expected) {
        // The position moves only on a match, so a failed take consumes nothing.
        if (at_ >= text_.size() || text_[at_] != expected) return false;
        ++at_;
        return true;
    }

    std::optional<std::string> quoted() {
        // A backslash takes the next character with it, so \" does not end the text. Reaching the
        // end without a closing quote gives none.
        if (!take('"')) return std::nullopt;
        std::string out;
        while (at_ < text_.size()) {
            const char c = text_[at_++];
            if (c == '"') return out;
            if (c != '\\') {
                out += c;
                continue;
            }
            if (at_ >= text_.size()) return std::nullopt;
            const char escaped = text_[at_++];
            out += escaped == 'n' ? '\n' : escaped == 't' ? '\t' : escaped;
        }
        return std::nullopt;
    }

    // A view only: the bytes must outlive the reader.
    std::string_view text_;
    std::size_t at_ = 0;
};

// `byPath` is to be touched only with `mutex` held.
struct LoadedStringTables {
    std::mutex mutex;
    std::map<std::string, Entries> byPath;
};

LoadedStringTables& loadedStringTables() {
    static LoadedStringTables tables;
    return tables;
}

Entries readStringTable(const std::filesystem::path& path) {
    Entries entries;
    const auto bytes = FileSystem::readFile(path);
    // A file that cannot be read gives an empty table without a log line.
    if (!bytes) return entries;
    const std::string_view text(reinterpret_cast<const char*>(bytes->data()), bytes->size());
    if (!StringsFileReader(text).readInto(entries)) {
        log("string table " + path.filename().string() + " is malformed: its keys are shown");
        // Drops the pairs read before the error, so a table is taken whole or not at all.
        entries.clear();
    }
    return entries;
}

}  // namespace

std::string StringTable::localizedString(const std::string& key, const std::string& table,
                                         const std::string& defaultValue) {
    const auto path = AppFolders::resources() / (table + ".strings");
    LoadedStringTables& tables = loadedStringTables();
    // Held while the file is read, so a second thread asking for the same table waits instead of
    // reading it again.
    const std::lock_guard lock(tables.mutex);
    auto loaded = tables.byPath.find(path.string());
    if (loaded == tables.byPath.end()) loaded = tables.byPath.emplace(path.string(), readStringTable(path)).first;
    // The value is copied out before the lock is released. An entry with an empty value counts as
    // found and gives "", not the default.
    if (const auto found = loaded->second.find(key); found != loaded->second.end()) return found->second;
    return defaultValue.empty() ? key : defaultValue;
}

void StringTable::resetForTesting() {
    LoadedStringTables& tables = loadedStringTables();
    const std::lock_guard lock(tables.mutex);
    tables.byPath.clear();
}

}  // namespace fnd
