#pragma once
#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

// The game's dictionary of board codes: piece codes (kind + colour), cell layer codes with their
// property sets, break and spread rules and break scores, target, booster and status codes, points,
// the move patterns of the reshuffle, and the maps between cell numbers and rows and columns.
// Everything but the cell maps is fixed at compile time; per-code lookups are array reads.
class StaticData {
  public:
    // Colours.
    static constexpr int SPEAK_TYPE_EMPTY = 0;
    static constexpr int SPEAK_TYPE_ORANGE = 1;
    static constexpr int SPEAK_TYPE_VIOLET = 2;
    static constexpr int SPEAK_TYPE_BLUE = 3;
    static constexpr int SPEAK_TYPE_GREEN = 4;
    static constexpr int SPEAK_TYPE_WHITE = 5;
    static constexpr int SPEAK_TYPE_RED = 6;
    static constexpr int SPEAKS_TYPE_HAVE_NOT_COLOR = 10;
    static constexpr std::array<int, 6> SPEAKS_LIST_TYPE = {1, 2, 3, 4, 5, 6};
    static constexpr std::array<int, 2> SPEAKS_LIST_TYPE_WARM = {SPEAK_TYPE_EMPTY,
                                                                 SPEAKS_TYPE_HAVE_NOT_COLOR};

    // Kinds. A coloured kind's code is kind + colour; a kind without colour is its own code.
    static constexpr int SPEAK_KIND_NORMAL = 0;
    static constexpr int SPEAK_KIND_STRIP_V = 10;
    static constexpr int SPEAK_KIND_STRIP_H = 20;
    static constexpr int SPEAK_KIND_BOMB = 30;
    static constexpr int SPEAK_KIND_DYNAMITE = 40;
    static constexpr int SPEAK_KIND_PRISM = 50;
    static constexpr int SPEAK_KIND_CHEST = 60;
    static constexpr int SPEAK_KIND_BARREL = 70;
    static constexpr int SPEAK_KIND_GEM = 80;
    static constexpr int SPEAK_KIND_PLASTICBOX = 90;
    static constexpr int SPEAK_KIND_STRIP_HV = 100;
    static constexpr int SPEAK_KIND_BOMB_MEGA2 = 110;
    static constexpr int SPEAK_KIND_MEGA3 = 120;
    static constexpr int SPEAK_KIND_PRISM_SPLIT = 130;
    static constexpr int SPEAK_KIND_PRISM_BOMB = 140;
    static constexpr int SPEAK_KIND_PRISM_PRISM = 150;
    static constexpr int SPEAK_KIND_TROLLEY = 201;
    static constexpr int SPEAK_KIND_SANDSTONE = 202;

    // Start values of a cell.
    static constexpr int START_SPECK_EMPTY = -1;
    static constexpr int START_SPECK_RANDOM = 0;

    // Cell layer codes. 2, 3 and 4 carry no name in the level files; ours are CELL_PLAIN, CELL_SPAWN
    // and CELL_SPAWN_TROLLEY.
    static constexpr int NO_CELL = 0;
    static constexpr int CELL_EMPTY = 1;
    static constexpr int CELL_PLAIN = 2;
    static constexpr int CELL_SPAWN = 3;
    static constexpr int CELL_SPAWN_TROLLEY = 4;
    static constexpr int CELL_TILE = 10;
    static constexpr int CELL_TILE_IRON = 11;
    static constexpr int CELL_PORTAL_ENTER = 12;
    static constexpr int CELL_PORTAL_EXIT = 13;
    static constexpr int CELL_RAIL_V = 14;
    static constexpr int CELL_RAIL_H = 15;
    static constexpr int CELL_RAIL_TR = 16;
    static constexpr int CELL_RAIL_TL = 17;
    static constexpr int CELL_RAIL_BR = 18;
    static constexpr int CELL_RAIL_BL = 19;
    static constexpr int CELL_EARTH = 100;
    static constexpr int CELL_GOLD = 101;
    static constexpr int CELL_PLATINUM = 102;
    static constexpr int CELL_COLUMN_CRACKED_TOP = 103;
    static constexpr int CELL_COLUMN_MIDDLE = 104;
    static constexpr int CELL_COLUMN_CRACKED_MIDDLE = 105;
    static constexpr int CELL_COLUMN_BASE = 106;
    static constexpr int CELL_COLUMN_CRACKED_BASE = 107;
    static constexpr int CELL_STAPLES = 108;
    static constexpr int CELL_ICE = 109;
    static constexpr int CELL_OIL = 110;
    static constexpr int CELL_ICE_GEN = 111;
    static constexpr int CELL_OIL_GEN = 112;
    static constexpr int CELL_TILE_GEN = 113;
    // Start code: 1000 fixes no piece; 1001 to 1202 fix the piece code - 1000. Also the base of the
    // collect targets (1000 + piece code).
    static constexpr int SPEAK_MAIN = 1000;
    static constexpr int SPEAK_MAIN_LAST = 1202;
    // The highest code that has a property set, rules or a break score.
    static constexpr int LAYER_CODE_MAX = CELL_TILE_GEN;

