/*
 * Feeds waveProblem small WAV files, whole or altered, and checks what it complains about.
 * smallWave builds the good file, `with` returns a copy with one 32-bit field overwritten, and a
 * table pairs the bytes with a piece of the message expected.
 */
#include "platform/audio/WaveCheck.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

using platform::waveProblem;

namespace {

// Writes the low byte first whatever the host's byte order, over bytes that must already be there:
// the string is not grown.
void put32(std::string& s, size_t at, uint32_t v) {
    for (int i = 0; i < 4; ++i) s[at + static_cast<size_t>(i)] = static_cast<char>((v >> (8 * i)) & 0xff);
}

// A mono 8-bit WAV file of 159 samples: 203 bytes, the header's fields at their usual places.
std::string smallWave() {
    std::string s = "RIFF....WAVEfmt ....";
    s.resize(20);
    // 195 is the whole file's 203 bytes less the 8 of the RIFF tag and this size.
    put32(s, 4, 195);
    put32(s, 16, 16);
    // The explicit length is needed because the zero bytes would otherwise end the text early.
    s += std::string("\x01\x00\x01\x00\x22\x56\x00\x00\x22\x56\x00\x00\x01\x00\x08\x00", 16);
    s += "data....";
    put32(s, 40, 159);
    s.append(159, '\x80');
    return s;
}

std::string with(std::string s, size_t at, uint32_t v) {
    put32(s, at, v);
    return s;
}

TEST(WaveCheck, EveryDeclaredSizeMustFitTheBytes) {
    const std::string good = smallWave();
    ASSERT_EQ(good.size(), 203u);
    std::string odd = good;  // a chunk of odd length whose pad byte is missing at the end
    odd = with(odd.substr(0, odd.size() - 1), 40, 158);
    odd = with(odd, 4, static_cast<uint32_t>(odd.size() - 8));
    struct Case {
        const char* name;
        std::string bytes;
        const char* problem;  // "" for a file the mixer may have
    } cases[] = {
        {"whole", good, ""},
        {"odd data chunk at the end", odd, ""},
        {"data of 4 GiB", with(good, 40, 0xFFFFFFF0u), "\"data\" declares more"},
        {"data one byte too long", with(good, 40, 160), "\"data\" declares more"},
        {"format past the end", with(good, 16, 0x7FFFFFFFu), "\"fmt \" declares more"},
        {"file past the end", with(good, 4, 196), "declares more bytes than it has"},
        {"no data", with(good.substr(0, 36), 4, 28), "no data chunk"},
        {"no format", "RIFF" + std::string("\x04\x00\x00\x00", 4) + "WAVE", "no format chunk"},
        {"not RIFF", "OggS" + good.substr(4), "no RIFF/WAVE"},
        {"too short", "RIFF", "no RIFF/WAVE"},
    };
    for (const Case& c : cases) {
        const std::string problem = waveProblem(c.bytes);
        // An empty expectation needs its own branch, since searching for an empty text succeeds in
        // any message.
        if (*c.problem == '\0') {
            EXPECT_EQ(problem, "") << c.name;
        } else {
            EXPECT_NE(problem.find(c.problem), std::string::npos) << c.name << ": " << problem;
        }
    }
}

}  // namespace
