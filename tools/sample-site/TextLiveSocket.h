#pragma once

#include <memory>
#include <string>

namespace site {

class RequestLog;
class SiteClock;

// The text live's WebSocket peer on 127.0.0.1 (plain ws, no subprotocol). A client's
// "init_data" request is answered with "loaddata" (the newest lines, or those after a sid) or
// "attachdata" (those before a sid), oldest first; lines written later by the site's clock are
// pushed unasked as "loaddata". It sends {"type":"ping"} every few seconds and logs whether the
// ping frame with the {"type":"pong"} payload came back; with `dropEverySeconds` above 0 it cuts
// every connection that often. Its events go into the request log.
class TextLiveSocket {
public:
    TextLiveSocket(std::shared_ptr<const SiteClock> clock, RequestLog& log, double dropEverySeconds,
                   double pingEverySeconds = 5);
    ~TextLiveSocket();
    TextLiveSocket(const TextLiveSocket&) = delete;
    TextLiveSocket& operator=(const TextLiveSocket&) = delete;

    // Binds 127.0.0.1:`port` (0: any free port) and serves on a thread of its own.
    bool start(int port, std::string& error);
    void stop();
    int port() const;

private:
    struct Impl;
    std::shared_ptr<Impl> impl_;
};

}  // namespace site
