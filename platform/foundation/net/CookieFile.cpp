/*
 * Turns the text of a cookie file into cookies and back. Reading from disk and parsing given text
 * share one shape check and one entry filter, so both judge a document alike. Writing leaves out
 * session-only cookies, and a list with none left still gives a document that reads back as a
 * valid, empty one.
 */
#include "platform/foundation/net/CookieFile.h"

#include "platform/foundation/Json.h"
#include "platform/foundation/files/StoredFile.h"
#include "platform/foundation/json/JsonText.h"

namespace fnd {

namespace {

// The document when it is a cookie file: {"cookies": [...]}.
std::optional<Json> cookieDocument(std::string_view text) {
    auto json = parseJson(text);
    if (!json || !json->is_object() || !json->contains("cookies") || !(*json)["cookies"].is_array()) return std::nullopt;
    return json;
}

// The entries that are cookies; the others are skipped.
std::vector<Cookie> cookiesOf(const Json& document) {
    std::vector<Cookie> cookies;
    for (const auto& entry : document["cookies"])
        if (auto cookie = Cookie::fromJson(entry)) cookies.push_back(std::move(*cookie));
    return cookies;
}

}  // namespace

CookieFile::Contents CookieFile::read(const std::filesystem::path& file) {
    const auto read = readStoredFile(file, {kMaxFileBytes, cookieDocument});
    switch (read.state) {
        case StoredFileState::missing: return {Contents::State::Missing, {}};
        case StoredFileState::unavailable: return {Contents::State::Unavailable, {}};
        case StoredFileState::setAside: return {Contents::State::Damaged, {}};
        case StoredFileState::read: break;
    }
    // Only a file that passed the check gets here, so an empty list with Read means a good file
    // without cookies, unlike Missing.
    return {Contents::State::Read, cookiesOf(read.value)};
}

std::optional<std::vector<Cookie>> CookieFile::parse(std::string_view text) {
    const auto document = cookieDocument(text);
    if (!document) return std::nullopt;
    return cookiesOf(*document);
}

std::string CookieFile::text(const std::vector<Cookie>& cookies) {
    Json list = Json::array();
    for (const auto& cookie : cookies)
        if (!cookie.isSessionOnly()) list.push_back(cookie.toJson());
    const Json document = {{"cookies", std::move(list)}};
    // The strict handler, the default, would throw on text that is not UTF-8, and one such cookie
    // would keep all the others from being written.
    return document.dump(-1, ' ', false, Json::error_handler_t::replace);
}

}  // namespace fnd
