#pragma once

#include <cstdint>
#include <optional>
#include <string>

// What one forum request asks for: method code, base address and path.
class HttpClientData {
public:
    // 1 GET, 2 form POST, 3 multipart POST, 4 download GET, 5 PUT.
    std::int32_t httpMethod = 1;
    std::optional<std::string> privateUrl;
    // Not applied to requests.
    std::optional<std::string> userAgent;

    // Starts as the main content domain with the configured scheme.
    HttpClientData();
    const std::string& mainUrl() const { return mainUrl_; }
    // Always puts the configured scheme on the address.
    void setMainUrl(const std::string& mainUrl);

    // An http or https address with its scheme replaced by AppConfig's `protocol`, whatever
    // its host; any other text unchanged.
    static std::string replacingCharForDomainWithURL(const std::string& address);

private:
    std::string mainUrl_;
};
