/*
 * Gives transport failures one set of codes and texts. A libcurl result goes through
 * urlErrorCodeForCurlCode to a transport code, and makeUrlError turns a code into an Error whose
 * description comes from urlErrorDescription. isTimeOut reads an Error back, by code or by text,
 * so it depends on the wording used for time-outs. Nothing here keeps state between calls.
 */
#include "platform/foundation/net/UrlError.h"

#include "platform/foundation/text/StringFunctions.h"

#include <curl/curl.h>

#include <cerrno>

namespace fnd {

std::string urlErrorDescription(long code) {
    switch (code) {
    case kUrlErrorCancelled: return "cancelled";
    case kUrlErrorBadUrl: return "无效的 URL。 (bad URL)";
    // isTimeOut searches for parts of this text, so a change of wording must be made there too.
    case kUrlErrorTimedOut: return "请求超时。 (The request timed out.)";
    case kUrlErrorUnsupportedUrl: return "不支持的 URL。 (unsupported URL)";
    case kUrlErrorCannotFindHost:
        return "未能找到使用指定主机名的服务器。 (A server with the specified hostname could not be found.)";
    case kUrlErrorCannotConnectToHost: return "未能连接到服务器。 (Could not connect to the server.)";
    case kUrlErrorNetworkConnectionLost: return "网络连接已中断。 (The network connection was lost.)";
    case kUrlErrorHttpTooManyRedirects: return "重定向过多。 (too many HTTP redirects)";
    case kUrlErrorNotConnectedToInternet:
        return "似乎已断开与互联网的连接。 (The Internet connection appears to be offline.)";
    case kUrlErrorBadServerResponse: return "服务器响应无效。 (bad server response)";
    case kUrlErrorCannotDecodeContentData: return "无法解码内容数据。 (cannot decode content data)";
    case kUrlErrorSecureConnectionFailed:
        return "发生了 SSL 错误，无法建立与该服务器的安全连接。 (An SSL error has occurred and a secure connection to the server cannot be made.)";
    case kUrlErrorServerCertificateUntrusted:
        return "此服务器的证书无效。 (The certificate for this server is invalid.)";
    case kUrlErrorDataLengthExceedsMaximum: return "资源超过最大大小。 (resource exceeds maximum size)";
    case kUrlErrorCannotWriteToFile: return "无法写入文件。 (cannot write to file)";
    // kUrlErrorUnknown has no case of its own and lands here, as does a code that is not listed
    // above.
    default: return "未知错误。 (unknown error)";
    }
}

bool isTimeOut(const Error& error) {
    return error.code == kUrlErrorTimedOut || contains(error.localizedDescription, "请求超时") ||
           contains(error.localizedDescription, "The request timed out");
}

// The description is stored twice, in the field and under kLocalizedDescriptionKey; code that
// later replaces one must replace the other to keep them equal.
Error makeUrlError(long code, const std::string& failingUrl) {
    Error error;
    error.domain = kUrlErrorDomain;
    error.code = code;
    error.localizedDescription = urlErrorDescription(code);
    error.userInfo = Json::object();
    error.userInfo[kErrorFailingUrlStringKey] = failingUrl;
    error.userInfo[kLocalizedDescriptionKey] = error.localizedDescription;
    return error;
}

long urlErrorCodeForCurlCode(int curlCode, long osErrno) {
    // The function takes a plain int, which keeps curl.h out of the header; the cast brings the
    // enum back.
    switch (static_cast<CURLcode>(curlCode)) {
    case CURLE_OK: return 0;
    case CURLE_UNSUPPORTED_PROTOCOL: return kUrlErrorUnsupportedUrl;
    case CURLE_URL_MALFORMAT: return kUrlErrorBadUrl;
    case CURLE_COULDNT_RESOLVE_HOST:
    case CURLE_COULDNT_RESOLVE_PROXY: return kUrlErrorCannotFindHost;
    case CURLE_COULDNT_CONNECT:
        // The errno matters for this result alone: ENETUNREACH gives
        // kUrlErrorNotConnectedToInternet, while ECONNREFUSED falls through to
        // kUrlErrorCannotConnectToHost.
        if (osErrno == ENETUNREACH || osErrno == EHOSTUNREACH || osErrno == ENETDOWN)
            return kUrlErrorNotConnectedToInternet;
        return kUrlErrorCannotConnectToHost;
    case CURLE_OPERATION_TIMEDOUT: return kUrlErrorTimedOut;
    case CURLE_PARTIAL_FILE:
    case CURLE_GOT_NOTHING:
    case CURLE_SEND_ERROR:
    case CURLE_RECV_ERROR:
    case CURLE_HTTP2:
    case CURLE_HTTP2_STREAM: return kUrlErrorNetworkConnectionLost;
    // A certificate that fails verification keeps its own code, apart from the handshake and TLS
    // setup failures below, which share one.
    case CURLE_PEER_FAILED_VERIFICATION: return kUrlErrorServerCertificateUntrusted;
    case CURLE_SSL_CONNECT_ERROR:
    case CURLE_SSL_CERTPROBLEM:
    case CURLE_SSL_CIPHER:
    case CURLE_SSL_CACERT_BADFILE:
    case CURLE_SSL_ISSUER_ERROR:
    case CURLE_SSL_PINNEDPUBKEYNOTMATCH:
    case CURLE_SSL_INVALIDCERTSTATUS:
    case CURLE_SSL_CRL_BADFILE:
    case CURLE_SSL_SHUTDOWN_FAILED:
    case CURLE_USE_SSL_FAILED: return kUrlErrorSecureConnectionFailed;
    case CURLE_BAD_CONTENT_ENCODING: return kUrlErrorCannotDecodeContentData;
    case CURLE_TOO_MANY_REDIRECTS: return kUrlErrorHttpTooManyRedirects;
    case CURLE_WRITE_ERROR: return kUrlErrorCannotWriteToFile;
    // libcurl gives this result when a callback tells it to stop, so such a stop is reported as a
    // cancellation.
    case CURLE_ABORTED_BY_CALLBACK: return kUrlErrorCancelled;
    case CURLE_WEIRD_SERVER_REPLY:
    case CURLE_RANGE_ERROR:
    case CURLE_BAD_DOWNLOAD_RESUME: return kUrlErrorBadServerResponse;
    default: return kUrlErrorUnknown;
    }
}

}  // namespace fnd
