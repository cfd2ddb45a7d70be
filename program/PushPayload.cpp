#include "program/PushPayload.h"

#include "platform/foundation/Json.h"

#include <fstream>
#include <sstream>

std::optional<fnd::Json> readPushPayload(const std::filesystem::path& path, std::string& error) {
    std::error_code ignored;
    std::ifstream file(path, std::ios::binary);
    if (!file || std::filesystem::is_directory(path, ignored)) {
        error = "the push payload " + path.string() + " cannot be read";
        return std::nullopt;
    }
    std::ostringstream text;
    text << file.rdbuf();
    fnd::Json payload = fnd::Json::parse(text.str(), nullptr, false);
    if (payload.is_discarded() || !payload.is_object()) {
        error = "the push payload " + path.string() + " is not a JSON object";
        return std::nullopt;
    }
    return payload;
}
