#pragma once
#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "platform/audio/Sample.h"

namespace platform {

// A library of named sounds. On disk a bank is an index file, "<bank>.bank", beside a folder of
// sound files (any format the mixer decodes):
//   {"sounds": {"BarrelBoom1": "sounds_main/BarrelBoom1.ogg", ...}}
// with each file relative to the folder of the index, inside the application directory.
class SoundBank {
  public:
    static constexpr const char* EXTENSION = ".bank";

    // Reads an index (the path of the index inside the application directory, and its text) and
    // decodes its sounds with the current audio backend. A sound whose file is missing, refused or
    // undecodable is logged and left out. Null, with the reason in *error, when the index is broken.
    static std::shared_ptr<SoundBank> fromIndex(std::string_view indexPath, std::string_view indexText,
                                                std::string* error);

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
