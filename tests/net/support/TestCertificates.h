#pragma once
#include <filesystem>
#include <string>

// A certificate authority made for one test, and a server certificate it signed: PEM files in a
// folder of the caller's. Nothing outside the test trusts them.
struct TestCertificates {
    std::filesystem::path caFile;    // the authority's certificate, for the client to trust
    std::filesystem::path certFile;  // the server's certificate
    std::filesystem::path keyFile;   // the server's private key
    bool ok = false;

    // The server certificate names the given subject alternative names ("IP:127.0.0.1,DNS:localhost").
    static TestCertificates make(const std::filesystem::path& folder,
                                 const std::string& altNames = "IP:127.0.0.1,DNS:localhost");
};
