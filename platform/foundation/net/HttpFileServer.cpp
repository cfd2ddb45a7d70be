/*
 * Serves files through a module loaded at run time, and decides here which file a request path may
 * reach. A start loads the module, has it make a server, binds the port and then hands over a
 * callback that resolves each request path below the root. The server object is stored only once
 * all of this has succeeded, so its presence is what marks the server as running.
 */
#include "platform/foundation/net/HttpFileServer.h"

#include "platform/foundation/files/FileAddress.h"

#include "platform/foundation/Error.h"
#include "platform/foundation/LibraryLoader.h"
#include "platform/foundation/ModuleFolder.h"
#include "platform/foundation/net/FileServing.h"

namespace fnd {

namespace {

using LoadedFileServing = LoadedLibrary<MakeFileServing*>;

void resolveFileServing(LibraryLoader& loader, void* library, MakeFileServing*& make) {
    loader.resolve(library, kMakeFileServing, make);
}

LoadedFileServing loadFileServing() {
    const std::string file = std::string(moduleFolder()) + "/" + kFileServingModule;
    return loadLibrary<MakeFileServing*>(file.c_str(), kFileServingModule, resolveFileServing);
}

// The module loads on the first start and stays loaded for the process.
const LoadedFileServing& loadedFileServing() {
    // The outcome is kept whether or not the load succeeded, so a later start reports the same
    // failure instead of loading again.
    static const LoadedFileServing loaded = loadFileServing();
    return loaded;
}

}  // namespace

HttpFileServer::HttpFileServer() = default;

HttpFileServer::~HttpFileServer() { stop(); }

// Checks the text of the path first, then the file system, so a malformed path is refused before
// the disk is consulted.
std::optional<std::filesystem::path> HttpFileServer::resolve(const std::filesystem::path& root,
                                                             const std::string& requestPath) {
    if (requestPath.empty() || requestPath.front() != '/') return std::nullopt;
    if (requestPath.find('\\') != std::string::npos || requestPath.find('\0') != std::string::npos) return std::nullopt;
    const std::filesystem::path relative(requestPath.substr(1));
    // "/" leaves an empty path, and "//etc" leaves "/etc", which is absolute: joining that to the
    // root would discard the root.
    if (relative.empty() || relative.is_absolute() || relative.has_root_name()) return std::nullopt;
    for (const auto& part : relative) {
        if (part == ".." || part == ".") return std::nullopt;
    }
    std::error_code error;
    const auto canonicalRoot = std::filesystem::canonical(root, error);
    // Canonicalizing needs an existing path, so a missing root fails here and a missing file fails
    // below.
    if (error) return std::nullopt;
    // Symbolic links are followed first, then the target must still lie below the root.
    const auto target = std::filesystem::canonical(canonicalRoot / relative, error);
    if (error || !isWithinFolder(canonicalRoot, target)) return std::nullopt;
    if (!std::filesystem::is_regular_file(target, error)) return std::nullopt;
    return target;
}

std::optional<Error> HttpFileServer::start() {
    if (running_) return std::nullopt;
    const LoadedFileServing& loaded = loadedFileServing();
    std::string reason;
    if (!loaded.succeeded(reason)) {
        return Error{"HttpFileServerErrorDomain", 1, "The file server cannot be loaded: " + reason, {}};
    }
    // Held locally until the end: when binding fails it is destroyed on return, and a later start
    // can try again, for instance with another port.
    std::unique_ptr<FileServing> serving;
    (*loaded.functions)(serving);
    const int bound = serving->bind(kBindAddress, port_);
    if (bound <= 0) {
        return Error{"HttpFileServerErrorDomain", 48, "The port " + std::to_string(port_) + " could not be bound", {}};
    }
    // The host text uses the bound port, since the requested one may be 0. The root is copied into
    // the callback, so changing the document root affects only the next start.
    serving->serve(std::string(kBindAddress) + ":" + std::to_string(bound),
                   [root = root_](const std::string& requestPath) { return resolve(root, requestPath); });
    listeningPort_ = bound;
    running_ = std::move(serving);
    return std::nullopt;
}

void HttpFileServer::stop() {
    if (!running_) return;
    running_->stop();
    running_.reset();
    listeningPort_ = 0;
}

bool HttpFileServer::isRunning() const { return static_cast<bool>(running_); }

}  // namespace fnd
