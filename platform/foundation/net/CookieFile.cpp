#include "platform/foundation/net/CookieFile.h"

#include "platform/foundation/Json.h"
#include "platform/foundation/files/FileDescriptor.h"
#include "platform/foundation/json/JsonText.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace fnd {

namespace {

struct ReadBytes {
    std::optional<std::string> bytes;
    int error = 0;  // errno when there are none
};

ReadBytes readWhole(const std::filesystem::path& file) {
    const FileDescriptor descriptor(::open(file.c_str(), O_RDONLY | O_CLOEXEC));
    if (!descriptor.valid()) return {std::nullopt, errno};
    struct stat status{};
    if (::fstat(descriptor.get(), &status) != 0) return {std::nullopt, errno};
    if (!S_ISREG(status.st_mode)) return {std::nullopt, S_ISDIR(status.st_mode) ? EISDIR : EINVAL};
    std::string bytes;
    char chunk[1 << 16];
    for (;;) {
        const ssize_t got = ::read(descriptor.get(), chunk, sizeof chunk);
        if (got == 0) return {std::move(bytes), 0};
        if (got < 0) {
            if (errno == EINTR) continue;
            return {std::nullopt, errno};
        }
        bytes.append(chunk, static_cast<std::size_t>(got));
    }
}

}  // namespace

CookieFile::Contents CookieFile::read(const std::filesystem::path& file) {
    const auto read = readWhole(file);
    if (!read.bytes) return {read.error == ENOENT ? Contents::State::Missing : Contents::State::Unavailable, {}};
    auto cookies = parse(*read.bytes);
    if (!cookies) return {Contents::State::Damaged, {}};
    return {Contents::State::Read, std::move(*cookies)};
}

std::optional<std::vector<Cookie>> CookieFile::parse(std::string_view text) {
    const Json json = parseJson(text).value_or(Json());
    if (!json.is_object() || !json.contains("cookies") || !json["cookies"].is_array()) return std::nullopt;
    std::vector<Cookie> cookies;
    for (const auto& entry : json["cookies"])
        if (auto cookie = Cookie::fromJson(entry)) cookies.push_back(std::move(*cookie));
    return cookies;
}

std::string CookieFile::text(const std::vector<Cookie>& cookies) {
    Json list = Json::array();
    for (const auto& cookie : cookies)
        if (!cookie.isSessionOnly()) list.push_back(cookie.toJson());
    const Json document = {{"cookies", std::move(list)}};
    return document.dump(-1, ' ', false, Json::error_handler_t::replace);
}

}  // namespace fnd
