/*
 * Puts one lock around a cookie jar and keeps its lasting cookies in a file. Public calls that use
 * the jar take the lock and load the file on first use; those that change it then mark it unsaved,
 * and the first such mark posts a delayed write to the main run loop. The write copies the cookies
 * under the lock and touches the disk after releasing it.
 */
#include "platform/foundation/net/CookieStore.h"

#include "platform/foundation/Clock.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/RunLoop.h"
#include "platform/foundation/net/CookieFile.h"
#include "platform/foundation/files/AppFolders.h"
#include "platform/foundation/files/AtomicFile.h"
#include "platform/foundation/files/FileSystem.h"


namespace fnd {

namespace {

bool writeCookiesAtomically(const std::filesystem::path& file, const std::string& contents) {
    FileSystem::createDirectory(file.parent_path());
    return AtomicFile::write(file, contents);
}

}  // namespace

CookieStore& CookieStore::shared() {
    static CookieStore store;
    return store;
}

std::filesystem::path CookieStore::storageFile() { return AppFolders::library() / "Cookies" / "Cookies.json"; }

// Needs mutex_ held. The flag is set before reading, so a missing, damaged or unreadable file also
// counts as loaded and is not tried again on each call.
void CookieStore::loadIfNeeded() {
    if (loaded_) return;
    loaded_ = true;
    fileUnavailable_ = false;
    jar_.clear();
    const auto file = storageFile();
    const auto contents = CookieFile::read(file);
    switch (contents.state) {
    case CookieFile::Contents::State::Missing:
        return;
    case CookieFile::Contents::State::Unavailable:
        // Perhaps only for now (no descriptor left, a disk error): what it holds is kept.
        fnd::log("CookieStore: the cookie file cannot be read; it is left as it is and not written in this run");
        fileUnavailable_ = true;
        return;
    case CookieFile::Contents::State::Damaged:
        // Already set aside: the next change starts a new file.
        fnd::log("CookieStore: the cookie file is damaged; starting empty");
        return;
    case CookieFile::Contents::State::Read:
        break;
    }
    // Cookies go straight into the jar without changed(), so loading alone causes no write. Those
    // that expired since the file was written are turned away by store().
    const double now = Clock::current().now();
    for (const auto& cookie : contents.cookies)
        if (!cookie.isSessionOnly()) jar_.store(cookie, now);
}

void CookieStore::changed() {
    if (fileUnavailable_) return;
    unsaved_ = true;
    // A change made while a write is pending joins it: changes at 0, 0.3 and 0.9 seconds give one
    // write, about 1 second after the first.
    if (saveScheduled_) return;
    saveScheduled_ = true;
    RunLoop::main().postAfter(kSaveDelaySeconds, [this] {
        {
            // The inner block releases mutex_ before synchronize() locks it again, as a std::mutex
            // cannot be locked twice by one thread. The flag is cleared before the copy is taken,
            // so a later change posts a write of its own.
            std::lock_guard lock(mutex_);
            saveScheduled_ = false;
        }
        synchronize();
    });
}

bool CookieStore::synchronize() {
    // Where both locks are held, saveMutex_ is taken first; the opposite order elsewhere could
    // deadlock.
    std::lock_guard saving(saveMutex_);
    std::vector<Cookie> cookies;
    std::filesystem::path file;
    {
        std::lock_guard lock(mutex_);
        if (!unsaved_ || fileUnavailable_) return true;
        // Cleared under the same lock as the copy, so a change that arrives during the write sets
        // it again and is not lost.
        unsaved_ = false;
        cookies = jar_.all();
        file = storageFile();
    }
    if (writeCookiesAtomically(file, CookieFile::text(cookies))) return true;
    fnd::log("CookieStore: could not write the cookie file");
    std::lock_guard lock(mutex_);
    unsaved_ = true;
    return false;
}

std::vector<Cookie> CookieStore::cookies() {
    std::lock_guard lock(mutex_);
    loadIfNeeded();
    jar_.removeExpired(Clock::current().now());
    return jar_.all();
}

std::vector<Cookie> CookieStore::cookiesForUrl(const Url& url) {
    std::lock_guard lock(mutex_);
    loadIfNeeded();
    return jar_.matching(url, Clock::current().now());
}

std::optional<Cookie> CookieStore::cookieNamed(const std::string& name, const std::string& domain) {
    std::lock_guard lock(mutex_);
    loadIfNeeded();
    return jar_.find(name, domain, Clock::current().now());
}

std::optional<std::string> CookieStore::cookieHeaderForUrl(const Url& url) {
    // No lock is taken here because cookiesForUrl() takes it itself.
    const auto matching = cookiesForUrl(url);
    if (matching.empty()) return std::nullopt;
    std::string header;
    for (const auto& cookie : matching) {
        if (!header.empty()) header += "; ";
        header += cookie.name + "=" + cookie.value;
    }
    return header;
}

void CookieStore::setCookie(const Cookie& cookie) {
    if (cookie.name.empty() || cookie.domain.empty()) return;
    std::lock_guard lock(mutex_);
    loadIfNeeded();
    if (jar_.store(cookie, Clock::current().now())) changed();
}

void CookieStore::setCookiesFromResponse(const HttpHeaders& headers, const Url& url) {
    const auto fields = headers.values("Set-Cookie");
    // A response without cookies neither waits for the lock nor causes the file to be loaded.
    if (fields.empty()) return;
    std::lock_guard lock(mutex_);
    loadIfNeeded();
    const double now = Clock::current().now();
    // One changed() covers the whole response. In the loop store() stands left of the ||, so an
    // earlier success does not skip it.
    bool anyStored = false;
    for (const auto& field : fields)
        if (auto cookie = Cookie::parseSetCookie(field, url, now)) anyStored = jar_.store(*cookie, now) || anyStored;
    if (anyStored) changed();
}

void CookieStore::deleteCookie(const Cookie& cookie) {
    std::lock_guard lock(mutex_);
    loadIfNeeded();
    if (jar_.remove(cookie)) changed();
}

void CookieStore::deleteAllCookies() {
    std::lock_guard lock(mutex_);
    // Loading first matters even though the jar is emptied next: otherwise the next use would load
    // the file and could bring the deleted cookies back.
    loadIfNeeded();
    jar_.clear();
    changed();
}

// Changes not yet written are dropped. A write already posted still runs, but does nothing unless
// a new change has come in.
void CookieStore::resetForTesting() {
    std::lock_guard lock(mutex_);
    loaded_ = false;
    fileUnavailable_ = false;
    unsaved_ = false;
    saveScheduled_ = false;
    jar_.clear();
}

}  // namespace fnd
