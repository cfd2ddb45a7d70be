/*
 * Turns script text into a list of commands. The source is cut into lines, each line is checked
 * for encoding, trimmed and matched by its first word, and the rest is read as numbers, JSON
 * strings or plain words, depending on the command. A line gives either a command or an error
 * message, and the first message ends the parse. Values are checked here for count, sign and
 * range, so a command that reaches the result has the numbers and texts its kind calls for.
 */
#include "program/Script.h"

#include "platform/foundation/Json.h"
#include "platform/foundation/json/JsonText.h"

#include <cmath>
#include <cstdlib>
#include <fstream>
#include <map>
#include <sstream>
#include <utility>
#include <variant>

namespace {

// The most views a "waitcount" line may wait for.
constexpr long kMostCountedViews = 10000;
// The most requests a "waitlog" line may wait for.
constexpr long kMostLoggedRequests = 100000;

// Carriage returns are trimmed too, so lines ending in CR LF parse like the others. The result
// points into `text` and lives only as long as it does.
std::string_view trimmedScriptText(std::string_view text) {
    const auto first = text.find_first_not_of(" \t\r");
    if (first == std::string_view::npos) return {};
    const auto last = text.find_last_not_of(" \t\r");
    return text.substr(first, last - first + 1);
}

std::vector<std::string> scriptWords(std::string_view text) {
    std::vector<std::string> words;
    std::istringstream stream{std::string(text)};
    std::string word;
    while (stream >> word) words.push_back(word);
    return words;
}

// The number must fill the whole word: for "3s" strtod stops before the "s", so the word is
// refused. A run of digits too long for a double becomes infinite and is refused as well.
std::optional<double> scriptNumber(const std::string& word) {
    if (word.empty()) return std::nullopt;
    char* end = nullptr;
    const double value = std::strtod(word.c_str(), &end);
    if (end != word.c_str() + word.size() || !std::isfinite(value)) return std::nullopt;
    // Hexadecimal and exponent forms are not numbers here.
    if (word.find_first_of("xXpPeEnN") != std::string::npos) return std::nullopt;
    return value;
}

// The quote must come first, so callers pass trimmed text. Escapes are resolved by the JSON
// reader.
std::optional<std::string> scriptJsonText(std::string_view text) {
    if (text.empty() || text.front() != '"') return std::nullopt;
    const auto value = fnd::parseJson(text);
    if (!value || !value->is_string()) return std::nullopt;
    return value->get<std::string>();
}

// The JSON string at the start of `text` (up to its closing quote) and what follows it,
// trimmed; none when `text` does not start with a closed JSON string followed by a blank or
// nothing.
std::optional<std::pair<std::string, std::string_view>> leadingJsonText(std::string_view text) {
    if (text.empty() || text.front() != '"') return std::nullopt;
    for (std::size_t at = 1; at < text.size(); ++at) {
        // The character after a backslash is skipped, so the escaped quote in "a\"b" does not end
        // the string.
        if (text[at] == '\\') {
            ++at;
        } else if (text[at] == '"') {
            const auto value = scriptJsonText(text.substr(0, at + 1));
            const std::string_view after = text.substr(at + 1);
            // A blank must part the string from what follows: "a" 5 is accepted, "a"5 is not.
            if (!value || (!after.empty() && after.front() != ' ' && after.front() != '\t')) return std::nullopt;
            return std::make_pair(*value, trimmedScriptText(after));
        }
    }
    return std::nullopt;
}

struct Shape {
    ScriptCommandKind kind;
    // The exact count of numbers; more or fewer make the line bad.
    std::size_t numbers;
    const char* form;
};

// The last number of a command listed here is checked as seconds, unless its kind is LongPress. A
// new command whose last number is something else needs the same exception in parseScriptLine.
const std::map<std::string, Shape, std::less<>>& numericCommands() {
    static const std::map<std::string, Shape, std::less<>> shapes = {
        {"wait", {ScriptCommandKind::Wait, 1, "wait S"}},
        {"waitstill", {ScriptCommandKind::WaitStill, 1, "waitstill S"}},
        {"drag", {ScriptCommandKind::Drag, 5, "drag X1 Y1 X2 Y2 S"}},
        {"longpress", {ScriptCommandKind::LongPress, 2, "longpress X Y"}},
        {"background", {ScriptCommandKind::Background, 1, "background S"}},
    };
    return shapes;
}

// The commands that take one JSON string.
struct TextShape {
    ScriptCommandKind kind;
    const char* form;
    const char* argument;
    // Whether "" is accepted: taptop "" is a command, tapview "" is an error.
    bool emptyAllowed;
};

const std::map<std::string, TextShape, std::less<>>& textCommands() {
    static const std::map<std::string, TextShape, std::less<>> shapes = {
        {"taptop", {ScriptCommandKind::TapTopmost, "taptop TEXT", "TEXT", true}},
        {"tapview", {ScriptCommandKind::TapView, "tapview LINE", "LINE", false}},
        {"type", {ScriptCommandKind::Type, "type TEXT", "TEXT", true}},
    };
    return shapes;
}

// Parses one non-blank, non-comment line; the error message when it is bad.
std::variant<ScriptCommand, std::string> parseScriptLine(std::string_view line) {
    const auto space = line.find_first_of(" \t");
    const std::string name(line.substr(0, space));
    // A line of one word has no blank, and substr would throw on npos, so that case gets an empty
    // rest.
    const std::string_view rest = space == std::string_view::npos ? std::string_view{} : trimmedScriptText(line.substr(space));
    ScriptCommand command;
    // Appends to the command as it reads, so a failure can leave some numbers behind. Callers must
    // then return an error and drop the command.
    const auto numbersOf = [&command](std::string_view text, std::size_t count) {
        const auto words = scriptWords(text);
        if (words.size() != count) return false;
        for (const auto& word : words) {
            const auto value = scriptNumber(word);
            if (!value) return false;
            command.numbers.push_back(*value);
        }
        return true;
    };
    if (const auto shape = numericCommands().find(name); shape != numericCommands().end()) {
        command.kind = shape->second.kind;
        if (!numbersOf(rest, shape->second.numbers)) return std::string("expected \"") + shape->second.form + "\"";
        // In "drag 10 20 10 200 0.5" the last number, 0.5, is the seconds and may not be negative.
        // The last number of longpress is a coordinate, so its sign is left alone.
        const bool timed = command.kind != ScriptCommandKind::LongPress;
        if (timed && command.numbers.back() < 0) return std::string("seconds must not be negative");
        return command;
    }
    if (name == "tap") {
        // The quote decides the form: tap "12 30" looks for a text, tap 12 30 is a point.
        if (!rest.empty() && rest.front() == '"') {
            const auto text = scriptJsonText(rest);
            if (!text) return std::string("expected \"tap TEXT\" with TEXT a JSON string");
            command.kind = ScriptCommandKind::TapText;
            command.text = *text;
            return command;
        }
        command.kind = ScriptCommandKind::TapPoint;
        if (!numbersOf(rest, 2)) return std::string("expected \"tap X Y\" or \"tap TEXT\"");
        return command;
    }
    if (name == "waitfor" || name == "waitgone" || name == "waitview") {
        const auto text = leadingJsonText(rest);
        // For waitfor "Done" 5 the text is Done and the remainder "5" must be exactly one number.
        if (!text || !numbersOf(text->second, 1)) return "expected \"" + name + " TEXT S\" with TEXT a JSON string";
        if (command.numbers.back() < 0) return std::string("seconds must not be negative");
        command.kind = name == "waitfor"    ? ScriptCommandKind::WaitFor
                       : name == "waitgone" ? ScriptCommandKind::WaitGone
                                            : ScriptCommandKind::WaitView;
        command.text = text->first;
        return command;
    }
    if (name == "waitcount" || name == "waitlog") {
        const bool log = name == "waitlog";
        const auto text = leadingJsonText(rest);
        if (!text || !numbersOf(text->second, 2))
            return "expected \"" + name + (log ? " PATH N S\" with PATH" : " TEXT N S\" with TEXT") + " a JSON string";
        // A count is whole and within bounds; checked before any conversion.
        const double count = command.numbers[0];
        const long most = log ? kMostLoggedRequests : kMostCountedViews;
        // With waitlog "/a" 3 10 the count is 3 and the seconds are 10. Counts such as 0 and 2.5
        // are refused.
        if (!(count >= 1 && count <= most) || count != std::floor(count))
            return std::string("the number of ") + (log ? "requests" : "views") + " must be a whole number from 1 to " +
                   std::to_string(most);
        if (command.numbers[1] < 0) return std::string("seconds must not be negative");
        command.kind = log ? ScriptCommandKind::WaitLog : ScriptCommandKind::WaitCount;
        command.text = text->first;
        return command;
    }
    if (const auto shape = textCommands().find(name); shape != textCommands().end()) {
        const auto text = scriptJsonText(rest);
        if (!text || (text->empty() && !shape->second.emptyAllowed))
            return std::string("expected \"") + shape->second.form + "\" with " + shape->second.argument + " a JSON string";
        command.kind = shape->second.kind;
        command.text = *text;
        return command;
    }
    if (name == "tapimage") {
        // The picture's name, then optionally the text of the view that holds it.
        const auto picture = leadingJsonText(rest);
        // A holder is parsed only when something follows the name. If that is no JSON string, the
        // holder stays unset and the next test refuses the line.
        const auto holder = picture && !picture->second.empty() ? scriptJsonText(picture->second) : std::nullopt;
        if (!picture || picture->first.empty() || (!picture->second.empty() && (!holder || holder->empty())))
            return std::string("expected \"tapimage NAME\" or \"tapimage NAME TEXT\" with NAME and TEXT JSON strings");
        command.kind = ScriptCommandKind::TapImage;
        command.text = picture->first;
        // An empty holder can only mean that none was given, since "" was refused above.
        command.holder = holder.value_or("");
        return command;
    }
    if (name == "key") {
        if (rest != "return" && rest != "backspace" && rest != "back") return std::string("expected \"key return|backspace|back\"");
        command.kind = ScriptCommandKind::Key;
        command.text = std::string(rest);
        return command;
    }
    if (name == "screenshot" || name == "dump" || name == "push") {
        command.kind = name == "dump"   ? ScriptCommandKind::Dump
                       : name == "push" ? ScriptCommandKind::Push
                                        : ScriptCommandKind::Screenshot;
        if (!rest.empty() && rest.front() == '"') {
            const auto path = scriptJsonText(rest);
            if (!path || path->empty()) return "expected \"" + name + " PATH\"";
            command.text = *path;
        } else {
            if (rest.empty()) return "expected \"" + name + " PATH\"";
            // An unquoted path is the whole rest of the line, inner blanks included: "dump my
            // view.txt" names "my view.txt". A path that begins or ends with a blank needs the
            // quoted form.
            command.text = std::string(rest);
        }
        return command;
    }
    if (name == "notification") {
        const auto words = scriptWords(rest);
        const auto id = words.size() == 1 ? scriptNumber(words[0]) : std::nullopt;
        // The search for a point refuses "3.0", which would pass as a whole number by value alone.
        if (!id || *id < 1 || *id != std::floor(*id) || words[0].find('.') != std::string::npos) {
            return std::string("expected \"notification ID\" with ID a whole number from 1");
        }
        command.kind = ScriptCommandKind::Notification;
        command.numbers.push_back(*id);
        return command;
    }
    if (name == "quit") {
        if (!rest.empty()) return std::string("\"quit\" takes nothing");
        command.kind = ScriptCommandKind::Quit;
        return command;
    }
    return "unknown command \"" + name + "\"";
}

// Checks that each lead byte is followed by as many continuation bytes as it announces. For E4 BD
// A0, E4 announces three bytes, and BD and A0 both have the top bits 10. A lone 80 matches no lead
// pattern, gets length 0 and fails.
bool validUtf8(std::string_view text) {
    std::size_t i = 0;
    while (i < text.size()) {
        const auto c = static_cast<unsigned char>(text[i]);
        std::size_t length = c < 0x80 ? 1 : (c >> 5) == 0x6 ? 2 : (c >> 4) == 0xE ? 3 : (c >> 3) == 0x1E ? 4 : 0;
        // A sequence cut off by the end of the line fails here, before the loop below could read
        // past it.
        if (length == 0 || i + length > text.size()) return false;
        for (std::size_t k = 1; k < length; ++k) {
            if ((static_cast<unsigned char>(text[i + k]) & 0xC0) != 0x80) return false;
        }
        i += length;
    }
    return true;
}

}  // namespace

