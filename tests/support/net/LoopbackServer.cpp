#include "tests/support/net/LoopbackServer.h"

#include "tests/support/net/MultipartReader.h"
#include "tests/support/net/TestCertificates.h"

#include <httplib.h>
#include <openssl/pem.h>
#include <zlib.h>

#include <algorithm>
#include <atomic>
#include <cctype>
#include <chrono>
#include <condition_variable>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <thread>

namespace qvtest {

namespace {

// Compares header names without regard to ASCII case. The casts matter: std::tolower is undefined
// for a negative char, which a byte above 127 can be.
bool sameName(const std::string& a, const std::string& b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
           });
}

// Compresses in a single deflate call; `windowBits` also selects the wrapper around the data, as
// zlib defines it.
std::string compress(const std::string& data, int windowBits) {
    z_stream stream{};
    if (deflateInit2(&stream, Z_BEST_SPEED, Z_DEFLATED, windowBits, 8, Z_DEFAULT_STRATEGY) != Z_OK)
        throw std::runtime_error("deflateInit2 failed");
    // deflateBound is an upper limit for the compressed size, so one Z_FINISH call has room to end
    // the stream. The string is cut to the bytes really written afterwards.
    std::string out(deflateBound(&stream, data.size()) + 32, '\0');
    stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(data.data()));
    stream.avail_in = static_cast<uInt>(data.size());
    stream.next_out = reinterpret_cast<Bytef*>(out.data());
    stream.avail_out = static_cast<uInt>(out.size());
    deflate(&stream, Z_FINISH);
    out.resize(stream.total_out);
    deflateEnd(&stream);
    return out;
}

// Looks the extension up exactly as written, so "a.png" is image/png while "a.PNG" falls back to
// application/octet-stream.
std::string mimeTypeFor(const std::filesystem::path& file) {
    static const std::map<std::string, std::string> types = {
        {".json", "application/json"}, {".html", "text/html; charset=utf-8"}, {".htm", "text/html; charset=utf-8"},
        {".txt", "text/plain; charset=utf-8"}, {".js", "text/javascript"}, {".css", "text/css"},
        {".png", "image/png"}, {".jpg", "image/jpeg"}, {".gif", "image/gif"}, {".webp", "image/webp"},
        {".m3u8", "application/vnd.apple.mpegurl"}, {".ts", "video/mp2t"}, {".xml", "text/xml"}};
    const auto it = types.find(file.extension().string());
    return it == types.end() ? "application/octet-stream" : it->second;
}

// A missing file or a folder gives nullopt, while an empty file gives an empty string. The
// error_code overload keeps a failed lookup from throwing.
std::optional<std::string> readFile(const std::filesystem::path& file) {
    std::error_code error;
    if (!std::filesystem::is_regular_file(file, error)) return std::nullopt;
    std::ifstream in(file, std::ios::binary);
    std::stringstream content;
    content << in.rdbuf();
    return content.str();
}

// The path of the request the server's constructor sends itself: answered before routing and
// never recorded.
const char* const kReadyPath = "/.loopback-ready";

// Where a multipart request's Content-Type waits while the body is read as raw bytes.
const char* const kHeldMultipartType = "X-Loopback-Multipart-Type";

// The HTTP library's own multipart reader refuses a body whose close delimiter is not followed
// by a line end, which the format allows and the app's uploads send. So before the body is read,
// a multipart request's Content-Type is moved aside: the body arrives raw and is split by our
// own reader. The request object is the server's own, non-const, so changing it is sound.
void holdMultipartType(const httplib::Request& request) {
    auto& headers = const_cast<httplib::Headers&>(request.headers);
    for (auto it = headers.begin(); it != headers.end(); ++it) {
        if (!sameName(it->first, "Content-Type") || !multipartBoundary(it->second)) continue;
        // Copied before the erase, which destroys the string that `it` refers to. The loop must
        // also end here, because `it` is no longer valid.
        const std::string type = it->second;
        headers.erase(it);
        headers.emplace(kHeldMultipartType, type);
        return;
    }
}

// Splits a raw multipart body: a part without a file name becomes a parameter, one with a file
// name becomes a file. If there is no boundary or the body cannot be split, nothing is added and
// the raw body stays as the only trace.
void addParts(ReceivedRequest& received, const std::string& contentType) {
    const auto boundary = multipartBoundary(contentType);
    const auto parts = boundary ? readMultipart(received.body, *boundary) : std::nullopt;
    if (!parts) return;
    for (const auto& part : *parts) {
        if (part.fileName.empty()) {
            received.params.emplace(part.name, part.content);
        } else {
            received.files.push_back({part.name, part.fileName, part.contentType, part.content});
        }
    }
}