    // Properties: the names the property sets hold, and one bit per name for the cells' flags.
    static constexpr std::string_view PROP_MOVE = "p_move";
    static constexpr std::string_view PROP_SPAWN = "p_spawn";
    static constexpr std::string_view PROP_SPAWN_TROLLEY = "p_spawn_trolley";
    static constexpr std::string_view PROP_PORTAL_ENTER = "p_portal_enter";
    static constexpr std::string_view PROP_PORTAL_EXIT = "p_portal_exit";
    static constexpr std::string_view PROP_RAILS = "p_rails";
    static constexpr std::string_view PROP_BANG = "p_bang";
    static constexpr std::string_view PROP_BANG_NEAR = "p_bang_near";
    static constexpr std::string_view PROP_BANG_BOOSTER = "p_bang_booster";
    static constexpr std::string_view PROP_STOPPER_NO_SPECK = "p_stopper_no_speck";
    static constexpr std::string_view PROP_STOPPER_WITH_SPECK = "p_stopper_with_speck";
    static constexpr std::string_view PROP_NOT_USED = "p_not_used";
    static constexpr std::string_view PROP_GENERATOR = "p_generator";
    static constexpr std::string_view PROP_COLUMN = "p_column";

    using PropertyMask = uint16_t;
    enum PropertyBit : PropertyMask {
        PB_MOVE = 1u << 0,
        PB_SPAWN = 1u << 1,
        PB_SPAWN_TROLLEY = 1u << 2,
        PB_PORTAL_ENTER = 1u << 3,
        PB_PORTAL_EXIT = 1u << 4,
        PB_RAILS = 1u << 5,
        PB_BANG = 1u << 6,
        PB_BANG_NEAR = 1u << 7,
        PB_BANG_BOOSTER = 1u << 8,
        PB_STOPPER_NO_SPECK = 1u << 9,
        PB_STOPPER_WITH_SPECK = 1u << 10,
        PB_NOT_USED = 1u << 11,
        PB_GENERATOR = 1u << 12,
        PB_COLUMN = 1u << 13,
    };
    // Names by bit position: PROPERTY_NAMES[k] is the name of bit 1 << k.
    static constexpr std::array<std::string_view, 14> PROPERTY_NAMES = {PROP_MOVE,
                                                                        PROP_SPAWN,
                                                                        PROP_SPAWN_TROLLEY,
                                                                        PROP_PORTAL_ENTER,
                                                                        PROP_PORTAL_EXIT,
                                                                        PROP_RAILS,
                                                                        PROP_BANG,
                                                                        PROP_BANG_NEAR,
                                                                        PROP_BANG_BOOSTER,
                                                                        PROP_STOPPER_NO_SPECK,
                                                                        PROP_STOPPER_WITH_SPECK,
                                                                        PROP_NOT_USED,
                                                                        PROP_GENERATOR,
                                                                        PROP_COLUMN};

