#pragma once

// The serving half of HttpFileServer, built as a module of its own (platform/modules/file-server):
// it holds the HTTP server library and the TLS library that library brings, which the program
// loads when the server first starts rather than when the process starts.

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace fnd {

class FileServing {
public:
    // The file a request path (already percent-decoded) names, or none.
    using Resolve = std::function<std::optional<std::filesystem::path>(const std::string& requestPath)>;

    virtual ~FileServing() = default;
    // Binds `address`:`port` (0: a free port) alone; the port bound, or 0 when it cannot be bound.
    virtual int bind(const std::string& address, int port) = 0;
    // Serves GET and HEAD on a thread of its own until stop(), answering only requests whose Host
    // is `ownHost`; returns once the serving loop runs.
    virtual void serve(std::string ownHost, Resolve resolve) = 0;
    virtual void stop() = 0;
};

// The module's file, in the modules' folder (ModuleFolder.h), and its one exported function
// (C linkage, looked up by name), which makes a server.
inline constexpr const char* kFileServingModule = "libquorvex-file-server.so";
inline constexpr const char* kMakeFileServing = "quorvexMakeFileServing";
using MakeFileServing = void(std::unique_ptr<FileServing>& made);

}  // namespace fnd
