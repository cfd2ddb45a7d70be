#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// One command of a script run (see programUsage and the README).
enum class ScriptCommandKind { Wait, WaitFor, WaitGone, WaitCount, WaitView, WaitStill, WaitLog, TapPoint, TapText, TapTopmost, TapView, TapImage, Drag, LongPress, Type, Key, Background, Screenshot, Dump, Push, Notification, Quit };

struct ScriptCommand {
    ScriptCommandKind kind = ScriptCommandKind::Quit;
    // The line in the script (1-based).
    int line = 0;
    // Seconds (wait, waitfor, waitstill, drag, background), window points in the order written, the
    // notification's identifier, or for waitcount and waitlog the number of views or requests and
    // then the seconds.
    std::vector<double> numbers;
    // The text of tap TEXT, waitfor and type, the start of a dump line (waitview, tapview), the
    // picture's name (tapimage), the
    // request path waitlog looks for, the key name ("return", "backspace", "back"), or the path
    // (screenshot, dump, and push: the file with the push payload).
    std::string text;
    // For tapimage: the text of the view holding the picture (a row's title), or empty.
    std::string holder;
};

struct ScriptError {
    // 0 when the script could not be read at all.
    int line = 0;
    std::string message;
    // "script FILE line N: message" (or "script FILE: message").
    std::string describe(const std::string& source) const;
};

struct ScriptParseResult {
    std::vector<ScriptCommand> commands;
    std::optional<ScriptError> error;
};

// UTF-8, one command a line; blank lines and lines starting with "#" are ignored. The first
// bad line ends the parse with its error.
ScriptParseResult parseScript(std::string_view source);
ScriptParseResult readScriptFile(const std::filesystem::path& path);