    // One break ("bang") or spread ("generator") rule of a layer code. A break rule names in `thing`
    // the code that replaces the layer; a spread rule the code it spreads and in `step` how often.
    enum class RuleKind : uint8_t { Bang, Generator };
    static constexpr std::string_view RULE_BANG = "bang";
    static constexpr std::string_view RULE_GENERATOR = "generator";
    struct RuleRecord {
        RuleKind kind;
        int thing;
        int step;
        constexpr std::string_view rule() const {
            return kind == RuleKind::Bang ? RULE_BANG : RULE_GENERATOR;
        }
        constexpr bool operator==(const RuleRecord&) const = default;
    };

    // Start values of the spread counters, one per code that can spread (tile, ice, oil).
    struct GenCounter {
        int code;
        int start;
    };
    static constexpr std::array<GenCounter, 3> GEN_COUNTERS = {
        {{CELL_TILE, 0}, {CELL_ICE, 0}, {CELL_OIL, 0}}};

    // Target ids besides 1000 + piece code (collect) and layer codes below 1000 (destroy).
    static constexpr int SCORE = 1211;
    static constexpr int STARS = 1221;

    // Booster ids; also the ids of the secondary-task awards and of "booster_<id>".
    static constexpr int BOOSTER_ID_HAMSTER = 1;
    static constexpr int BOOSTER_ID_OLDMAN = 2;
    static constexpr int BOOSTER_ID_CAT = 3;

    // End statuses of a level.
    static constexpr std::string_view STATUS_WIN = "win";
    static constexpr std::string_view STATUS_LOOSE_EXIT = "loose_exit";
    static constexpr std::string_view STATUS_LOOSE_NO_MOVES = "loose_no_moves";
    static constexpr std::string_view STATUS_LOOSE_BAD_MOVE = "loose_bad_move";

    // Points of removed pieces.
    static constexpr int SCORE_MATCH1 = 20;
    static constexpr int SCORE_MATCH3 = 40;
    static constexpr int SCORE_MATCH4 = 120;
    static constexpr int SCORE_MATCH5 = 420;
    static constexpr int SCORE_MATCH_BARREL = 100;
    static constexpr int SCORE_MATCH_TROLLEY = 5500;
    static constexpr int SCORE_MATCH_PLASTICBOX = 10;

    // Moves and seconds of the level screen.
    static constexpr int ADD_MOVES_IN_GAME = 5;
    static constexpr int ADD_TIMES_IN_GAME = 15;
    static constexpr int ADD_SPECK_MOVES = 2;
    static constexpr int ADD_SPECK_TIMES = 5;

    // Move patterns of the reshuffle, offsets from a start cell: the start cell and (i1, j1), (i2, j2)
    // get one colour, the neighbour (ie, je) must not have it; one swap then completes a line of three.
    struct Direction {
        int ie, je, i1, j1, i2, j2;
    };
    static constexpr std::array<Direction, 24> DIRECTIONS = {{
        {1, 0, 1, 1, 1, 2},      {0, 1, 1, 1, 0, 2},     {1, 0, 1, -1, 1, -2},   {0, -1, 1, -1, 0, -2},
        {1, 0, 1, 1, 1, -1},     {0, 1, 0, 2, 0, 3},     {-1, 0, -1, 1, -1, 2},  {0, 1, -1, 1, 0, 2},
        {-1, 0, -1, -1, -1, -2}, {0, -1, -1, -1, 0, -2}, {-1, 0, -1, -1, -1, 1}, {0, -1, 0, -2, 0, -3},
        {0, 1, 1, 1, 2, 1},      {1, 0, 1, 1, 2, 0},     {0, -1, 1, -1, 2, -1},  {1, 0, 1, -1, 2, 0},
        {0, 1, 1, 1, -1, 1},     {1, 0, 2, 0, 3, 0},     {0, 1, -1, 1, -2, 1},   {-1, 0, -1, 1, -2, 0},
        {0, -1, -1, -1, -2, -1}, {-1, 0, -1, -1, -2, 0}, {0, -1, 1, -1, -1, -1}, {-1, 0, -2, 0, -3, 0},
    }};

    // Splits a piece code. Negative codes and codes that match no kind are plain (kind 0, and colour 0
    // when negative).
    static constexpr int isKind(int code);
    static constexpr int isColor(int code);

