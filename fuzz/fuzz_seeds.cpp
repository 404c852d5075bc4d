// Writes the binary seeds of the sound targets (no binary file is kept in the tree):
//   fuzz_seeds DIR  ->  DIR/wave/small.wav, DIR/sound_bank/two.bank
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>

#include "platform/audio/SoundBank.h"

namespace {
// Builds a WAVE file of 8-bit mono PCM at 22050 Hz. A sample takes one byte, so samples is also
// the data size in bytes.
std::string wave(uint32_t samples) {
    std::string out = "RIFF";
    auto put = [&out](uint32_t v, int width) {
        for (int i = 0; i < width; ++i) out.push_back(static_cast<char>((v >> (8 * i)) & 0xff));
    };
    // The RIFF size leaves out the eight bytes up to its own end: 36 bytes of remaining headers
    // plus the data, so wave(20) stores 56.
    put(36 + samples, 4);
    out += "WAVEfmt ";
    for (auto [v, w] : {std::pair{16u, 4}, {1u, 2}, {1u, 2}, {22050u, 4}, {22050u, 4}, {1u, 2}, {8u, 2}})
        put(v, w);
    out += "data";
    put(samples, 4);
    // Unsigned 8-bit sound has its middle at 0x80, so this is silence.
    out.append(samples, '\x80');
    return out;
}

void write(const std::filesystem::path& file, const std::string& bytes) {
    std::filesystem::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary) << bytes;
}
}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) return 2;
    const std::filesystem::path dir = argv[1];
    write(dir / "wave" / "small.wav", wave(159));
    write(dir / "sound_bank" / "two.bank",
          platform::SoundBank::encode({{"Click", wave(20)}, {"Pop", wave(7)}}));
    return 0;
}
