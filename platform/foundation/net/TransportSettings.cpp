#include "platform/foundation/net/TransportSettings.h"

#include "platform/foundation/Log.h"
#include "platform/foundation/files/AppFolders.h"
#include "platform/foundation/files/AtomicFile.h"
#include "platform/foundation/net/CurlLibrary.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <mutex>
#include <optional>
#include <sstream>
#include <system_error>
#include <utility>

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
    if (CURL* probe = curl().curl_easy_init()) {
        char* defaultPath = nullptr;
        if (curl().curl_easy_getinfo(probe, CURLINFO_CAINFO, &defaultPath) == CURLE_OK && defaultPath) path = defaultPath;
        curl().curl_easy_cleanup(probe);
    }
    return path.empty() ? "/etc/ssl/certs/ca-certificates.crt" : path;
}

// The system bundle followed by the added file; none when the added file cannot be read.
std::optional<std::string> combinedBundle(const std::string& extraFile) {
    const auto extra = readFile(extraFile);
    if (!extra) {
        fnd::log("transport: QUORVEX_CA_FILE cannot be read; using the system CAs only");
        return std::nullopt;
    }
    return readFile(systemBundlePath()).value_or("") + "\n" + *extra + "\n";
}

std::filesystem::path bundleFile() { return AppFolders::library() / "quorvex-ca.pem"; }

// Writes the bundle into the app's own folder (private to the user), unless the file there
// already holds exactly these bytes; the path, or empty when it cannot be written.
std::string storeBundle(const std::string& combined) {
    const auto target = bundleFile();
    if (readFile(target.string()) == combined) return target.string();
    return AtomicFile::write(target, combined) ? target.string() : std::string();
}

}  // namespace

std::string caBundlePath() {
    const char* extra = std::getenv("QUORVEX_CA_FILE");
    if (!extra || !*extra) return {};
    // Per added file: the combined bytes, and the file last written with them.
    struct Bundle {
        std::optional<std::string> bytes;
        std::string path;
    };
    static std::mutex mutex;
    static std::map<std::string, Bundle> bundles;
    std::lock_guard lock(mutex);
    auto it = bundles.find(extra);
    if (it == bundles.end()) it = bundles.emplace(extra, Bundle{combinedBundle(extra), {}}).first;
    Bundle& bundle = it->second;
    if (!bundle.bytes) return {};
    // The app folder can change (tests give each case its own): write again when the file is
    // not where it was last written.
    std::error_code error;
    if (bundle.path != bundleFile().string() || !std::filesystem::exists(bundle.path, error)) {
        bundle.path = storeBundle(*bundle.bytes);
    }
    return bundle.path;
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

namespace {

struct ResolveTable {
    std::mutex mutex;
    std::vector<std::string> entries;
};

ResolveTable& resolveTable() {
    static ResolveTable table;
    return table;
}

}  // namespace

std::vector<std::string> resolveEntriesSetForTesting() {
    auto& table = resolveTable();
    std::lock_guard lock(table.mutex);
    return table.entries;
}

std::vector<std::string> resolveEntries() {
    std::vector<std::string> entries = resolveEntriesSetForTesting();
    if (const char* text = std::getenv("QUORVEX_RESOLVE")) {
        for (auto& entry : parseConnectToEntries(text)) entries.push_back(std::move(entry));
    }
    return entries;
}

void setResolveEntries(std::vector<std::string> entries) {
    auto& table = resolveTable();
    std::lock_guard lock(table.mutex);
    table.entries = std::move(entries);
}

}  // namespace fnd::transport
