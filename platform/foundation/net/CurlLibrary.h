#pragma once

// libcurl and the libraries it brings (TLS, HTTP/2, name and Kerberos libraries) are loaded when
// the program first starts a transfer, not when the process starts. The program begins that load
// on a worker thread as it starts, so the first transfer finds it done; callers use libcurl
// through curl().

#include <curl/curl.h>

namespace fnd {

// Every libcurl function the program calls.
#define QV_CURL_FUNCTIONS(X)                                                                          \
    X(curl_easy_cleanup)                                                                              \
    X(curl_easy_getinfo) X(curl_easy_reset)                                                           \
    X(curl_easy_init) X(curl_easy_setopt) X(curl_getdate) X(curl_global_cleanup) X(curl_global_init)  \
        X(curl_multi_add_handle) X(curl_multi_cleanup) X(curl_multi_info_read) X(curl_multi_init)     \
            X(curl_multi_perform) X(curl_multi_poll) X(curl_multi_remove_handle) X(curl_multi_setopt) \
                X(curl_multi_timeout) X(curl_multi_wakeup) X(curl_slist_append) X(curl_slist_free_all)

struct CurlLibrary {
#define QV_CURL_POINTER(name) decltype(&::name) name = nullptr;
    QV_CURL_FUNCTIONS(QV_CURL_POINTER)
#undef QV_CURL_POINTER
};

// Starts loading libcurl on a worker thread; a later curl() waits for that load instead of
// starting its own. Calling it again does nothing.
void startLoadingCurlLibrary();

// libcurl's functions, loading it the first time (on any thread). The program cannot do without
// its network library: when libcurl cannot be loaded it says why and ends, as the system's loader
// would have done for a linked library.
const CurlLibrary& curl();

}  // namespace fnd
