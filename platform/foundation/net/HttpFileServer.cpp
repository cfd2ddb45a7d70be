#include "platform/foundation/net/HttpFileServer.h"

#include "platform/foundation/files/FileAddress.h"

#include "platform/foundation/Error.h"
#include "platform/foundation/net/BoundedHttpServer.h"

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <fstream>
#include <thread>

namespace fnd {

namespace {

// A player asks for one range, or a few; many more only make the answer costly.
constexpr std::size_t kMaxRanges = 16;

std::string fileServerMimeType(const std::filesystem::path& path) {
    const std::string extension = path.extension().string();
    if (extension == ".m3u8") return "application/vnd.apple.mpegurl";
    if (extension == ".ts") return "video/mp2t";
    if (extension == ".mp4") return "video/mp4";
    if (extension == ".json") return "application/json";
    if (extension == ".txt") return "text/plain";
    return "application/octet-stream";
}

void serveFile(const std::filesystem::path& file, httplib::Response& response) {
    std::error_code error;
    const auto size = std::filesystem::file_size(file, error);
    if (error) {
        response.status = 404;
        return;
    }
    response.set_content_provider(
        static_cast<std::size_t>(size), fileServerMimeType(file),
        [file](std::size_t offset, std::size_t length, httplib::DataSink& sink) {
            std::ifstream in(file, std::ios::binary);
            if (!in.seekg(static_cast<std::streamoff>(offset))) return false;
            std::string chunk(std::min<std::size_t>(length, 64 * 1024), '\0');
            in.read(chunk.data(), static_cast<std::streamsize>(chunk.size()));
            const auto got = static_cast<std::size_t>(in.gcount());
            return got > 0 && sink.write(chunk.data(), got);
        });
}

}  // namespace

struct HttpFileServer::Running {
    BoundedHttpServer server;
    std::thread thread;
};

HttpFileServer::HttpFileServer() = default;

HttpFileServer::~HttpFileServer() { stop(); }

std::optional<std::filesystem::path> HttpFileServer::resolve(const std::filesystem::path& root,
                                                             const std::string& requestPath) {
    if (requestPath.empty() || requestPath.front() != '/') return std::nullopt;
    if (requestPath.find('\\') != std::string::npos || requestPath.find('\0') != std::string::npos) return std::nullopt;
    const std::filesystem::path relative(requestPath.substr(1));
    if (relative.empty() || relative.is_absolute() || relative.has_root_name()) return std::nullopt;
    for (const auto& part : relative) {
        if (part == ".." || part == ".") return std::nullopt;
    }
    std::error_code error;
    const auto canonicalRoot = std::filesystem::canonical(root, error);
    if (error) return std::nullopt;
    // Symbolic links are followed first, then the target must still lie below the root.
    const auto target = std::filesystem::canonical(canonicalRoot / relative, error);
    if (error || !isWithinFolder(canonicalRoot, target)) return std::nullopt;
    if (!std::filesystem::is_regular_file(target, error)) return std::nullopt;
    return target;
}

std::optional<Error> HttpFileServer::start() {
    if (running_) return std::nullopt;
    auto running = std::make_unique<Running>();
    const std::filesystem::path root = root_;
    const int bound = port_ == 0 ? running->server.bind_to_any_port(kBindAddress)
                                 : (running->server.bind_to_port(kBindAddress, port_) ? port_ : -1);
    if (bound <= 0) {
        return Error{"HttpFileServerErrorDomain", 48, "The port " + std::to_string(port_) + " could not be bound", {}};
    }
    const std::string ownHost = std::string(kBindAddress) + ":" + std::to_string(bound);
    const auto handler = [root, ownHost](const httplib::Request& request, httplib::Response& response) {
        // A page of the web can lead the system's resolver to this port under a name of its own
        // (a name it rebinds to 127.0.0.1): only requests for this server's own address are answered.
        if (request.get_header_value("Host") != ownHost) {
            response.status = 421;
            response.set_header("Connection", "close");
            return;
        }
        // A body a file request does not take is refused before anything reads it.
        if (std::strtoull(request.get_header_value("Content-Length").c_str(), nullptr, 10) >
            BoundedHttpServer::kMaxRequestBody) {
            response.status = 413;
            response.set_header("Connection", "close");
            return;
        }
        const auto file = resolve(root, request.path);
        if (!file) {
            response.status = 404;
            return;
        }
        std::error_code error;
        const auto size = static_cast<long long>(std::filesystem::file_size(*file, error));
        // A range that reaches past the end (a reader asking for pieces of a fixed size) ends at
        // the file's end; one that starts past it cannot be satisfied.
        auto& ranges = const_cast<httplib::Request&>(request).ranges;
        const bool unsatisfiable = std::any_of(ranges.begin(), ranges.end(), [size](const auto& range) {
            return range.first >= size;
        });
        if (ranges.size() > kMaxRanges || unsatisfiable) {
            response.status = 416;
            response.set_header("Content-Range", "bytes */" + std::to_string(size));
            return;
        }
        for (auto& range : ranges) {
            if (range.first >= 0 && range.second >= size) range.second = size - 1;
        }
        serveFile(*file, response);
    };
    running->server.Get(".*", handler);
    running->server.widenAcceptQueue();
    listeningPort_ = bound;
    httplib::Server* server = &running->server;
    running->thread = std::thread([server] { server->listen_after_bind(); });
    // A stop must find the loop running: a stop that came first would be missed by it.
    while (!server->is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    running_ = std::move(running);
    return std::nullopt;
}

void HttpFileServer::stop() {
    if (!running_) return;
    running_->server.stop();
    if (running_->thread.joinable()) running_->thread.join();
    running_.reset();
    listeningPort_ = 0;
}

bool HttpFileServer::isRunning() const { return static_cast<bool>(running_); }

}  // namespace fnd
