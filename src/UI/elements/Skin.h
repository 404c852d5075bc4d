#pragma once
#include <cstdint>
#include <optional>
#include <string>

// The texture names of a button's looks. Only `normal` (the up look) is required; a state without
// a name keeps whatever it had, and a name equal to `normal` reuses the up texture.
struct Skin {
    std::string normal{};
    std::optional<std::string> hover{};
    std::optional<std::string> down{};
    std::optional<std::string> disable{};
    // Carried by some skins of the game; no button draws it.
    std::optional<uint32_t> glowColor{};

    bool operator==(const Skin&) const = default;
};
