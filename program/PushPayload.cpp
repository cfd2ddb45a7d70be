/*
 * Turns a file into a JSON object by loading it whole and parsing it, with one message for a file
 * that cannot be read and another for unfit content.
 */
#include "program/PushPayload.h"

#include "platform/foundation/Json.h"
#include "platform/foundation/json/JsonText.h"

#include <fstream>
#include <sstream>

std::optional<fnd::Json> readPushPayload(const std::filesystem::path& path, std::string& error) {
    std::error_code ignored;
    std::ifstream file(path, std::ios::binary);
    // A directory can open as a stream, so it is refused by its own test.
    if (!file || std::filesystem::is_directory(path, ignored)) {
        error = "the push payload " + path.string() + " cannot be read";
        return std::nullopt;
    }
    std::ostringstream text;
    text << file.rdbuf();
    // The JSON reader refuses nesting past its depth limit before building anything.
    std::string why;
    auto payload = fnd::parseJson(text.str(), &why);
    if (!payload || !payload->is_object()) {
        error = "the push payload " + path.string() + " is not a JSON object" + (why.empty() ? "" : ": " + why);
        return std::nullopt;
    }
    return payload;
}
