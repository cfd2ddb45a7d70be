/*
 * Makes a certificate authority and TLS server certificates for a list of host names, and chooses
 * among them during the handshake. prepare loads or creates the CA in a state folder, then signs a
 * default certificate and one for each name, each held in its own SSL_CTX. install puts the
 * default into the server's context and registers chooseByName, which switches a connection to the
 * context of the requested name. prepare must have succeeded before install, and this object must
 * outlive the server context, which keeps a pointer to it.
 */
#include "SiteCertificates.h"

#include <nlohmann/json.hpp>
#include <openssl/err.h>
#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/rand.h>
#include <openssl/ssl.h>
#include <openssl/x509v3.h>

#include <sys/file.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <fcntl.h>
#include <fstream>
#include <set>
#include <sstream>

namespace site {

namespace {

struct KeyFree {
    void operator()(EVP_PKEY* key) const { EVP_PKEY_free(key); }
};
struct CertificateFree {
    void operator()(X509* certificate) const { X509_free(certificate); }
};
using KeyPtr = std::unique_ptr<EVP_PKEY, KeyFree>;
using CertificatePtr = std::unique_ptr<X509, CertificateFree>;

// Takes the oldest entry off the calling thread's OpenSSL error queue, so a second call gives the
// next one.
std::string lastSslError() {
    const unsigned long code = ERR_get_error();
    if (code == 0) return "unknown OpenSSL error";
    char text[256];
    ERR_error_string_n(code, text, sizeof text);
    return text;
}

// `issuer` and `certificate` both go into the context because some values are worked out from
// them: "hash" from the certificate's own public key, "keyid:always" from the issuer's key
// identifier. The public key must therefore be set before this is called.
bool addExtension(X509* certificate, X509* issuer, int nid, const std::string& value) {
    X509V3_CTX context;
    X509V3_set_ctx_nodb(&context);
    X509V3_set_ctx(&context, issuer, certificate, nullptr, nullptr, 0);
    X509_EXTENSION* extension = X509V3_EXT_conf_nid(nullptr, &context, nid, value.c_str());
    if (!extension) return false;
    const bool added = X509_add_ext(certificate, extension, -1) == 1;
    // X509_add_ext stores a copy, so this one is freed whether or not it was added.
    X509_EXTENSION_free(extension);
    return added;
}

// Returns an unsigned certificate without an issuer. The caller sets the issuer and the extensions
// and signs last, because the signature covers everything before it.
CertificatePtr newCertificate(EVP_PKEY* publicKey, const std::string& commonName, long days) {
    CertificatePtr certificate(X509_new());
    if (!certificate) return nullptr;
    // The version field counts from zero: 2 means X.509 v3, the version that allows extensions.
    X509_set_version(certificate.get(), 2);
    unsigned char serial[16];
    RAND_bytes(serial, sizeof serial);
    // Clearing the top bit (0xF3 becomes 0x73) lets the serial number be encoded as a positive
    // integer without an extra leading byte.
    serial[0] &= 0x7F;
    BIGNUM* number = BN_bin2bn(serial, sizeof serial, nullptr);
    BN_to_ASN1_INTEGER(number, X509_get_serialNumber(certificate.get()));
    BN_free(number);
    // Starting a day early lets clients whose clock is somewhat behind accept the certificate.
    X509_gmtime_adj(X509_getm_notBefore(certificate.get()), -24L * 3600);
    X509_gmtime_adj(X509_getm_notAfter(certificate.get()), days * 24L * 3600);
    X509_set_pubkey(certificate.get(), publicKey);
    X509_NAME* name = X509_get_subject_name(certificate.get());
    X509_NAME_add_entry_by_txt(name, "O", MBSTRING_ASC, reinterpret_cast<const unsigned char*>("Quorvex sample site"), -1, -1, 0);
    X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_ASC, reinterpret_cast<const unsigned char*>(commonName.c_str()), -1, -1, 0);
    return certificate;
}

std::string pemOf(X509* certificate) {
    BIO* bio = BIO_new(BIO_s_mem());
    PEM_write_bio_X509(bio, certificate);
    char* data = nullptr;
    const long size = BIO_get_mem_data(bio, &data);
    // `data` points into the BIO's own memory, so the text is copied before the BIO is freed.
    std::string text(data, static_cast<std::size_t>(size));
    BIO_free(bio);
    return text;
}

std::string pemOf(EVP_PKEY* key) {
    BIO* bio = BIO_new(BIO_s_mem());
    // No cipher is given, so the key is written unencrypted; prepare stores it with mode 0600.
    PEM_write_bio_PrivateKey(bio, key, nullptr, nullptr, 0, nullptr, nullptr);
    char* data = nullptr;
    const long size = BIO_get_mem_data(bio, &data);
    std::string text(data, static_cast<std::size_t>(size));
    BIO_free(bio);
    return text;
}

// A missing file gives an empty text, from which the PEM readers below make a null pointer;
// prepare takes that as "no CA yet".
std::string readWholeFile(const std::filesystem::path& path) {
    std::ifstream file(path, std::ios::binary);
    std::ostringstream text;
    text << file.rdbuf();
    return text.str();
}

// Writes a temporary file in the target's folder and renames it over the target, so a reader finds
// either the old content or the complete new one. The process id in the name keeps two processes
// from sharing a temporary file. A short write counts as a failure, and the temporary file is then
// removed.
bool writeFileAtomically(const std::filesystem::path& path, const std::string& text, mode_t mode) {
    const std::filesystem::path temporary = path.string() + ".tmp" + std::to_string(getpid());
    const int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC, mode);
    if (fd < 0) return false;
    const bool written = ::write(fd, text.data(), text.size()) == static_cast<ssize_t>(text.size());
    ::close(fd);
    std::error_code error;
    if (written) std::filesystem::rename(temporary, path, error);
    if (!written || error) {
        std::filesystem::remove(temporary, error);
        return false;
    }
    return true;
}

