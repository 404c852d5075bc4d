/*
 * Walks the chunks of a RIFF/WAVE file and returns the first size or structure problem it meets.
 * It looks at declared sizes and chunk names, not at what the chunks contain.
 */
#include "platform/audio/WaveCheck.h"

#include <cstdint>

namespace platform {

namespace {
// The caller makes sure that four bytes exist at that position.
uint32_t u32At(std::string_view bytes, size_t at) {
    uint32_t v = 0;
    for (int i = 3; i >= 0; --i) v = (v << 8) | static_cast<uint8_t>(bytes[at + static_cast<size_t>(i)]);
    return v;
}
}  // namespace

std::string waveProblem(std::string_view bytes) {
    if (bytes.size() < 12 || bytes.substr(0, 4) != "RIFF" || bytes.substr(8, 4) != "WAVE")
        return "no RIFF/WAVE file";
    // The RIFF size leaves out the first 8 bytes; bytes beyond it are accepted.
    if (u32At(bytes, 4) > bytes.size() - 8) return "the file declares more bytes than it has";
    bool format = false, data = false;
    // Chunks follow one another, each padded to an even length; the last one's pad byte may be
    // missing.
    for (size_t at = 12; at + 8 <= bytes.size();) {
        const std::string_view id = bytes.substr(at, 4);
        const uint32_t size = u32At(bytes, at + 4);
        if (size > bytes.size() - at - 8)
            return "the chunk \"" + std::string(id) + "\" declares more bytes than the file has";
        if (id == "fmt ") format = true;
        if (id == "data") data = true;
        // A chunk of 5 bytes advances by 8 + 5 + 1 = 14.
        at += 8 + size + (size & 1);
    }
    if (!format) return "no format chunk";
    if (!data) return "no data chunk";
    return "";
}

}  // namespace platform
