#include "platform/foundation/net/CurlLibrary.h"

#include "platform/foundation/LibraryLoader.h"

#include <future>
#include <mutex>

namespace fnd {

namespace {

using LoadedCurl = LoadedLibrary<CurlLibrary>;

void resolveCurl(LibraryLoader& loader, void* library, CurlLibrary& functions) {
#define QV_CURL_RESOLVE(name) loader.resolve(library, #name, functions.name);
    QV_CURL_FUNCTIONS(QV_CURL_RESOLVE)
#undef QV_CURL_RESOLVE
}

LoadedCurl loadCurl() { return loadLibrary<CurlLibrary>("libcurl.so.4", "libcurl", resolveCurl); }

// The one load of the process: begun on a worker thread by startLoadingCurlLibrary(), or on the
// first caller's own thread.
std::shared_future<LoadedCurl> theLoad(std::launch policy) {
    static std::mutex mutex;
    static std::shared_future<LoadedCurl> load;
    const std::lock_guard lock(mutex);
    if (!load.valid()) load = std::async(policy, loadCurl).share();
    return load;
}

CurlLibrary loadedOrEnd() { return functionsOrEnd(theLoad(std::launch::deferred).get()); }

}  // namespace

void startLoadingCurlLibrary() { theLoad(std::launch::async); }

const CurlLibrary& curl() {
    static const CurlLibrary functions = loadedOrEnd();
    return functions;
}

}  // namespace fnd
