/*
 * Makes a throwaway authority and a server certificate on P-256 keys and writes them as PEM files.
 * The order is fixed: both keys, then the authority, which signs itself, then the server
 * certificate, which needs the authority's name and key. A failed step returns with ok still
 * false. The authority's private key is not written, so nothing more can be signed with it once
 * make() returns.
 */
#include "net/support/TestCertificates.h"

#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/x509.h>
#include <openssl/x509v3.h>

#include <cstdio>
#include <memory>

namespace {

struct KeyFree {
    void operator()(EVP_PKEY* k) const { EVP_PKEY_free(k); }
};
struct CertFree {
    void operator()(X509* c) const { X509_free(c); }
};
using Key = std::unique_ptr<EVP_PKEY, KeyFree>;
using Cert = std::unique_ptr<X509, CertFree>;

bool addExtension(X509* cert, X509* issuer, int nid, const char* value) {
    X509V3_CTX ctx;
    X509V3_set_ctx_nodb(&ctx);
    // "hash" takes its key from the subject given here and "keyid" from the issuer, so both have
    // to be set before the extension is built.
    X509V3_set_ctx(&ctx, issuer, cert, nullptr, nullptr, 0);
    X509_EXTENSION* ext = X509V3_EXT_conf_nid(nullptr, &ctx, nid, value);
    if (!ext) return false;
    const bool ok = X509_add_ext(cert, ext, -1) == 1;
    // X509_add_ext stores a copy, so this one is still ours to free.
    X509_EXTENSION_free(ext);
    return ok;
}

// A null issuer makes a self-signed certificate: its own name serves as issuer and its own key
// signs. The result is null when an extension or the signature fails.
Cert makeCert(EVP_PKEY* key, const char* commonName, long serial, X509* issuer, EVP_PKEY* issuerKey,
              bool authority, const std::string& altNames) {
    Cert cert(X509_new());
    X509* c = cert.get();
    // The field counts from zero: 2 means version 3, the one that carries extensions.
    X509_set_version(c, 2);
    ASN1_INTEGER_set(X509_get_serialNumber(c), serial);
    X509_gmtime_adj(X509_getm_notBefore(c), -3600);
    X509_gmtime_adj(X509_getm_notAfter(c), 24 * 3600);
    X509_set_pubkey(c, key);
    X509_NAME* name = X509_get_subject_name(c);
    X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_ASC, reinterpret_cast<const unsigned char*>(commonName),
                               -1, -1, 0);
    X509_set_issuer_name(c, issuer ? X509_get_subject_name(issuer) : name);
    X509* signer = issuer ? issuer : c;
    // The subject identifier goes first: a self-signed certificate is its own issuer, and its
    // authority identifier is taken from the one just added. The public key must already be set,
    // as it is what gets hashed.
    bool ok = addExtension(c, signer, NID_subject_key_identifier, "hash") &&
              addExtension(c, signer, NID_authority_key_identifier, "keyid:always");
    if (authority) {
        ok = ok && addExtension(c, signer, NID_basic_constraints, "critical,CA:TRUE") &&
             addExtension(c, signer, NID_key_usage, "critical,keyCertSign,cRLSign");
    } else {
        ok = ok && addExtension(c, signer, NID_basic_constraints, "critical,CA:FALSE") &&
             addExtension(c, signer, NID_key_usage, "critical,digitalSignature") &&
             addExtension(c, signer, NID_ext_key_usage, "serverAuth") &&
             addExtension(c, signer, NID_subject_alt_name, altNames.c_str());
    }
    // Signing comes last because the signature covers everything set above.
    if (!ok || X509_sign(c, issuerKey ? issuerKey : key, EVP_sha256()) == 0) return nullptr;
    return cert;
}

bool writePem(const std::filesystem::path& file, X509* cert, EVP_PKEY* key) {
    FILE* f = std::fopen(file.c_str(), "wb");
    if (!f) return false;
    const bool ok = cert ? PEM_write_X509(f, cert) == 1
                         : PEM_write_PrivateKey(f, key, nullptr, nullptr, 0, nullptr, nullptr) == 1;
    // Closing flushes the buffer and can fail by itself, so its result counts too. It stands first
    // so that the file is closed even after a failed write.
    return std::fclose(f) == 0 && ok;
}

}  // namespace

// The folder must exist already, since fopen does not create it.
TestCertificates TestCertificates::make(const std::filesystem::path& folder, const std::string& altNames) {
    TestCertificates out;
    out.caFile = folder / "ca.pem";
    out.certFile = folder / "server.pem";
    out.keyFile = folder / "server.key";
    Key caKey(EVP_EC_gen("P-256"));
    Key serverKey(EVP_EC_gen("P-256"));
    if (!caKey || !serverKey) return out;
    Cert ca = makeCert(caKey.get(), "Loopback test authority", 1, nullptr, nullptr, true, {});
    if (!ca) return out;
    Cert server = makeCert(serverKey.get(), "localhost", 2, ca.get(), caKey.get(), false, altNames);
    if (!server) return out;
    out.ok = writePem(out.caFile, ca.get(), nullptr) && writePem(out.certFile, server.get(), nullptr) &&
             writePem(out.keyFile, nullptr, serverKey.get());
    return out;
}
