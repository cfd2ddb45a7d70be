#pragma once

#include "net/QVHTTPClient.h"
#include "net/QVJSONParser.h"

#include <memory>
#include <string>

// The app-wide client of the newer features: every API call goes through its HTTP client
// and JSON step and returns a promise. Feature folders add their calls as free functions.
class QVAPIHelper {
public:
    static QVAPIHelper& sharedInstance();
    // Drops the shared instance (and with it the default parameters and user agent).
    static void resetForTesting();

    // The body dictionary is sent as form text.
    fnd::Promise<fnd::NetworkResponse> requestWithVerb(const std::string& verb, const std::string& baseUrl,
                                                       const std::string& path, const fnd::Json& headers,
                                                       const fnd::Json& queryParams, const fnd::Json& jsonBody);
    fnd::Promise<fnd::NetworkResponse> requestWithVerb(const std::string& verb, const std::string& baseUrl,
                                                       const std::string& path, const fnd::Json& headers,
                                                       const fnd::Json& queryParams,
                                                       const std::optional<std::string>& body,
                                                       const std::optional<std::string>& contentType);

    // A toast in the key window: the offline text, the server's "user_error", or a generic text.
    void handleApiError(const fnd::Error& error);
    // Some screens hand over the server's message text instead of an error: shown as it is.
    void handleApiError(const std::string& message);
    // A text is shown as a toast; anything else is only noted on the console.
    void handleApiMsg(const fnd::Json& message);

    QVHTTPClient& httpClient() const { return *httpClient_; }
    const QVJSONParser& jsonParser() const { return jsonParser_; }
    const std::shared_ptr<fnd::PromiseUrlClient>& httpOperationQueue() const { return httpOperationQueue_; }

    // The parameters added to every query and form text, fixed at creation.
    static fnd::Json defaultParameters();

    static constexpr int kOperationQueueWidth = 5;
    static constexpr double kToastDuration = 1.5;

private:
    QVAPIHelper();
    std::shared_ptr<fnd::PromiseUrlClient> httpOperationQueue_;
    std::unique_ptr<QVHTTPClient> httpClient_;
    QVJSONParser jsonParser_;
};
