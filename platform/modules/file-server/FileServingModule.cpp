// The file server's module: serves the files HttpFileServer resolves, with the HTTP server library.
// It uses nothing of the program but what FileServing.h declares.

#include "platform/foundation/net/FileServing.h"
#include "platform/modules/file-server/BoundedHttpServer.h"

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
    response.set_content_provider(static_cast<std::size_t>(size), fileServerMimeType(file),
                                  [file](std::size_t offset, std::size_t length, httplib::DataSink& sink) {
                                      std::ifstream in(file, std::ios::binary);
                                      if (!in.seekg(static_cast<std::streamoff>(offset))) return false;
                                      std::string chunk(std::min<std::size_t>(length, 64 * 1024), '\0');
                                      in.read(chunk.data(), static_cast<std::streamsize>(chunk.size()));
                                      const auto got = static_cast<std::size_t>(in.gcount());
                                      return got > 0 && sink.write(chunk.data(), got);
                                  });
}

void answer(const std::string& ownHost, const FileServing::Resolve& resolve, const httplib::Request& request,
            httplib::Response& response) {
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
    const auto file = resolve(request.path);
    if (!file) {
        response.status = 404;
        return;
    }
    std::error_code error;
    const auto size = static_cast<long long>(std::filesystem::file_size(*file, error));
    // A range that reaches past the end (a reader asking for pieces of a fixed size) ends at
    // the file's end; one that starts past it cannot be satisfied.
    auto& ranges = const_cast<httplib::Request&>(request).ranges;
    const bool unsatisfiable =
        std::any_of(ranges.begin(), ranges.end(), [size](const auto& range) { return range.first >= size; });
    if (ranges.size() > kMaxRanges || unsatisfiable) {
        response.status = 416;
        response.set_header("Content-Range", "bytes */" + std::to_string(size));
        return;
    }
    for (auto& range : ranges) {
        if (range.first >= 0 && range.second >= size) range.second = size - 1;
    }
    serveFile(*file, response);
}

class BoundedFileServing final : public FileServing {
public:
    ~BoundedFileServing() override { stop(); }

    int bind(const std::string& address, int port) override {
        const int bound =
            port == 0 ? server_.bind_to_any_port(address) : (server_.bind_to_port(address, port) ? port : -1);
        return bound > 0 ? bound : 0;
    }

    void serve(std::string ownHost, Resolve resolve) override {
        server_.Get(".*", [ownHost = std::move(ownHost), resolve = std::move(resolve)](const httplib::Request& request,
                                                                                       httplib::Response& response) {
            answer(ownHost, resolve, request, response);
        });
        server_.widenAcceptQueue();
        thread_ = std::thread([this] { server_.listen_after_bind(); });
        // A stop must find the loop running: a stop that came first would be missed by it.
        while (!server_.is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }

    void stop() override {
        server_.stop();
        if (thread_.joinable()) thread_.join();
    }

private:
    BoundedHttpServer server_;
    std::thread thread_;
};

}  // namespace

}  // namespace fnd

extern "C" __attribute__((visibility("default"))) void quorvexMakeFileServing(std::unique_ptr<fnd::FileServing>& made) {
    made = std::make_unique<fnd::BoundedFileServing>();
}

static_assert(std::is_same_v<decltype(quorvexMakeFileServing), fnd::MakeFileServing>,
              "the exported function has the type the program looks it up as");
