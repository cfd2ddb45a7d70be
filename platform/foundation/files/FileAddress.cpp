/*
 * Decides whether a `file:` address may open a file, and which folder it belongs to. Both address
 * lookups first turn the address into a normalised absolute path. The file lookup then has the
 * file system resolve path and folder alike and compares the results part by part, while the
 * folder lookup works on the text of the path alone.
 */
#include "platform/foundation/files/FileAddress.h"

#include "platform/foundation/text/PercentEncoding.h"

#include <string>

namespace fnd {

namespace {

// The decoded path of a local `file:` address, dot segments removed.
std::optional<std::filesystem::path> decodedFilePath(const Url& address) {
    if (address.scheme() != "file") return std::nullopt;
    if (!address.host().empty() && address.host() != "localhost") return std::nullopt;
    const auto decoded = percentDecode(address.path());
    // A NUL is refused because file calls taking C strings would stop at it and see a shorter path
    // than the one checked.
    if (!decoded || decoded->empty() || decoded->front() != '/' || decoded->find('\0') != std::string::npos)
        return std::nullopt;
    // Done after decoding, so "/app/res/%2e%2e/x" becomes "/app/x" just like a plainly written
    // "..".
    return std::filesystem::path(*decoded).lexically_normal();
}

}  // namespace

bool isWithinFolder(const std::filesystem::path& outer, const std::filesystem::path& inner) {
    auto innerPart = inner.begin();
    for (auto outerPart = outer.begin(); outerPart != outer.end(); ++outerPart, ++innerPart) {
        if (outerPart->empty()) continue;
        // Whole parts are compared, so "/app/resources" is not taken to lie in "/app/res".
        if (innerPart == inner.end() || *innerPart != *outerPart) return false;
    }
    return true;
}

std::optional<std::filesystem::path> regularFileInFolder(const Url& address, const std::filesystem::path& folder) {
    const auto path = decodedFilePath(address);
    if (!path || folder.empty()) return std::nullopt;
    std::error_code error;
    const auto canonicalFolder = std::filesystem::canonical(folder, error);
    if (error) return std::nullopt;
    // Links are followed first; where they end must still lie inside the folder.
    const auto target = std::filesystem::canonical(*path, error);
    if (error || !isWithinFolder(canonicalFolder, target)) return std::nullopt;
    if (!std::filesystem::is_regular_file(target, error)) return std::nullopt;
    return target;
}

std::optional<std::filesystem::path> folderOfFileAddress(const Url& address) {
    const auto path = decodedFilePath(address);
    if (!path) return std::nullopt;
    // "/app/res/page.html" and "/app/res/" both lie in "/app/res".
    return path->parent_path();
}

}  // namespace fnd
