#pragma once

#include "platform/foundation/Json.h"

#include <string>

namespace fnd {

// A failure handed back to the caller instead of thrown: a domain, a code and a
// localized description, as the phone platform reports them.
struct Error {
    std::string domain;
    long code = 0;
    std::string localizedDescription;
    Json userInfo;

    bool operator==(const Error& other) const { return domain == other.domain && code == other.code; }
};

// The URL-loading domain and the transport codes that callers test.
inline constexpr const char* kUrlErrorDomain = "NSURLErrorDomain";
inline constexpr long kUrlErrorCancelled = -999;
inline constexpr long kUrlErrorBadUrl = -1000;
inline constexpr long kUrlErrorTimedOut = -1001;
inline constexpr long kUrlErrorUnsupportedUrl = -1002;
inline constexpr long kUrlErrorCannotFindHost = -1003;
inline constexpr long kUrlErrorCannotConnectToHost = -1004;
inline constexpr long kUrlErrorNetworkConnectionLost = -1005;
inline constexpr long kUrlErrorBadServerResponse = -1011;
inline constexpr long kUrlErrorNotConnectedToInternet = -1009;
inline constexpr long kUrlErrorSecureConnectionFailed = -1200;
inline constexpr long kUrlErrorServerCertificateUntrusted = -1202;
inline constexpr long kUrlErrorCannotDecodeContentData = -1016;

}  // namespace fnd
