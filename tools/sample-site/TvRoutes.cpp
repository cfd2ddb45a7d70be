/*
 * Answers two channel routes from one fixed table, so the id a look-up returns is the id shown in
 * the full list. A handler builds ordered JSON and dumps it to text; the text is then encrypted,
 * and the ciphertext goes out as broken lines of Base64. No state is kept between requests, and
 * the key is fetched again for each answer.
 */
#include "TvRoutes.h"

#include "SiteSigning.h"

#include <httplib.h>
#include <nlohmann/json.hpp>
#include <openssl/evp.h>

#include <memory>
#include <string>

namespace site {

namespace {

using Json = nlohmann::ordered_json;

constexpr const char* kHost = "www.qv.quorvex.test";

struct Channel {
    const char* name;
    const char* videoId;
    const char* area;
};

constexpr Channel kChannels[] = {
    {"东岸体育台", "qv-tv-1001", "东岸"},
    {"青川新闻台", "qv-tv-1002", "青川"},
    {"星河综合台", "qv-tv-1003", "星河"},
};

// The key text is cut at 16 bytes, or filled up with zero bytes when shorter. An empty result
// means that a cipher step failed, since padding makes even an empty text 16 bytes long.
std::string encrypt(const std::string& plain, const std::string& keyText) {
    unsigned char key[16] = {};
    for (std::size_t i = 0; i < keyText.size() && i < sizeof key; ++i) key[i] = static_cast<unsigned char>(keyText[i]);
    const std::unique_ptr<EVP_CIPHER_CTX, decltype(&EVP_CIPHER_CTX_free)> context(EVP_CIPHER_CTX_new(),
                                                                                   &EVP_CIPHER_CTX_free);
    // Padding adds 1 to 16 bytes, so 16 spare bytes are enough: a 20-byte text becomes 32 bytes, a
    // 16-byte text also 32.
    std::string out(plain.size() + 16, '\0');
    int written = 0;
    int last = 0;
    auto* buffer = reinterpret_cast<unsigned char*>(out.data());
    if (!context || EVP_EncryptInit_ex(context.get(), EVP_aes_128_ecb(), nullptr, key, nullptr) != 1 ||
        EVP_EncryptUpdate(context.get(), buffer, &written, reinterpret_cast<const unsigned char*>(plain.data()),
                          static_cast<int>(plain.size())) != 1 ||
        EVP_EncryptFinal_ex(context.get(), buffer + written, &last) != 1) {
        return "";
    }
    // For 20 bytes the update step writes 16 and the final step 16 more; the cut drops the unused
    // rest of the buffer.
    out.resize(static_cast<std::size_t>(written + last));
    return out;
}

// Base64 with a line break after every 64 characters, as the channel server writes it.
std::string base64Lines(const std::string& bytes) {
    // Each started group of 3 bytes gives 4 characters, and EVP_EncodeBlock also writes a closing
    // NUL, hence the extra byte: 32 bytes need 44 + 1. The resize below removes that NUL from the
    // text.
    std::string encoded(4 * ((bytes.size() + 2) / 3) + 1, '\0');
    const int length = EVP_EncodeBlock(reinterpret_cast<unsigned char*>(encoded.data()),
                                       reinterpret_cast<const unsigned char*>(bytes.data()),
                                       static_cast<int>(bytes.size()));
    encoded.resize(static_cast<std::size_t>(length));
    std::string lines;
    // The last, shorter line ends with a break too: 100 characters give lines of 64 and 36.
    for (std::size_t at = 0; at < encoded.size(); at += 64) lines += encoded.substr(at, 64) + "\n";
    return lines;
}

Json channelList() {
    Json list = Json::array();
    for (const auto& channel : kChannels) {
        list.push_back({{"area", channel.area},
                        {"currentImage", std::string("http://www.qv.quorvex.test/pindao/images/") + channel.videoId + ".png"},
                        {"icon", "http://www.qv.quorvex.test/found/icons/tv.png"},
                        {"videoId", channel.videoId},
                        {"videoName", channel.name}});
    }
    return list;
}

// The name must match byte for byte; an absent parameter arrives as "" and gets "fail".
Json lookUp(const std::string& name) {
    for (const auto& channel : kChannels) {
        if (name == channel.name) return {{"status", "success"}, {"videoId", channel.videoId}};
    }
    return {{"status", "fail"}};
}

void replyEncoded(httplib::Response& response, const Json& value) {
    response.set_content(tvEncodedAnswer(value.dump()), "text/plain; charset=utf-8");
}

}  // namespace

std::string tvEncodedAnswer(const std::string& json) {
    return base64Lines(encrypt(json, clientServiceKey("tvAnswerKey")));
}

std::vector<DynamicRoute> tvRoutes() {
    std::vector<DynamicRoute> routes;
    routes.push_back({kHost, "/pindao/api/list.php", [](const httplib::Request&, httplib::Response& response,
                                                         const DynamicRoute::Parts&) {
                          replyEncoded(response, channelList());
                      }});
    routes.push_back({kHost, "/pindao/api/", [](const httplib::Request& request, httplib::Response& response,
                                                const DynamicRoute::Parts&) {
                          replyEncoded(response, lookUp(requestParam(request, "channel_name")));
                      }});
    return routes;
}

}  // namespace site
