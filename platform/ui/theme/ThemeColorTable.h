#pragma once

#include "platform/graphics/Color.h"

#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace ui {

// The two themes of the day/night engine.
inline constexpr const char* kThemeNormal = "NORMAL";
inline constexpr const char* kThemeNight = "NIGHT";

// The day/night colour table: one colour per key and theme.
//
// Text format (resources/nightModeColorList.txt), one entry per line:
//     KEY  #RRGGBB[AA]  #RRGGBB[AA]
// the key (letters, digits, "_"), then the "NORMAL" (day) colour, then the "NIGHT" colour,
// separated by spaces or tabs; the optional last two digits are the alpha (FF opaque).
// Blank lines and lines starting with "//" are ignored. A malformed line or a key given
// twice makes the whole text invalid.
//
// The shared table loads kDefaultResource from the resource folder on first use; a later
// load replaces the whole table, and a failed load leaves it as it was.
class ThemeColorTable {
public:
    static constexpr const char* kDefaultResource = "nightModeColorList.txt";

    static ThemeColorTable& sharedTable();

    // Loads a file of the resource folder by name. False (and lastError() set) when it is
    // missing or invalid.
    bool loadResource(const std::string& fileName);
    bool loadFile(const std::filesystem::path& path);
    bool loadText(std::string_view text);
    // Why the last load failed ("" after a success).
    const std::string& lastError() const { return lastError_; }

    // The colour of `key` under the theme "NORMAL" or "NIGHT"; none for an unknown key or theme.
    std::optional<gfx::Color> colorFor(const std::string& key, const std::string& theme);
    bool contains(const std::string& key);
    std::vector<std::string> keys();

    // Forgets the table; the next use loads the default resource again.
    void resetForTesting();

private:
    struct Entry {
        gfx::Color normal;
        gfx::Color night;
    };

    ThemeColorTable() = default;
    void loadDefaultIfNeeded();

    std::map<std::string, Entry> entries_;
    bool loaded_ = false;
    std::string lastError_;
};

}  // namespace ui