// Copies the request into a form that outlives the library's own object. The held multipart type
// gets its real name back here, so a test sees the Content-Type the client sent. It has to run
// before `send`, which removes Accept-Encoding from the request.
ReceivedRequest record(const httplib::Request& request) {
    ReceivedRequest received;
    received.method = request.method;
    received.path = request.path;
    received.target = request.target;
    received.body = request.body;
    std::string multipartType;
    for (const auto& [name, value] : request.headers) {
        if (name == kHeldMultipartType) {
            multipartType = value;
            received.headers.emplace_back("Content-Type", value);
        } else {
            received.headers.emplace_back(name, value);
        }
    }
    for (const auto& [name, value] : request.params) received.params.emplace(name, value);
    addParts(received, multipartType);
    return received;
}

}  // namespace

// In zlib, 15 is the largest window (32 KiB) and adding 16 asks for a gzip header and trailer.
// Plain 15 gives the zlib wrapper, which is what HTTP means by "deflate".
std::string gzipCompress(const std::string& data) { return compress(data, 15 + 16); }
std::string deflateCompress(const std::string& data) { return compress(data, 15); }

// Returns the first match in recorded order. An absent header and an empty one both give an empty
// string; `hasHeader` tells them apart.
std::string ReceivedRequest::header(const std::string& name) const {
    for (const auto& [key, value] : headers)
        if (sameName(key, name)) return value;
    return {};
}

bool ReceivedRequest::hasHeader(const std::string& name) const {
    return std::any_of(headers.begin(), headers.end(), [&](const auto& field) { return sameName(field.first, name); });
}

std::string ReceivedRequest::param(const std::string& name) const {
    const auto it = params.find(name);
    return it == params.end() ? std::string() : it->second;
}

Reply Reply::text(std::string body, int status) {
    Reply reply;
    reply.status = status;
    reply.body = std::move(body);
    return reply;
}

Reply Reply::json(std::string body, int status) {
    Reply reply = text(std::move(body), status);
    reply.contentType = "application/json";
    return reply;
}

Reply Reply::redirect(const std::string& location, int status) {
    Reply reply = text("redirecting", status);
    reply.headers.emplace_back("Location", location);
    return reply;
}

// Owns the library's server, its listening thread and the state shared with the pool threads. The
// callbacks capture `this`, so the object must stay at one address until `stop` has joined the
// thread.
class LoopbackServer::Impl {
public:
    // The order matters: settings and handlers are in place before the port is bound, and the port
    // is known before the thread starts. When the constructor returns, the server has already
    // answered once.
    Impl(Scheme scheme, std::filesystem::path root) : root_(std::move(root)) {
        if (scheme == Scheme::Https) {
            const auto& certificates = TestCertificates::shared();
            X509* certificate = readPem<X509>(certificates.serverCertificatePem(), PEM_read_bio_X509);
            EVP_PKEY* key = readPem<EVP_PKEY>(certificates.serverKeyPem(), PEM_read_bio_PrivateKey);
            server_ = std::make_unique<httplib::SSLServer>(certificate, key);
            // The server's TLS context keeps its own references to the certificate and key, so the
            // ones read here are released.
            X509_free(certificate);
            EVP_PKEY_free(key);
        } else {
            server_ = std::make_unique<httplib::Server>();
        }
        // A delayed or stalled reply occupies its pool thread for the whole wait. With 32 threads,
        // other requests can still be answered meanwhile.
        server_->new_task_queue = [] { return new httplib::ThreadPool(32); };
        // One request per connection: a connection the client keeps would hold the server's
        // stop() for the keep-alive time.
        server_->set_keep_alive_max_count(1);
        // A loaded machine under the sanitizers can take seconds for a TLS handshake or a
        // request: the library's 5 s (to the request's first byte, then between reads) would
        // close such a connection as lost.
        server_->set_keep_alive_timeout(30);
        server_->set_read_timeout(30, 0);
        server_->set_write_timeout(30, 0);
        server_->set_tcp_nodelay(true);
        auto handler = [this](const httplib::Request& request, httplib::Response& response) {
            handle(request, response);
        };
        server_->set_pre_routing_handler([](const httplib::Request& request, httplib::Response& response) {
            if (request.path == kReadyPath) {
                response.status = 204;
                return httplib::Server::HandlerResponse::Handled;
            }
            holdMultipartType(request);
            return httplib::Server::HandlerResponse::Unhandled;
        });
        // The library gets one catch-all pattern for each method, and the real choice is made in
        // `handle`. That lets a test add routes while the server is already running. The library
        // passes HEAD requests to the Get handler too.
        const std::string any = ".*";
        server_->Get(any, handler);
        server_->Post(any, handler);
        server_->Put(any, handler);
        server_->Delete(any, handler);
        server_->Patch(any, handler);
        server_->Options(any, handler);
        // The system picks a free port, so servers in parallel test runs do not compete for a
        // fixed number.
        port_ = server_->bind_to_any_port("127.0.0.1");
        if (port_ <= 0) throw std::runtime_error("the loopback server cannot bind");
        thread_ = std::thread([this] { server_->listen_after_bind(); });
        waitUntilAnswering(scheme);
    }

