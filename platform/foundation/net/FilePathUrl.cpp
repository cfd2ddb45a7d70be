#include "platform/foundation/net/FilePathUrl.h"

#include "platform/foundation/text/CharacterSet.h"
#include "platform/foundation/text/PercentEncoding.h"

namespace fnd {

std::string filePathUrl(const std::filesystem::path& path) {
    static const auto pathCharacters = CharacterSet::characters(
        "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-._~/!$&'()*+,;=:@");
    return "file://" + percentEncode(path.string(), pathCharacters);
}

}  // namespace fnd
