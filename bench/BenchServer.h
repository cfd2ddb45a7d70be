#pragma once

// A small loopback server for the networking benchmarks, and the app folder they run in.
#include "platform/foundation/RunLoop.h"

#include <httplib.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>

namespace bench {

// Answers every GET of "/json" on 127.0.0.1 with a fixed body.
class BenchServer {
public:
    // Compressed: the server library compresses a text body for a client that accepts it (with
    // brotli, at a cost far above the client's for a small body). Plain: the body goes as it is.
    enum class Encoding { Compressed, Plain };

    BenchServer(std::string body, std::string contentType, Encoding encoding = Encoding::Compressed)
        : body_(std::move(body)), contentType_(std::move(contentType)) {
        server_.new_task_queue = [] { return new httplib::ThreadPool(128); };
        server_.set_keep_alive_max_count(1000000);
        server_.set_tcp_nodelay(true);
        server_.Get("/json", [this, encoding](const httplib::Request&, httplib::Response& response) {
            if (encoding == Encoding::Compressed) return response.set_content(body_, contentType_.c_str());
            // A provider of known length is sent as it is.
            response.set_content_provider(body_.size(), contentType_.c_str(),
                                          [this](std::size_t offset, std::size_t length, httplib::DataSink& sink) {
                                              sink.write(body_.data() + offset, length);
                                              return true;
                                          });
        });
        port_ = server_.bind_to_any_port("127.0.0.1");
        thread_ = std::thread([this] { server_.listen_after_bind(); });
        while (!server_.is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    ~BenchServer() {
        server_.stop();
        thread_.join();
    }
    std::string url() const { return "http://127.0.0.1:" + std::to_string(port_) + "/json"; }

private:
    const std::string body_;
    const std::string contentType_;
    httplib::Server server_;
    std::thread thread_;
    int port_ = 0;
};

// Points the app folder at a temporary place, so nothing is read or written in the user's,
// and makes the calling thread the main loop's.
inline void useTemporaryAppFolder(const std::string& name) {
    const auto home = std::filesystem::temp_directory_path() / name;
    std::filesystem::create_directories(home);
    setenv("QUORVEX_HOME", home.c_str(), 1);
    fnd::RunLoop::main();
}

}  // namespace bench
