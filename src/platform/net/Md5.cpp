/*
 * Hashes bytes with OpenSSL and writes the digest as hexadecimal text. A failed digest gives an
 * empty string, while empty input still gives 32 digits.
 */
#include "platform/net/Md5.h"

#include <openssl/evp.h>

namespace platform {

std::string Md5::hex(std::string_view bytes) {
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int size = 0;
    if (EVP_Digest(bytes.data(), bytes.size(), digest, &size, EVP_md5(), nullptr) != 1) return {};
    static constexpr char DIGITS[] = "0123456789abcdef";
    std::string out;
    out.reserve(size_t(size) * 2);
    for (unsigned int i = 0; i < size; ++i) {
        // High half first: byte 0x3a becomes "3a".
        out.push_back(DIGITS[digest[i] >> 4]);
        out.push_back(DIGITS[digest[i] & 0xf]);
    }
    return out;
}

}  // namespace platform
