#include "net/ServiceKeys.h"

#include "platform/foundation/Json.h"
#include "platform/foundation/files/AppFolders.h"
#include "platform/foundation/json/JsonText.h"

#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>

namespace {

std::optional<fnd::Json> readEntry(const std::filesystem::path& file, const std::string& name) {
    std::ifstream in(file, std::ios::binary);
    if (!in) return std::nullopt;
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const auto json = fnd::parseJson(text);
    if (!json || !json->is_object() || !json->contains(name)) return std::nullopt;
    return json->at(name);
}

// The app folder's file wins over the bundled one, entry by entry.
std::optional<fnd::Json> entry(const std::string& name) {
    if (auto own = readEntry(fnd::AppFolders::library() / "service-keys.json", name)) return own;
    return readEntry(fnd::AppFolders::resources() / "service-keys.json", name);
}

}  // namespace

std::string ServiceKeys::value(const std::string& name, const std::string& fallback) {
    const auto found = entry(name);
    if (!found) return fallback;
    if (found->is_string()) return found->get<std::string>();
    if (found->is_number()) return fnd::dumpJson(*found);
    return fallback;
}

double ServiceKeys::number(const std::string& name, double fallback) {
    const auto found = entry(name);
    return found && found->is_number() ? found->get<double>() : fallback;
}
