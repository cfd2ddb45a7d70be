#include "platform/foundation/net/TransportSettings.h"

#include "platform/foundation/Log.h"

#include <curl/curl.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <mutex>
#include <optional>
#include <sstream>
#include <system_error>
#include <unistd.h>

namespace fnd::transport {

namespace {

std::optional<std::string> readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

std::string systemBundlePath() {
    std::string path;
    if (CURL* probe = curl_easy_init()) {
        char* defaultPath = nullptr;
        if (curl_easy_getinfo(probe, CURLINFO_CAINFO, &defaultPath) == CURLE_OK && defaultPath) path = defaultPath;
        curl_easy_cleanup(probe);
    }
    return path.empty() ? "/etc/ssl/certs/ca-certificates.crt" : path;
}

std::string buildCombinedBundle(const std::string& extraFile) {
    const auto extra = readFile(extraFile);
    if (!extra) {
        fnd::log("transport: QUORVEX_CA_FILE cannot be read; using the system CAs only");
        return {};
    }
    const std::string combined = readFile(systemBundlePath()).value_or("") + "\n" + *extra + "\n";
    const auto name = "quorvex-ca-" + std::to_string(std::hash<std::string>{}(combined)) + ".pem";
    const auto target = std::filesystem::temp_directory_path() / name;
    std::error_code error;
    if (std::filesystem::exists(target, error) && std::filesystem::file_size(target, error) == combined.size())
        return target.string();
    const auto temporary = target.string() + ".tmp" + std::to_string(getpid());
    {
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        out << combined;
        if (!out.flush()) return {};
    }
    std::filesystem::rename(temporary, target, error);
    if (error) {
        std::filesystem::remove(temporary, error);
        return {};
    }
    return target.string();
}

}  // namespace

std::string caBundlePath() {
    const char* extra = std::getenv("QUORVEX_CA_FILE");
    if (!extra || !*extra) return {};
    static std::mutex mutex;
    static std::map<std::string, std::string> bundles;
    std::lock_guard lock(mutex);
    auto it = bundles.find(extra);
    if (it == bundles.end()) it = bundles.emplace(extra, buildCombinedBundle(extra)).first;
    return it->second;
}

std::vector<std::string> parseConnectToEntries(const std::string& text) {
    std::vector<std::string> entries;
    std::string current;
    auto flush = [&] {
        const auto first = current.find_first_not_of(" \t");
        if (first != std::string::npos) {
            const auto last = current.find_last_not_of(" \t");
            entries.push_back(current.substr(first, last - first + 1));
        }
        current.clear();
    };
    for (const char c : text) {
        if (c == ',' || c == ';') {
            flush();
        } else {
            current += c;
        }
    }
    flush();
    return entries;
}

std::vector<std::string> connectToEntries() {
    const char* text = std::getenv("QUORVEX_CONNECT_TO");
    return text ? parseConnectToEntries(text) : std::vector<std::string>{};
}

}  // namespace fnd::transport
