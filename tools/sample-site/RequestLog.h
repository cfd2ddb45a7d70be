#pragma once

#include <filesystem>
#include <mutex>
#include <optional>
#include <string>

namespace httplib {
struct Request;
}  // namespace httplib

namespace site {

// Appends one JSON object per line for each request: time, method, scheme, host, path, query,
// form fields (decoded) and body size. Without a file it records nothing.
class RequestLog {
public:
    explicit RequestLog(std::optional<std::filesystem::path> file) : file_(std::move(file)) {}

    void record(const httplib::Request& request, const std::string& scheme, const std::string& host);
    // A client that left an answer before its end: the request's host and path and the body bytes
    // sent until then.
    void recordClientLeft(const std::string& host, const std::string& path, std::size_t bytesSent);
    // An event of the text-live WebSocket peer: its name, the client's address and a detail.
    void recordEvent(const std::string& event, const std::string& peer, const std::string& detail);

private:
    void append(const std::string& line);

    std::optional<std::filesystem::path> file_;
    std::mutex mutex_;
};

// Decodes "a=1&b=%E4%B8%AD" form text ('+' is a space).
std::string decodeFormComponent(const std::string& text);

}  // namespace site
