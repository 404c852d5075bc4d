#include "platform/audio/SoundBank.h"

#include <filesystem>

#include "AppLog.h"
#include "platform/audio/AudioBackend.h"
#include "platform/core/Json.h"
#include "platform/files/Files.h"

namespace platform {

std::shared_ptr<SoundBank> SoundBank::fromIndex(std::string_view indexPath, std::string_view indexText,
                                                std::string* error) {
    std::string why;
    auto index = parseJson(indexText, &why);
    if (!index || !index->is_object() || !index->contains("sounds") || !(*index)["sounds"].is_object()) {
        if (error)
            *error = "broken sound bank index " + std::string(indexPath) + (why.empty() ? "" : ": " + why);
        return nullptr;
    }
    auto bank = std::make_shared<SoundBank>();
    const std::filesystem::path folder = std::filesystem::path(indexPath).parent_path();
    for (const auto& [name, file] : (*index)["sounds"].items()) {
        if (!file.is_string()) {
            AppLog::tr("[SoundBank]", std::string(indexPath), ": the entry of", name, "is not a file name");
            continue;
        }
        const std::string rel = (folder / file.get<std::string>()).generic_string();
        const auto bytes = Files::readApp(rel);
        if (!bytes) {
            AppLog::tr("[SoundBank]", std::string(indexPath), ": no sound file", rel, "for", name);
            continue;
        }
        if (auto sample = AudioBackend::current().loadSample(*bytes, name))
            bank->add(name, std::move(sample));
        else
            AppLog::tr("[SoundBank]", std::string(indexPath), ": cannot decode", rel, "for", name);
    }
    return bank;
}

std::shared_ptr<Sample> SoundBank::find(std::string_view name) const {
    auto it = _sounds.find(name);
    return it == _sounds.end() ? nullptr : it->second;
}

void SoundBank::addAll(const SoundBank& other) {
    for (const auto& [name, s] : other._sounds) _sounds[name] = s;
}

}  // namespace platform
