#include "net/ServiceKeys.h"

#include "platform/foundation/Json.h"
#include "platform/foundation/files/AppFolders.h"
#include "platform/foundation/files/FileSystem.h"
#include "platform/foundation/files/StoredFile.h"
#include "platform/foundation/json/JsonText.h"

#include <filesystem>
#include <mutex>
#include <optional>
#include <sys/stat.h>

namespace {

// One of the two files, parsed when first needed and again only when it changes on disk.
class ServiceKeysFile {
public:
    explicit ServiceKeysFile(bool setsAside) : setsAside_(setsAside) {}

    std::optional<fnd::Json> entry(const std::filesystem::path& file, const std::string& name) {
        refreshIfChanged(file);
        if (!contents_.is_object()) return std::nullopt;
        const auto found = contents_.find(name);
        if (found == contents_.end()) return std::nullopt;
        return *found;
    }

private:
    // What tells a rewritten file apart: where it is, its inode, size and modification time.
    struct Identity {
        std::filesystem::path path;
        bool exists = false;
        ino_t inode = 0;
        off_t size = 0;
        struct timespec modified {};
        bool operator==(const Identity& other) const {
            return path == other.path && exists == other.exists && inode == other.inode && size == other.size &&
                   modified.tv_sec == other.modified.tv_sec && modified.tv_nsec == other.modified.tv_nsec;
        }
    };

    static Identity identityOf(const std::filesystem::path& file) {
        Identity identity;
        identity.path = file;
        struct stat status {};
        if (::stat(file.c_str(), &status) != 0) return identity;
        identity.exists = true;
        identity.inode = status.st_ino;
        identity.size = status.st_size;
        identity.modified = status.st_mtim;
        return identity;
    }

    void refreshIfChanged(const std::filesystem::path& file) {
        Identity now = identityOf(file);
        if (loaded_ && now == identity_) return;
        loaded_ = true;
        identity_ = std::move(now);
        contents_ = nullptr;
        if (!identity_.exists) return;
        if (setsAside_) {
            // The app folder's file is a stored file like any other.
            auto read = fnd::readStoredFile(file, fnd::jsonFormat(fnd::StoredRoot::dictionary, kMaximumBytes));
            if (read.wasRead()) contents_ = std::move(read.value);
            return;
        }
        const auto bytes = fnd::FileSystem::readFile(file, kMaximumBytes + 1);
        if (!bytes || bytes->size() > kMaximumBytes) return;
        const std::string_view text(reinterpret_cast<const char*>(bytes->data()), bytes->size());
        if (auto json = fnd::parseJson(text); json && json->is_object()) contents_ = std::move(*json);
    }

    static constexpr std::size_t kMaximumBytes = 1u << 20;
    // True for the app folder's file: a damaged one is moved aside. The bundled file is only read.
    bool setsAside_ = false;

    bool loaded_ = false;
    Identity identity_;
    fnd::Json contents_;
};

struct ServiceKeysCache {
    std::mutex mutex;
    ServiceKeysFile own{true};
    ServiceKeysFile bundled{false};
};

// Never destroyed: requests built on worker threads may still look keys up while the process
// exits, after function-local statics are gone.
ServiceKeysCache& serviceKeysCache() {
    static ServiceKeysCache* const cache = new ServiceKeysCache;
    return *cache;
}

// The app folder's file wins over the bundled one, entry by entry. Lookups come from any thread.
std::optional<fnd::Json> entry(const std::string& name) {
    ServiceKeysCache& cache = serviceKeysCache();
    const std::lock_guard lock(cache.mutex);
    // The library folder is named by hand: a lookup only reads, it must not create the folder.
    if (auto own = cache.own.entry(fnd::AppFolders::home() / "Library" / "service-keys.json", name)) return own;
    return cache.bundled.entry(fnd::AppFolders::resources() / "service-keys.json", name);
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