    // The property set of a layer code as bits; 0 for a code without a set.
    static constexpr PropertyMask propertyMask(int code) {
        return code >= 0 && code <= LAYER_CODE_MAX ? LAYERS[static_cast<size_t>(code)].props : 0;
    }
    // The bit of a property name; 0 for a name that is no property.
    static constexpr PropertyMask propertyBit(std::string_view name) {
        for (size_t k = 0; k < PROPERTY_NAMES.size(); ++k)
            if (PROPERTY_NAMES[k] == name) return static_cast<PropertyMask>(1u << k);
        return 0;
    }
    // The rules of a layer code (a break rule first, then a spread rule); empty when it has none.
    static constexpr std::span<const RuleRecord> rules(int code) {
        if (code < 0 || code > LAYER_CODE_MAX) return {};
        const Layer& l = LAYERS[static_cast<size_t>(code)];
        return {l.rules.data(), l.ruleCount};
    }
    // Points for breaking one layer of the code (explodeScore of its cell config); 0 when it has none.
    static constexpr int explodeScore(int code) {
        return code >= 0 && code <= LAYER_CODE_MAX ? LAYERS[static_cast<size_t>(code)].explodeScore : 0;
    }

    // Cell numbers of the current board. The board set-up starts a board with resetNumCells and then
    // writes every cell, holes included, with createNumCells; lookups answer only for cells written
    // since the last reset, so numbers of a larger earlier board are not mistaken for cells.
    struct CellIJ {
        int i, j;
        bool operator==(const CellIJ&) const = default;
    };
    static void resetNumCells();
    static void createNumCells(int i, int j, int number);
    static std::optional<CellIJ> NumCelltoIJ(int number);
    static std::optional<int> IJtoNumCell(int i, int j);

  private:
    struct Layer {
        PropertyMask props = 0;
        std::array<RuleRecord, 2> rules{};
        uint8_t ruleCount = 0;
        int explodeScore = 0;
    };
    static constexpr std::array<Layer, LAYER_CODE_MAX + 1> makeLayers();
    static const std::array<Layer, LAYER_CODE_MAX + 1> LAYERS;
};

constexpr int StaticData::isKind(int code) {
    if (code < 0) return SPEAK_KIND_NORMAL;
    constexpr int ranged[] = {SPEAK_KIND_BOMB,       SPEAK_KIND_STRIP_H,    SPEAK_KIND_STRIP_V,
                              SPEAK_KIND_PRISM,      SPEAK_KIND_DYNAMITE,   SPEAK_KIND_STRIP_HV,
                              SPEAK_KIND_BOMB_MEGA2, SPEAK_KIND_MEGA3,      SPEAK_KIND_PRISM_SPLIT,
                              SPEAK_KIND_PRISM_BOMB, SPEAK_KIND_PRISM_PRISM};
    for (int k : ranged)
        if (code - k >= 0 && code - k <= 8) return k;
    if (code == SPEAK_KIND_TROLLEY || code == SPEAK_KIND_SANDSTONE) return code;
    constexpr int late[] = {SPEAK_KIND_CHEST, SPEAK_KIND_BARREL, SPEAK_KIND_GEM, SPEAK_KIND_PLASTICBOX};
    for (int k : late)
        if (code - k >= 0 && code - k <= 8) return k;
    return SPEAK_KIND_NORMAL;
}

constexpr int StaticData::isColor(int code) {
    if (code < 0) return SPEAK_TYPE_EMPTY;
    const int kind = isKind(code);
    if (kind == SPEAK_KIND_PRISM || kind == SPEAK_KIND_PRISM_PRISM) return SPEAKS_TYPE_HAVE_NOT_COLOR;
    return code - kind;
}

