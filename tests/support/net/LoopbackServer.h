#pragma once

#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace qvtest {

// A request as the loopback server received it.
struct ReceivedRequest {
    struct File {
        std::string name;
        std::string fileName;
        std::string contentType;
        std::string content;
    };

    std::string method;
    std::string path;
    // The request target as sent: the path and the query, still escaped.
    std::string target;
    std::string body;
    std::vector<std::pair<std::string, std::string>> headers;
    // Query parameters and form fields (url-encoded or multipart text parts), decoded.
    std::multimap<std::string, std::string> params;
    // Multipart parts that carry a file name.
    std::vector<File> files;

    // A header's value ("" when absent); names compare without regard to case.
    std::string header(const std::string& name) const;
    bool hasHeader(const std::string& name) const;
    std::string param(const std::string& name) const;
};

// What a handler answers.
struct Reply {
    enum class Encoding { None, Gzip, Deflate };

    int status = 200;
    std::string body;
    std::string contentType = "text/plain; charset=utf-8";
    // Extra fields, repeated names allowed (Set-Cookie, Location).
    std::vector<std::pair<std::string, std::string>> headers;
    // Waits this long (real time) before answering; cut short when the server stops.
    double delaySeconds = 0;
    // Sends the body compressed with Content-Encoding set; None sends it as it is.
    Encoding encoding = Encoding::None;
    // Announces the whole body's length but sends only this many bytes, then closes.
    std::optional<std::size_t> truncateAfter;
    // With truncateAfter: waits this long (real time) after those bytes before closing, a
    // transfer that stalls mid-body.
    double stallSeconds = 0;
    // Answers the whole body (200) even when a range was asked for.
    bool ignoreRange = false;
    // Sends the body and then zero bytes as chunks, its length not announced, until this many
    // bytes have gone (then the body ends) or the client leaves: a body without end, for a reader
    // that must stop on its own. The bytes sent count in chunkedBytesSent().
    std::optional<std::size_t> chunkedUpTo;
    // With chunkedUpTo: one byte at a time, this long (real time) apart, a body that trickles in
    // with each byte well within any idle time-out.
    double trickleSeconds = 0;

    static Reply text(std::string body, int status = 200);
    static Reply json(std::string body, int status = 200);
    static Reply redirect(const std::string& location, int status = 302);
};

// An HTTP or HTTPS server on 127.0.0.1 at a free port, for tests. It serves a fixture folder
// by Host header and path (<root>/<host>/<path> when that host folder exists, else
// <root>/<path>; ranges are honoured) and answers custom routes, which take precedence.
// Every request is recorded. HTTPS uses TestCertificates.
class LoopbackServer {
public:
    enum class Scheme { Http, Https };
    using Handler = std::function<Reply(const ReceivedRequest&)>;

    explicit LoopbackServer(Scheme scheme = Scheme::Http, std::filesystem::path fixtureRoot = {});
    ~LoopbackServer();
    LoopbackServer(const LoopbackServer&) = delete;
    LoopbackServer& operator=(const LoopbackServer&) = delete;

    int port() const { return port_; }
    // "http://127.0.0.1:<port>".
    std::string origin() const;
    std::string url(const std::string& pathAndQuery) const { return origin() + pathAndQuery; }

    // Answers `method` requests for exactly `path` (no query); "*" matches every method.
    void route(const std::string& method, const std::string& path, Handler handler);

    std::vector<ReceivedRequest> requests() const;
    std::size_t requestCount() const;
    // The requests for exactly `path` (no query), in the order they came.
    std::vector<ReceivedRequest> requestsTo(const std::string& path) const;
    // The last request for `path`, when one came.
    std::optional<ReceivedRequest> lastRequest(const std::string& path = "") const;
    // The body bytes that chunkedUpTo replies have sent so far, all of them together.
    std::size_t chunkedBytesSent() const;

    void stop();

private:
    class Impl;
    std::unique_ptr<Impl> impl_;
    Scheme scheme_;
    int port_ = 0;
};

// Compression helpers for replies and checks.
std::string gzipCompress(const std::string& data);
std::string deflateCompress(const std::string& data);

}  // namespace qvtest
