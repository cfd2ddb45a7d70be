#pragma once

#include <filesystem>
#include <string>

namespace qvtest {

// A test certificate authority and a server certificate it signed, made once per process
// with OpenSSL. The server certificate names "localhost", "*.quorvex.test",
// "quorvex.test" and 127.0.0.1.
class TestCertificates {
public:
    static TestCertificates& shared();

    const std::string& caPem() const { return caPem_; }
    const std::string& serverCertificatePem() const { return serverCertificatePem_; }
    const std::string& serverKeyPem() const { return serverKeyPem_; }
    // The CA certificate written as a PEM file in the current test's app folder
    // (what QUORVEX_CA_FILE names).
    std::filesystem::path caFile() const;

private:
    TestCertificates();
    std::string caPem_;
    std::string serverCertificatePem_;
    std::string serverKeyPem_;
};

}  // namespace qvtest