    ~Impl() { stop(); }

    // Only the first call does the work; later ones, such as the destructor's after an explicit
    // stop, return at once.
    void stop() {
        {
            // The lock is released before the join below: replies that wake up need this mutex to
            // finish, and the join would otherwise wait for them forever.
            std::lock_guard lock(mutex_);
            if (stopping_) return;
            stopping_ = true;
        }
        // Ends delays and stalls early. Without it the join would last as long as the longest
        // wait, for example the 120 seconds of a held-back body.
        wake_.notify_all();
        server_->stop();
        if (thread_.joinable()) thread_.join();
    }

    int port() const { return port_; }

    void route(const std::string& method, const std::string& path, Handler handler) {
        std::lock_guard lock(mutex_);
        // A second handler for the same method and path replaces the first.
        routes_[{method, path}] = std::move(handler);
    }

    std::vector<ReceivedRequest> requests() const {
        std::lock_guard lock(mutex_);
        return requests_;
    }

    std::size_t chunkedSent() const { return chunkedSent_; }

private:
    // Parses one PEM object with the given OpenSSL reader. The BIO only views `text` and is freed
    // on return; the caller owns the object that comes back.
    template <typename T, typename Reader>
    static T* readPem(const std::string& text, Reader reader) {
        std::unique_ptr<BIO, decltype(&BIO_free)> bio(BIO_new_mem_buf(text.data(), static_cast<int>(text.size())),
                                                      BIO_free);
        return reader(bio.get(), nullptr, nullptr, nullptr);
    }

    // Returns once the server has answered a request of its own. Then a stop finds the loop
    // running, and the HTTP library has built the tables it makes on first use (its set of
    // request methods) before the tests' requests arrive at once on several pool threads: the
    // library is built without ThreadSanitizer, which does not see the guards of those tables
    // and would take the first two requests meeting there for a race.
    void waitUntilAnswering(Scheme scheme) {
        const std::string schemeText = scheme == Scheme::Https ? "https" : "http";
        httplib::Client client(schemeText + "://127.0.0.1:" + std::to_string(port_));
        // This probe only asks whether the server answers, so it does not check the test
        // certificate.
        client.enable_server_certificate_verification(false);
        client.set_connection_timeout(30, 0);
        client.set_read_timeout(30, 0);
        const auto answer = client.Get(kReadyPath);
        if (!answer || answer->status != 204) {
            // The destructor does not run when a constructor throws, and destroying a thread that
            // is still joinable ends the process. So the thread is joined here first.
            stop();
            throw std::runtime_error("the loopback server does not answer");
        }
    }

    // An exact method wins over a "*" route for the same path. The handler is returned as a copy
    // so that it runs without the lock and may itself take time or call back into the server.
    std::optional<Handler> findRoute(const std::string& method, const std::string& path) {
        std::lock_guard lock(mutex_);
        for (const auto& key : {std::make_pair(method, path), std::make_pair(std::string("*"), path)})
            if (const auto it = routes_.find(key); it != routes_.end()) return it->second;
        return std::nullopt;
    }

