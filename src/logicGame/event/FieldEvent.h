#pragma once
#include <cstdint>
#include <functional>
#include <string_view>
#include <utility>
#include <vector>

#include "logicGame/data/elements/DeletedInfo.h"

class CellData;

// Sent by the board model on itself: a prism blast starts (its sound, or a pack to animate), or a
// scoring combination was counted.
class FieldEvent {
  public:
    enum class Type : uint8_t { PrismaActivate, NewCombo };
    static constexpr Type EVENT_PRISMA_ACTIVATE = Type::PrismaActivate;  // "prisma_activate"
    static constexpr Type EVENT_NEW_COMBO = Type::NewCombo;              // "new_combo"

    // The `type` of a prism's sound record.
    static constexpr std::string_view PRISM_NORMAL = "normal";
    static constexpr std::string_view PRISM_LINE = "line";
    static constexpr std::string_view PRISM_BOMB = "bomb";
    static constexpr std::string_view PRISM_ALL = "all";

    // The data record. Which keys it holds depends on the event:
    //   prism sound {type}; prism pack {cells, removeFn, callback, activePrism}; combo {countCombo}.
    // A pack's removeFn and callback are called later, as the view's bolts play; the view keeps the
    // whole record (cells by value) until its callback has run.
    struct Data {
        std::string_view type;
        std::vector<DeletedInfo> cells;
        std::function<void(const DeletedInfo&)> removeFn;
        std::function<void()> callback;
        CellData* activePrism = nullptr;
        int countCombo = 0;
    };

    FieldEvent(Type type, Data data) : _type(type), _data(std::move(data)) {}
    explicit FieldEvent(Type type) : FieldEvent(type, Data{}) {}

    static FieldEvent prismSound(std::string_view prismType) {
        Data d;
        d.type = prismType;
        return FieldEvent(EVENT_PRISMA_ACTIVATE, std::move(d));
    }
    static FieldEvent prismPack(std::vector<DeletedInfo> cells,
                                std::function<void(const DeletedInfo&)> removeFn,
                                std::function<void()> callback, CellData* activePrism) {
        Data d;
        d.cells = std::move(cells);
        d.removeFn = std::move(removeFn);
        d.callback = std::move(callback);
        d.activePrism = activePrism;
        return FieldEvent(EVENT_PRISMA_ACTIVATE, std::move(d));
    }
    static FieldEvent newCombo(int countCombo) {
        Data d;
        d.countCombo = countCombo;
        return FieldEvent(EVENT_NEW_COMBO, std::move(d));
    }

    Type type() const { return _type; }
    std::string_view typeName() const {
        return _type == Type::PrismaActivate ? "prisma_activate" : "new_combo";
    }
    const Data& data() const { return _data; }
    // A prism event that carries a pack to animate rather than only its sound.
    bool isPrismPack() const { return _type == Type::PrismaActivate && static_cast<bool>(_data.callback); }
    bool bubbles() const { return false; }

  private:
    Type _type;
    Data _data;
};
