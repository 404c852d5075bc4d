/*
 * Fills 16 bytes from getrandom, sets the version and variant bits, and writes the result as 36
 * characters.
 */
#include "platform/core/Uuid.h"

#include <sys/random.h>

#include <array>
#include <cerrno>
#include <cstdint>

namespace platform {

std::optional<std::string> Uuid::v4() {
    std::array<uint8_t, 16> b{};
    size_t got = 0;
    while (got < b.size()) {
        const ssize_t n = getrandom(b.data() + got, b.size() - got, 0);
        if (n < 0) {
            // A signal can interrupt the call before it delivers anything, so that case is tried
            // again.
            if (errno == EINTR) continue;
            return std::nullopt;
        }
        got += static_cast<size_t>(n);
    }
    b[6] = static_cast<uint8_t>((b[6] & 0x0F) | 0x40);  // version 4
    b[8] = static_cast<uint8_t>((b[8] & 0x3F) | 0x80);  // the RFC 4122 variant

    static constexpr char HEX[] = "0123456789abcdef";
    std::string s;
    s.reserve(36);
    for (size_t i = 0; i < b.size(); ++i) {
        // Dashes before these bytes give groups of 8, 4, 4, 4 and 12 digits.
        if (i == 4 || i == 6 || i == 8 || i == 10) s += '-';
        s += HEX[b[i] >> 4];
        s += HEX[b[i] & 0x0F];
    }
    return s;
}

}  // namespace platform