KeyPtr keyFromPem(const std::string& pem) {
    BIO* bio = BIO_new_mem_buf(pem.data(), static_cast<int>(pem.size()));
    KeyPtr key(PEM_read_bio_PrivateKey(bio, nullptr, nullptr, nullptr));
    BIO_free(bio);
    return key;
}

CertificatePtr certificateFromPem(const std::string& pem) {
    BIO* bio = BIO_new_mem_buf(pem.data(), static_cast<int>(pem.size()));
    CertificatePtr certificate(PEM_read_bio_X509(bio, nullptr, nullptr, nullptr));
    BIO_free(bio);
    return certificate;
}

// The context takes its own references to the certificate and key, so the caller may free both
// afterwards. The caller owns the context returned.
SSL_CTX* contextFor(X509* certificate, EVP_PKEY* key) {
    SSL_CTX* context = SSL_CTX_new(TLS_server_method());
    if (!context) return nullptr;
    if (SSL_CTX_use_certificate(context, certificate) != 1 || SSL_CTX_use_PrivateKey(context, key) != 1) {
        SSL_CTX_free(context);
        return nullptr;
    }
    return context;
}

std::string hostOfAddress(std::string text) {
    if (const auto scheme = text.find("://"); scheme != std::string::npos) text = text.substr(scheme + 3);
    text = text.substr(0, text.find_first_of("/?#"));
    if (const auto at = text.rfind('@'); at != std::string::npos) text = text.substr(at + 1);
    text = text.substr(0, text.find(':'));
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::tolower(c); });
    return text;
}