    void handle(const httplib::Request& request, httplib::Response& response) {
        const ReceivedRequest received = record(request);
        {
            std::lock_guard lock(mutex_);
            // Recorded before the reply is chosen, so a test that has received an answer also
            // finds its request in the record.
            requests_.push_back(received);
        }
        Reply reply;
        if (auto handler = findRoute(request.method, request.path)) {
            reply = (*handler)(received);
        } else {
            reply = serveFixture(request);
        }
        send(request, response, reply);
    }

    Reply serveFixture(const httplib::Request& request) {
        if (root_.empty() || (request.method != "GET" && request.method != "HEAD")) return Reply::text("not found", 404);
        std::string host = request.get_header_value("Host");
        host = host.substr(0, host.find(':'));
        // Strips all leading slashes, because joining a path with an absolute one would drop the
        // base folder. A path of slashes alone becomes empty and ends as a 404, since a folder is
        // not a regular file.
        const std::string relative = request.path.substr(request.path.find_first_not_of('/') == std::string::npos
                                                              ? request.path.size()
                                                              : request.path.find_first_not_of('/'));
        // Refuses two dots in a row anywhere, which also rules out a fixture named like "a..b".
        if (relative.find("..") != std::string::npos) return Reply::text("not found", 404);
        std::error_code error;
        const auto hostFolder = root_ / host;
        const auto base = !host.empty() && std::filesystem::is_directory(hostFolder, error) ? hostFolder : root_;
        const auto file = base / relative;
        const auto content = readFile(file);
        if (!content) return Reply::text("not found", 404);
        Reply reply;
        reply.body = *content;
        reply.contentType = mimeTypeFor(file);
        return reply;
    }

    // Sleeps on a pool thread until the time is over or the server stops, whichever comes first.
    // The mutex is free during the sleep, and a stop that came earlier makes it return at once.
    void wait(double seconds) {
        std::unique_lock lock(mutex_);
        wake_.wait_for(lock, std::chrono::duration<double>(seconds), [this] { return stopping_; });
    }

    bool stopped() {
        const std::lock_guard lock(mutex_);
        return stopping_;
    }

    // Turns a Reply into the library's response. The steps build on each other: ranges are settled
    // before the status, and the body is encoded before its length is used.
    void send(const httplib::Request& request, httplib::Response& response, const Reply& reply) {
        auto& mutableRequest = const_cast<httplib::Request&>(request);
        if (reply.delaySeconds > 0) wait(reply.delaySeconds);
        // With the ranges cleared the library sends the body as a whole. The cut-short provider
        // below needs this, as it ignores the offset and length it is asked for.
        if (reply.ignoreRange || reply.truncateAfter) mutableRequest.ranges.clear();
        // A 200 with ranges asked for is left to the server, which answers 206 with the ranges.
        if (reply.status != 200 || mutableRequest.ranges.empty()) response.status = reply.status;
        for (const auto& [name, value] : reply.headers) response.headers.emplace(name, value);
        std::string body = reply.body;
        // The body goes out as the reply says: without the client's Accept-Encoding the server
        // library does not compress it again on its own (it would pick brotli at its slowest
        // setting for every text reply).
        mutableRequest.headers.erase("Accept-Encoding");
        if (reply.encoding != Reply::Encoding::None) {
            body = reply.encoding == Reply::Encoding::Gzip ? gzipCompress(body) : deflateCompress(body);
            response.set_header("Content-Encoding", reply.encoding == Reply::Encoding::Gzip ? "gzip" : "deflate");
        }
        // Chunked sending wins if `truncateAfter` is set too.
        if (reply.chunkedUpTo) return sendChunked(response, reply, std::move(body));
        if (reply.truncateAfter) {
            // The cut counts bytes after encoding, while the full size is still announced. With a
            // 1001-byte body and `truncateAfter` 0, the client reads a length of 1001, gets no
            // body byte, and sees the connection close after the stall.
            const std::size_t sent = std::min(*reply.truncateAfter, body.size());
            auto shared = std::make_shared<std::string>(body.substr(0, sent));
            // The provider runs after this function has returned, when `reply` may be gone. So it
            // holds the bytes through a shared pointer and the stall time by value.
            response.set_content_provider(body.size(), reply.contentType,
                                          [this, shared, stall = reply.stallSeconds](size_t, size_t, httplib::DataSink& sink) {
                                              if (!shared->empty()) sink.write(shared->data(), shared->size());
                                              if (stall > 0) wait(stall);
                                              return false;  // closes the connection short of the length
                                          });
            return;
        }
        response.set_content(body, reply.contentType);
    }