std::string ScriptError::describe(const std::string& source) const {
    if (line == 0) return "script " + source + ": " + message;
    return "script " + source + " line " + std::to_string(line) + ": " + message;
}

ScriptParseResult parseScript(std::string_view source) {
    ScriptParseResult result;
    int number = 0;
    std::size_t start = 0;
    // The test includes the end itself, where substr gives an empty line: "quit\n" is read as
    // "quit" and a blank second line. After the last line, start is set past the end, which stops
    // the loop.
    while (start <= source.size()) {
        const auto end = source.find('\n', start);
        const std::string_view raw = source.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start);
        ++number;
        start = end == std::string_view::npos ? source.size() + 1 : end + 1;
        // This comes before comments are skipped, so a "#" line with broken bytes is an error too.
        if (!validUtf8(raw)) {
            result.error = ScriptError{number, "the line is not UTF-8"};
            return result;
        }
        const std::string_view line = trimmedScriptText(raw);
        if (line.empty() || line.front() == '#') continue;
        auto parsed = parseScriptLine(line);
        if (auto* message = std::get_if<std::string>(&parsed)) {
            // Commands from earlier lines stay in the result, so a caller must look at the error
            // before using them.
            result.error = ScriptError{number, *message};
            return result;
        }
        auto command = std::get<ScriptCommand>(std::move(parsed));
        command.line = number;
        result.commands.push_back(std::move(command));
    }
    return result;
}

ScriptParseResult readScriptFile(const std::filesystem::path& path) {
    std::ifstream file(path, std::ios::binary);
    std::error_code error;
    if (!file || std::filesystem::is_directory(path, error)) {
        return {{}, ScriptError{0, "cannot be read"}};
    }
    std::ostringstream text;
    text << file.rdbuf();
    if (file.bad()) return {{}, ScriptError{0, "cannot be read"}};
    std::string source = text.str();
    // A byte order mark is not a blank to the trimming, so it would become part of the first
    // line's command name.
    if (source.rfind("\xEF\xBB\xBF", 0) == 0) source.erase(0, 3);
    return parseScript(source);
}
