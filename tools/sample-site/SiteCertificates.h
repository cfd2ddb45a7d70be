#pragma once

#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

typedef struct ssl_ctx_st SSL_CTX;
typedef struct ssl_st SSL;

namespace site {

// The site's certificate authority (made once and kept in the state folder) and a server
// certificate for every host name, made at every start, picked by the name the client asks
// for (SNI). Names not listed get the default certificate (localhost, 127.0.0.1).
class SiteCertificates {
public:
    SiteCertificates();
    ~SiteCertificates();
    SiteCertificates(const SiteCertificates&) = delete;
    SiteCertificates& operator=(const SiteCertificates&) = delete;

    // Loads or makes the CA in `stateFolder`, then signs one certificate per host name.
    bool prepare(const std::filesystem::path& stateFolder, const std::vector<std::string>& hostNames, std::string& error);

    std::filesystem::path caFile() const { return caFile_; }
    // Installs the default certificate and the per-name choice on the server's context.
    bool install(SSL_CTX& serverContext, std::string& error);
    std::size_t hostCount() const { return hostContexts_.size(); }

private:
    struct Authority;
    static int chooseByName(SSL* ssl, int* alert, void* self);

    std::filesystem::path caFile_;
    std::unique_ptr<Authority> authority_;
    std::map<std::string, SSL_CTX*> hostContexts_;
};

// The host names in the host table: every text value (and every text in a list) read as a URL
// or a bare name, lower-cased, without scheme, port or path; duplicates dropped.
std::vector<std::string> hostNamesFromTable(const std::filesystem::path& hostsFile, std::string& error);

}  // namespace site
