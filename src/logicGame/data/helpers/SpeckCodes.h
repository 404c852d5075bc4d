#pragma once
#include <array>
#include <cstdint>

#include "logicGame/StaticData.h"

// The kind and colour of every piece code, looked up instead of computed: the board's scans split
// codes many times per cell and step. Codes outside the table (no piece code is) are computed.
class SpeckCodes {
  public:
    static constexpr int kind(int code);
    static constexpr int color(int code);

  private:
    struct Entry {
        uint8_t kind;
        uint8_t color;
    };
    static constexpr int SIZE = 256;
    static_assert(StaticData::SPEAK_KIND_SANDSTONE < SIZE);

    static constexpr bool inTable(int code) { return code >= 0 && code < SIZE; }
    static constexpr std::array<Entry, SIZE> make() {
        std::array<Entry, SIZE> t{};
        for (int c = 0; c < SIZE; ++c)
            t[static_cast<size_t>(c)] = {static_cast<uint8_t>(StaticData::isKind(c)),
                                         static_cast<uint8_t>(StaticData::isColor(c))};
        return t;
    }
    static const std::array<Entry, SIZE> TABLE;
};

inline constexpr std::array<SpeckCodes::Entry, SpeckCodes::SIZE> SpeckCodes::TABLE = SpeckCodes::make();

constexpr int SpeckCodes::kind(int code) {
    return inTable(code) ? TABLE[static_cast<size_t>(code)].kind : StaticData::isKind(code);
}
constexpr int SpeckCodes::color(int code) {
    return inTable(code) ? TABLE[static_cast<size_t>(code)].color : StaticData::isColor(code);
}
