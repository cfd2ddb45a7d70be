#pragma once

#include <filesystem>
#include <memory>
#include <optional>
#include <string>

namespace fnd {

struct Error;
class FileServing;

// An embedded HTTP server that serves the files below one document root with GET and HEAD,
// byte ranges included (players seek in what they play). It listens on 127.0.0.1 only and is
// never announced on the network: the service type is kept for callers that set one.
//
// A request path that would leave the root ("..", encoded dots or slashes, backslashes,
// absolute paths, symbolic links that point outside) is answered 404 without touching
// anything outside the root; so are folders and missing files.
//
// The port is bound alone: a second server asking for it fails to start. Each connection is
// served on a thread of its own up to a bound (beyond it: 503 at once); a request not complete
// within two seconds is dropped; more than 16 ranges are answered 416 and a request body over
// 64 KiB 413. A request whose Host is not the server's own "127.0.0.1:<port>" (a name that
// only resolves here, as a rebinding web host's does) is answered 421 before anything else.
class HttpFileServer {
public:
    HttpFileServer();
    ~HttpFileServer();
    HttpFileServer(const HttpFileServer&) = delete;
    HttpFileServer& operator=(const HttpFileServer&) = delete;

    void setType(std::string type) { type_ = std::move(type); }
    const std::string& type() const { return type_; }
    // 0 picks a free port.
    void setPort(int port) { port_ = port; }
    int port() const { return port_; }
    void setDocumentRoot(std::filesystem::path root) { root_ = std::move(root); }
    const std::filesystem::path& documentRoot() const { return root_; }

    // Binds and starts serving on a thread of its own; the error when the port cannot be
    // bound or the serving module (FileServing.h, loaded on the first start) cannot be loaded.
    // Starting a running server does nothing.
    std::optional<Error> start();
    void stop();
    bool isRunning() const;
    // The port listened on while running (the chosen one for port 0), else 0.
    int listeningPort() const { return listeningPort_; }
    static constexpr const char* kBindAddress = "127.0.0.1";

    // The file below `root` that `requestPath` (already percent-decoded) names; none when the
    // path leaves the root, names a folder or nothing.
    static std::optional<std::filesystem::path> resolve(const std::filesystem::path& root,
                                                        const std::string& requestPath);

private:
    std::string type_;
    int port_ = 0;
    std::filesystem::path root_;
    int listeningPort_ = 0;
    std::unique_ptr<FileServing> running_;
};

}  // namespace fnd
