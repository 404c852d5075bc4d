#pragma once
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "platform/audio/Sample.h"

namespace platform {

// A library of named sounds. On disk a bank is one file, "<bank>.bank", read whole; integers are
// little-endian:
//   "M3SB", u32 version (1), u32 count,
//   count x { u16 name length, name (UTF-8), u32 offset, u32 size },
//   then the sounds, each a complete sound file (RIFF/WAVE) at offset from the file's start.
class SoundBank {
  public:
    static constexpr const char* EXTENSION = ".bank";
    static constexpr uint32_t VERSION = 1;

    // Decodes the sounds of a bank file with the current audio backend. A sound that lies outside
    // the file or does not decode is logged and left out. Null, with the reason in *error, when the
    // file is no bank.
    static std::shared_ptr<SoundBank> fromBytes(std::string_view path, std::string_view bytes,
                                                std::string* error);
    // The bytes of a bank file holding the given sound files, for tools and tests.
    static std::string encode(const std::map<std::string, std::string>& sounds);

    std::shared_ptr<Sample> find(std::string_view name) const;
    void add(const std::string& name, std::shared_ptr<Sample> sample) { _sounds[name] = std::move(sample); }
    // Every sound of the other bank, replacing those of the same name.
    void addAll(const SoundBank& other);
    size_t size() const { return _sounds.size(); }
    void clear() { _sounds.clear(); }

  private:
    std::map<std::string, std::shared_ptr<Sample>, std::less<>> _sounds;
};

}  // namespace platform
