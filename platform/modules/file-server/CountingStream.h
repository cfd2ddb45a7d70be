#pragma once

// Part of the file server's module: it brings in the HTTP server library.
#include <httplib.h>

#include <cstddef>

namespace fnd::bounded_http {

// A stream over another that counts the bytes each request reads from it and fails any read past
// `limit`: the HTTP library grows a request line or a header list, and reads a chunked body,
// for as long as bytes come, so the bound is kept here, whatever the request's framing. A read
// that fails, here or in the stream below, cuts the connection off.
class CountingStream final : public httplib::Stream {
public:
    CountingStream(httplib::Stream& inner, std::size_t limit) : inner_(inner), limit_(limit) {}

    void startRequest() { count_ = 0; }
    // The bytes the request being read (or last read) has read.
    std::size_t count() const { return count_; }
    bool cutOff() const { return cutOff_; }

    bool is_readable() const override { return count_ < limit_ && inner_.is_readable(); }
    bool is_writable() const override { return inner_.is_writable(); }
    ssize_t read(char* ptr, std::size_t size) override;
    ssize_t write(const char* ptr, std::size_t size) override { return inner_.write(ptr, size); }
    void get_remote_ip_and_port(std::string& ip, int& port) const override { inner_.get_remote_ip_and_port(ip, port); }
    void get_local_ip_and_port(std::string& ip, int& port) const override { inner_.get_local_ip_and_port(ip, port); }
    socket_t socket() const override { return inner_.socket(); }

private:
    httplib::Stream& inner_;
    std::size_t limit_;
    std::size_t count_ = 0;
    bool cutOff_ = false;
};

}  // namespace fnd::bounded_http