constexpr std::array<StaticData::Layer, StaticData::LAYER_CODE_MAX + 1> StaticData::makeLayers() {
    struct Row {
        int code;
        PropertyMask props;
        int breaksTo;  // -1: no break rule
        int spreads;   // -1: no spread rule
        int step;
        int explodeScore;
    };
    constexpr PropertyMask stopper = PB_STOPPER_NO_SPECK;
    constexpr PropertyMask column = PB_STOPPER_NO_SPECK | PB_COLUMN;
    constexpr PropertyMask cracked = column | PB_BANG_BOOSTER | PB_BANG_NEAR;
    constexpr PropertyMask ground = PB_STOPPER_NO_SPECK | PB_BANG_NEAR;
    constexpr Row rows[] = {
        {CELL_EMPTY, PB_MOVE, -1, -1, 0, 0},
        {CELL_PLAIN, PB_MOVE, -1, -1, 0, 0},
        {CELL_SPAWN, PB_MOVE | PB_SPAWN, -1, -1, 0, 0},
        {CELL_SPAWN_TROLLEY, PB_MOVE | PB_SPAWN | PB_SPAWN_TROLLEY, -1, -1, 0, 0},
        {CELL_TILE, PB_MOVE | PB_BANG, CELL_PLAIN, -1, 0, 800},
        {CELL_TILE_IRON, PB_MOVE | PB_BANG, CELL_TILE, -1, 0, 800},
        {CELL_PORTAL_ENTER, PB_PORTAL_ENTER, -1, -1, 0, 0},
        {CELL_PORTAL_EXIT, PB_PORTAL_EXIT, -1, -1, 0, 0},
        {CELL_RAIL_V, PB_RAILS, -1, -1, 0, 0},
        {CELL_RAIL_H, PB_RAILS, -1, -1, 0, 0},
        {CELL_RAIL_TR, PB_RAILS, -1, -1, 0, 0},
        {CELL_RAIL_TL, PB_RAILS, -1, -1, 0, 0},
        {CELL_RAIL_BR, PB_RAILS, -1, -1, 0, 0},
        {CELL_RAIL_BL, PB_RAILS, -1, -1, 0, 0},
        {CELL_EARTH, ground, CELL_PLAIN, -1, 0, 500},
        {CELL_GOLD, ground, CELL_EARTH, -1, 0, 500},
        {CELL_PLATINUM, ground, CELL_GOLD, -1, 0, 500},
        {CELL_COLUMN_CRACKED_TOP, cracked, CELL_PLAIN, -1, 0, 200},
        {CELL_COLUMN_MIDDLE, column, CELL_COLUMN_CRACKED_MIDDLE, -1, 0, 200},
        {CELL_COLUMN_CRACKED_MIDDLE, cracked, CELL_PLAIN, -1, 0, 200},
        {CELL_COLUMN_BASE, column, CELL_COLUMN_CRACKED_BASE, -1, 0, 200},
        {CELL_COLUMN_CRACKED_BASE, cracked, CELL_PLAIN, -1, 0, 200},
        {CELL_STAPLES, PB_STOPPER_WITH_SPECK | PB_BANG, CELL_PLAIN, -1, 0, 50},
        {CELL_ICE, PB_STOPPER_WITH_SPECK | PB_NOT_USED | PB_GENERATOR | PB_BANG_BOOSTER | PB_BANG_NEAR,
         CELL_PLAIN, CELL_ICE, 1, 150},
        {CELL_OIL, stopper | PB_GENERATOR | PB_BANG_BOOSTER | PB_BANG_NEAR, CELL_PLAIN, CELL_OIL, 1, 1000},
        {CELL_ICE_GEN, stopper | PB_GENERATOR, -1, CELL_ICE, 3, 0},
        {CELL_OIL_GEN, stopper | PB_GENERATOR, -1, CELL_OIL, 1, 0},
        {CELL_TILE_GEN, stopper | PB_GENERATOR, -1, CELL_TILE, 3, 0},
    };
    std::array<Layer, LAYER_CODE_MAX + 1> out{};
    for (const Row& r : rows) {
        Layer& l = out[static_cast<size_t>(r.code)];
        l.props = r.props;
        l.explodeScore = r.explodeScore;
        if (r.breaksTo >= 0) l.rules[l.ruleCount++] = {RuleKind::Bang, r.breaksTo, 0};
        if (r.spreads >= 0) l.rules[l.ruleCount++] = {RuleKind::Generator, r.spreads, r.step};
    }
    return out;
}

inline constexpr std::array<StaticData::Layer, StaticData::LAYER_CODE_MAX + 1> StaticData::LAYERS =
    StaticData::makeLayers();