// Walks the whole value; in an object it visits the values, not the keys. Any string whose host
// part has only the allowed characters is taken, even a plain word, while one with a space or
// underscore is left out.
void collectHostNames(const nlohmann::json& value, std::set<std::string>& names) {
    if (value.is_string()) {
        const std::string host = hostOfAddress(value.get<std::string>());
        if (!host.empty() && host.find_first_not_of("abcdefghijklmnopqrstuvwxyz0123456789.-") == std::string::npos) {
            names.insert(host);
        }
    } else if (value.is_array() || value.is_object()) {
        for (const auto& item : value) collectHostNames(item, names);
    }
}

}  // namespace

struct SiteCertificates::Authority {
    KeyPtr key;
    CertificatePtr certificate;
    // Owned here as a raw pointer and freed in the destructor of SiteCertificates.
    SSL_CTX* defaultContext = nullptr;
};

SiteCertificates::SiteCertificates() : authority_(std::make_unique<Authority>()) {}

SiteCertificates::~SiteCertificates() {
    for (auto& [name, context] : hostContexts_) SSL_CTX_free(context);
    if (authority_->defaultContext) SSL_CTX_free(authority_->defaultContext);
}

bool SiteCertificates::prepare(const std::filesystem::path& stateFolder, const std::vector<std::string>& hostNames,
                               std::string& error) {
    std::error_code failure;
    std::filesystem::create_directories(stateFolder, failure);
    // This test decides, not the error code above.
    if (!std::filesystem::is_directory(stateFolder)) {
        error = "the state folder " + stateFolder.string() + " cannot be made";
        return false;
    }
    // Made absolute so that the path still holds if the working directory changes.
    caFile_ = std::filesystem::absolute(stateFolder / "ca.pem");
    const auto caKeyFile = stateFolder / "ca-key.pem";
    // Two sites starting at once with one state folder make one CA between them.
    const int lock = ::open((stateFolder / "lock").c_str(), O_RDWR | O_CREAT, 0600);
    // Waits for another process to finish. The files are read only after this, so the second
    // process finds the CA the first one wrote.
    if (lock >= 0) ::flock(lock, LOCK_EX);
    authority_->key = keyFromPem(readWholeFile(caKeyFile));
    authority_->certificate = certificateFromPem(readWholeFile(caFile_));
    // A missing, unreadable or mismatched pair is replaced as a whole. Clients that trusted the
    // former ca.pem then need the new one.
    if (!authority_->key || !authority_->certificate ||
        X509_check_private_key(authority_->certificate.get(), authority_->key.get()) != 1) {
        authority_->key.reset(EVP_EC_gen("P-256"));
        authority_->certificate = authority_->key ? newCertificate(authority_->key.get(), "Quorvex sample site CA", 3650) : nullptr;
        X509* ca = authority_->certificate.get();
        // The issuer is the certificate's own subject, which makes it self-signed. X509_sign
        // returns the signature's length, hence the test for more than 0.
        const bool made = ca && X509_set_issuer_name(ca, X509_get_subject_name(ca)) == 1 &&
                          addExtension(ca, ca, NID_basic_constraints, "critical,CA:TRUE") &&
                          addExtension(ca, ca, NID_key_usage, "critical,keyCertSign,cRLSign") &&
                          addExtension(ca, ca, NID_subject_key_identifier, "hash") &&
                          X509_sign(ca, authority_->key.get(), EVP_sha256()) > 0;
        // If the key is written but the certificate is not, the next start finds a pair that does
        // not match and makes a new CA.
        if (!made || !writeFileAtomically(caKeyFile, pemOf(authority_->key.get()), 0600) ||
            !writeFileAtomically(caFile_, pemOf(ca), 0644)) {
            if (lock >= 0) ::close(lock);
            error = "the CA cannot be made in " + stateFolder.string() + ": " + lastSslError();
            return false;
        }
    }
    // Closing the descriptor releases the lock; the signing below needs only the CA in memory.
    if (lock >= 0) ::close(lock);

    // Gives each name a new key and a one-year certificate that stay in memory, so every start
    // makes new ones under the same CA.
    const auto sign = [this](const std::string& commonName, const std::string& altNames) -> SSL_CTX* {
        KeyPtr key(EVP_EC_gen("P-256"));
        if (!key) return nullptr;
        CertificatePtr certificate = newCertificate(key.get(), commonName, 365);
        X509* ca = authority_->certificate.get();
        const bool made = certificate && X509_set_issuer_name(certificate.get(), X509_get_subject_name(ca)) == 1 &&
                          addExtension(certificate.get(), ca, NID_basic_constraints, "critical,CA:FALSE") &&
                          addExtension(certificate.get(), ca, NID_key_usage, "critical,digitalSignature,keyEncipherment") &&
                          addExtension(certificate.get(), ca, NID_ext_key_usage, "serverAuth") &&
                          addExtension(certificate.get(), ca, NID_subject_alt_name, altNames) &&
                          addExtension(certificate.get(), ca, NID_authority_key_identifier, "keyid:always") &&
                          X509_sign(certificate.get(), authority_->key.get(), EVP_sha256()) > 0;
        return made ? contextFor(certificate.get(), key.get()) : nullptr;
    };
    authority_->defaultContext = sign("localhost", "DNS:localhost,IP:127.0.0.1");
    if (!authority_->defaultContext) {
        error = "the default certificate cannot be made: " + lastSslError();
        return false;
    }
    for (const auto& name : hostNames) {
        // The name is also set as the alternative name, which is where clients look when they
        // check the host.
        SSL_CTX* context = sign(name, "DNS:" + name);
        if (!context) {
            error = "the certificate of " + name + " cannot be made: " + lastSslError();
            return false;
        }
        hostContexts_[name] = context;
    }
    return true;
}

