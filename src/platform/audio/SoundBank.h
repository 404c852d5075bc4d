#pragma once
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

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

    // Reads the table of a bank file and keeps the file. Each sound is decoded, with the audio
    // backend of the time, when it is first asked for: a bank holds megabytes of sound of which a
    // start plays none. A sound that lies outside the file is logged and left out. Null, with the
    // reason in *error, when the file is no bank.
    static std::shared_ptr<SoundBank> fromBytes(std::string_view path, std::string bytes, std::string* error);
    // The bytes of a bank file holding the given sound files, for tools and tests.
    static std::string encode(const std::map<std::string, std::string>& sounds);

    // The decoded sound, or null when the bank has none of that name or it does not decode (logged
    // the first time it is asked for).
    std::shared_ptr<Sample> find(std::string_view name) const;
    std::vector<std::string> names() const;
    void add(const std::string& name, std::shared_ptr<Sample> sample);
    // Every sound of the other bank, replacing those of the same name; a sound is still decoded once.
    void addAll(const SoundBank& other);
    size_t size() const { return _sounds.size(); }
    void clear() { _sounds.clear(); }

  private:
    struct Entry {
        std::shared_ptr<const std::string> file;  // the whole bank file; null for an added sample
        std::string_view bytes;                   // the sound's file within it
        std::string bankPath;
        bool tried = false;
        std::shared_ptr<Sample> sample;
    };
    std::map<std::string, std::shared_ptr<Entry>, std::less<>> _sounds;
};

}  // namespace platform
