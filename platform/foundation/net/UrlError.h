#pragma once

#include "platform/foundation/Error.h"

#include <string>

namespace fnd {

inline constexpr long kUrlErrorUnknown = -1;
inline constexpr long kUrlErrorHttpTooManyRedirects = -1007;
inline constexpr long kUrlErrorCannotWriteToFile = -3003;
inline constexpr long kUrlErrorDataLengthExceedsMaximum = -1103;

// The user-information key that holds the text of the URL that failed.
inline constexpr const char* kErrorFailingUrlStringKey = "NSErrorFailingURLStringKey";
inline constexpr const char* kLocalizedDescriptionKey = "NSLocalizedDescription";

// The description of a transport error code, as the platform words it. The time-out
// text holds both "请求超时" and "The request timed out"; the host-not-found text holds
// "未能找到使用指定主机名的服务器"; the offline text holds "offline".
std::string urlErrorDescription(long code);

// Whether a transfer failed by timing out: the transport's time-out code, or either time-out text
// (for an error passed on without the code).
bool isTimeOut(const Error& error);

// An error of kUrlErrorDomain for `code`, its user information holding the failing URL.
Error makeUrlError(long code, const std::string& failingUrl);

// Maps a libcurl result (and the system errno it reported) to a transport error code.
long urlErrorCodeForCurlCode(int curlCode, long osErrno);

}  // namespace fnd
