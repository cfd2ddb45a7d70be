/*
 * Parses a text table of day and night colours and answers lookups by key and theme. The loaders
 * hand over to one another, from resource name to path to text, and the last one fills a fresh map
 * that replaces the current one only after every line has passed. Lookups start with
 * loadDefaultIfNeeded(), whose flag is set by any load attempt, even a failed one, so the default
 * resource is read on demand at most once until a reset.
 */
#include "platform/ui/theme/ThemeColorTable.h"

#include "platform/foundation/files/AppFolders.h"

#include <cctype>
#include <fstream>
#include <sstream>

namespace ui {

namespace {

bool isKey(const std::string& text) {
    if (text.empty()) return false;
    // The unsigned type matters: std::isalnum has undefined behaviour for negative values, which a
    // plain char can hold for non-ASCII bytes.
    for (const unsigned char c : text) {
        if (!std::isalnum(c) && c != '_') return false;
    }
    return true;
}

// "#RRGGBB" or "#RRGGBBAA" only.
std::optional<gfx::Color> parseColor(const std::string& text) {
    // Checked before text[0] is read, so the empty string of a missing field is refused here.
    if (text.size() != 7 && text.size() != 9) return std::nullopt;
    if (text[0] != '#') return std::nullopt;
    return gfx::Color::parseHex(text);
}

bool isComment(std::string_view line) {
    // "\r" counts as blank because the file is read in binary mode: an empty line ending in CRLF
    // arrives here as "\r".
    const auto first = line.find_first_not_of(" \t\r");
    return first == std::string_view::npos || line.substr(first, 2) == "//";
}

}  // namespace

ThemeColorTable& ThemeColorTable::sharedTable() {
    static ThemeColorTable* const table = new ThemeColorTable();
    return *table;
}

bool ThemeColorTable::loadResource(const std::string& fileName) {
    return loadFile(fnd::AppFolders::resources() / fileName);
}

bool ThemeColorTable::loadFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        lastError_ = "cannot read the colour table " + path.string();
        // A failed read counts as a load too: later lookups keep the present entries and do not
        // try the default resource.
        loaded_ = true;
        return false;
    }
    std::ostringstream text;
    text << in.rdbuf();
    return loadText(text.str());
}

bool ThemeColorTable::loadText(std::string_view text) {
    loaded_ = true;
    std::map<std::string, Entry> entries;
    std::istringstream lines{std::string(text)};
    std::string line;
    int number = 0;
    while (std::getline(lines, line)) {
        ++number;
        if (isComment(line)) continue;
        std::istringstream fields(line);
        std::string key, day, night, extra;
        fields >> key >> day >> night;
        // A fourth field makes the line invalid, so a "//" remark after the colours is refused as
        // well.
        const bool tooMany = static_cast<bool>(fields >> extra);
        const auto dayColor = parseColor(day);
        const auto nightColor = parseColor(night);
        if (!isKey(key) || !dayColor || !nightColor || tooMany) {
            lastError_ = "colour table line " + std::to_string(number) + ": expected KEY #RRGGBB[AA] #RRGGBB[AA]";
            return false;
        }
        // emplace() keeps the first entry and reports false for a repeated key.
        if (!entries.emplace(key, Entry{*dayColor, *nightColor}).second) {
            lastError_ = "colour table line " + std::to_string(number) + ": key " + key + " given twice";
            return false;
        }
    }
    entries_ = std::move(entries);
    lastError_.clear();
    return true;
}

void ThemeColorTable::loadDefaultIfNeeded() {
    if (!loaded_) loadResource(kDefaultResource);
}

std::optional<gfx::Color> ThemeColorTable::colorFor(const std::string& key, const std::string& theme) {
    loadDefaultIfNeeded();
    const auto it = entries_.find(key);
    if (it == entries_.end()) return std::nullopt;
    if (theme == kThemeNormal) return it->second.normal;
    if (theme == kThemeNight) return it->second.night;
    return std::nullopt;
}

bool ThemeColorTable::contains(const std::string& key) {
    loadDefaultIfNeeded();
    return entries_.count(key) > 0;
}

std::vector<std::string> ThemeColorTable::keys() {
    loadDefaultIfNeeded();
    std::vector<std::string> result;
    // The map is ordered, so the keys come out sorted and without repeats.
    for (const auto& [key, entry] : entries_) result.push_back(key);
    return result;
}

void ThemeColorTable::resetForTesting() {
    entries_.clear();
    loaded_ = false;
    lastError_.clear();
}

}  // namespace ui
