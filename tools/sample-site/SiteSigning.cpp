#include "SiteSigning.h"

#include "UserCentreRoutes.h"

#include <httplib.h>
#include <nlohmann/json.hpp>
#include <openssl/evp.h>
#include <openssl/hmac.h>

#include <fstream>

namespace site {

namespace {

std::string hexOfDigest(const unsigned char* digest, unsigned int size) {
    static const char digits[] = "0123456789abcdef";
    std::string hex;
    for (unsigned int i = 0; i < size; ++i) {
        hex += digits[digest[i] >> 4];
        hex += digits[digest[i] & 15];
    }
    return hex;
}

}  // namespace

std::string siteMd5Hex(const std::string& text) {
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int size = 0;
    EVP_Digest(text.data(), text.size(), digest, &size, EVP_md5(), nullptr);
    return hexOfDigest(digest, size);
}

std::string siteHmacSha256Hex(const std::string& key, const std::string& text) {
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int size = 0;
    if (!HMAC(EVP_sha256(), key.data(), static_cast<int>(key.size()), reinterpret_cast<const unsigned char*>(text.data()),
              text.size(), digest, &size))
        return {};
    return hexOfDigest(digest, size);
}

std::string clientServiceKey(const std::string& name) {
    static const nlohmann::json keys = [] {
        std::ifstream file(QV_SAMPLE_SITE_KEYS);
        return nlohmann::json::parse(file, nullptr, false);
    }();
    return keys.is_object() && keys.contains(name) && keys[name].is_string() ? keys[name].get<std::string>() : "";
}

std::string signedInUser(const httplib::Request& request) {
    const std::string cookies = request.get_header_value("Cookie");
    const std::string key = "Example_auth=";
    for (std::size_t at = cookies.find(key); at != std::string::npos; at = cookies.find(key, at + 1)) {
        if (at != 0 && cookies[at - 1] != ' ' && cookies[at - 1] != ';') continue;
        const std::size_t start = at + key.size();
        const std::string name = nameOfAuthToken(cookies.substr(start, cookies.find(';', start) - start));
        if (!name.empty()) return name;
    }
    return "";
}

}  // namespace site