int SiteCertificates::chooseByName(SSL* ssl, int* /*alert*/, void* selfPointer) {
    auto* self = static_cast<SiteCertificates*>(selfPointer);
    const char* requested = SSL_get_servername(ssl, TLSEXT_NAMETYPE_host_name);
    // A client that sends no name keeps the default certificate.
    if (!requested) return SSL_TLSEXT_ERR_OK;
    std::string name = requested;
    std::transform(name.begin(), name.end(), name.begin(), [](unsigned char c) { return std::tolower(c); });
    const auto found = self->hostContexts_.find(name);
    // Changes the context of this connection only. An unknown name keeps the default, and the
    // handshake goes on.
    if (found != self->hostContexts_.end()) SSL_set_SSL_CTX(ssl, found->second);
    return SSL_TLSEXT_ERR_OK;
}

bool SiteCertificates::install(SSL_CTX& serverContext, std::string& error) {
    // The get0 calls hand out pointers still owned by the default context; the server context adds
    // its own references when it takes them.
    X509* certificate = SSL_CTX_get0_certificate(authority_->defaultContext);
    EVP_PKEY* key = SSL_CTX_get0_privatekey(authority_->defaultContext);
    if (SSL_CTX_use_certificate(&serverContext, certificate) != 1 || SSL_CTX_use_PrivateKey(&serverContext, key) != 1) {
        error = "the server certificate cannot be installed: " + lastSslError();
        return false;
    }
    SSL_CTX_set_tlsext_servername_callback(&serverContext, &chooseByName);
    SSL_CTX_set_tlsext_servername_arg(&serverContext, this);
    return true;
}

// An empty result with `error` set means the table could not be used; with `error` untouched it
// means that no names were found. The set makes the names sorted and distinct.
std::vector<std::string> hostNamesFromTable(const std::filesystem::path& hostsFile, std::string& error) {
    std::ifstream file(hostsFile);
    if (!file) {
        error = "the host table " + hostsFile.string() + " cannot be read";
        return {};
    }
    const nlohmann::json table = nlohmann::json::parse(file, nullptr, false);
    if (table.is_discarded()) {
        error = "the host table " + hostsFile.string() + " is not JSON";
        return {};
    }
    std::set<std::string> names;
    collectHostNames(table, names);
    return {names.begin(), names.end()};
}

}  // namespace site
