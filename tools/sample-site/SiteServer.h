#pragma once

#include "DynamicRoutes.h"
#include "RequestLog.h"
#include "SiteCertificates.h"
#include "SiteContent.h"
#include "SiteClock.h"
#include "SiteOptions.h"
#include "TextLiveSocket.h"

#include <memory>
#include <string>
#include <thread>

namespace httplib {
class Server;
class SSLServer;
}  // namespace httplib

namespace site {

// Both listeners of the site (http and https) on 127.0.0.1, serving the content folder.
class SiteServer {
public:
    explicit SiteServer(Options options);
    ~SiteServer();

    // Makes the certificates, binds both ports and starts serving; false with `error`.
    bool start(std::string& error);
    void stop();

    int httpPort() const { return httpPort_; }
    // Sets the live match day's clock to that local time of today.
    void jumpClock(int minuteOfDay) { clock_->jumpTo(minuteOfDay); }
    int httpsPort() const { return httpsPort_; }
    int textLivePort() const { return textLive_.port(); }
    const SiteCertificates& certificates() const { return certificates_; }

    // "QUORVEX_CONNECT_TO=..." (http, https and the text-live port 8989) and "QUORVEX_CA_FILE=..." lines, quoted for a shell.
    std::string environmentText() const;

private:
    void serve(const httplib::Request& request, httplib::Response& response, const std::string& scheme);
    // An overlay's file first, then the routes in code, then the content files.
    void answer(const httplib::Request& request, httplib::Response& response, const std::string& host);
    static void answerWithFile(const std::filesystem::path& file, httplib::Response& response);
    void configure(httplib::Server& server, const std::string& scheme);

    Options options_;
    SiteContent content_;
    RequestLog log_;
    std::shared_ptr<SiteClock> clock_;
    SiteCertificates certificates_;
    std::vector<DynamicRoute> routes_;
    std::unique_ptr<httplib::Server> http_;
    std::unique_ptr<httplib::SSLServer> https_;
    std::thread httpThread_;
    std::thread httpsThread_;
    TextLiveSocket textLive_;
    int httpPort_ = 0;
    int httpsPort_ = 0;
};

// Writes `text` to `path` through a temporary file and a rename.
bool writeEnvironmentFile(const std::filesystem::path& path, const std::string& text);

}  // namespace site