    // Sends the body first and then zeros until `chunkedUpTo` bytes are out; a longer body is cut
    // there. The library calls the provider again and again, with `offset` as the bytes written so
    // far. For a 2-byte body and a limit of 100000, the pieces are 2, 65536 and 34462 bytes, and
    // the next call ends the reply.
    void sendChunked(httplib::Response& response, const Reply& reply, std::string body) {
        constexpr std::size_t kPiece = 64 * 1024;
        auto first = std::make_shared<std::string>(std::move(body));
        response.set_chunked_content_provider(
            reply.contentType, [this, first, limit = *reply.chunkedUpTo, trickle = reply.trickleSeconds](
                                   size_t offset, httplib::DataSink& sink) {
                if (offset >= limit) {
                    sink.done();
                    return true;
                }
                if (trickle > 0) {
                    wait(trickle);
                    // A stop cuts the wait short, so the reply is given up here instead of sending
                    // its next byte too early.
                    if (stopped()) return false;
                }
                static const std::string zeros(kPiece, '\0');
                const std::string& source = offset < first->size() ? *first : zeros;
                const std::size_t start = offset < first->size() ? offset : 0;
                const std::size_t piece = trickle > 0 ? 1 : kPiece;
                // The smallest of three bounds: what is left of the source, the piece size (one
                // byte when trickling) and what is left of the limit. A piece therefore never
                // mixes body and zeros.
                const std::size_t length = std::min({source.size() - start, piece, limit - offset});
                // A failed write usually means the client has closed the connection. Only bytes
                // the sink accepted are counted, which can be more than the client has read.
                if (!sink.write(source.data() + start, length)) return false;
                chunkedSent_ += length;
                return true;
            });
    }

    std::filesystem::path root_;
    // Atomic because pool threads add to it while a test reads it without the mutex.
    std::atomic<std::size_t> chunkedSent_{0};
    std::unique_ptr<httplib::Server> server_;
    std::thread thread_;
    int port_ = 0;
    // Guards `stopping_`, `routes_` and `requests_`. It is mutable so that the const `requests`
    // can lock it.
    mutable std::mutex mutex_;
    std::condition_variable wake_;
    bool stopping_ = false;
    // Keyed by method and exact path, with "*" standing for any method.
    std::map<std::pair<std::string, std::string>, Handler> routes_;
    std::vector<ReceivedRequest> requests_;
};

// `port_` is read from `impl_`, so `impl_` has to be initialized before it.
LoopbackServer::LoopbackServer(Scheme scheme, std::filesystem::path fixtureRoot)
    : impl_(std::make_unique<Impl>(scheme, std::move(fixtureRoot))), scheme_(scheme), port_(impl_->port()) {}

// Defined here because Impl is complete only in this file; destroying it stops the server.
LoopbackServer::~LoopbackServer() = default;

// Has no trailing slash, so a path that starts with one can be appended directly.
std::string LoopbackServer::origin() const {
    return std::string(scheme_ == Scheme::Https ? "https" : "http") + "://127.0.0.1:" + std::to_string(port_);
}

void LoopbackServer::route(const std::string& method, const std::string& path, Handler handler) {
    impl_->route(method, path, std::move(handler));
}

std::vector<ReceivedRequest> LoopbackServer::requests() const { return impl_->requests(); }

std::size_t LoopbackServer::requestCount() const { return impl_->requests().size(); }

std::vector<ReceivedRequest> LoopbackServer::requestsTo(const std::string& path) const {
    std::vector<ReceivedRequest> found;
    // `requests` returns a copy, so moving entries out of it leaves the server's record as it was.
    // The result keeps the order of arrival.
    for (auto& request : impl_->requests())
        if (request.path == path) found.push_back(std::move(request));
    return found;
}

// Searches from the newest request backwards; an empty path matches any request.
std::optional<ReceivedRequest> LoopbackServer::lastRequest(const std::string& path) const {
    const auto all = impl_->requests();
    for (auto it = all.rbegin(); it != all.rend(); ++it)
        if (path.empty() || it->path == path) return *it;
    return std::nullopt;
}

std::size_t LoopbackServer::chunkedBytesSent() const { return impl_->chunkedSent(); }

// The record stays readable after a stop.
void LoopbackServer::stop() { impl_->stop(); }

}  // namespace qvtest
