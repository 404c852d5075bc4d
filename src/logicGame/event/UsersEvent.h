#pragma once
#include <cstdint>
#include <string_view>

// Sent by the board view on itself: the player's input on the board.
class UsersEvent {
  public:
    enum class Type : uint8_t { ChangePosition, UseBooster, AddSecondaryAward, SelectCell };
    static constexpr Type CHANGE_POSITION = Type::ChangePosition;         // "change position"
    static constexpr Type USE_BOOSTER = Type::UseBooster;                 // "use_booster"
    static constexpr Type ADD_SECONDARY_AWARD = Type::AddSecondaryAward;  // "add_secondary_award"
    static constexpr Type SELECT_CELL = Type::SelectCell;                 // "select_cell"

    // The data record; a key the event does not carry reads -1 (false for isLast).
    struct Data {
        int idCell1 = -1;
        int idCell2 = -1;
        int boosterId = -1;
        int awardId = -1;
        bool isLast = false;
        int cellId = -1;
    };

    UsersEvent(Type type, bool bubbles, Data data) : _type(type), _bubbles(bubbles), _data(data) {}
    UsersEvent(Type type, Data data) : UsersEvent(type, false, data) {}
    explicit UsersEvent(Type type) : UsersEvent(type, false, Data{}) {}

    static UsersEvent changePosition(int idCell1, int idCell2) {
        return UsersEvent(CHANGE_POSITION, Data{.idCell1 = idCell1, .idCell2 = idCell2});
    }
    // The old man booster aims at no cell: idCell1 -1.
    static UsersEvent useBooster(int idCell1, int boosterId) {
        return UsersEvent(USE_BOOSTER, Data{.idCell1 = idCell1, .boosterId = boosterId});
    }
    static UsersEvent addSecondaryAward(int idCell1, int awardId, bool isLast) {
        return UsersEvent(ADD_SECONDARY_AWARD,
                          Data{.idCell1 = idCell1, .awardId = awardId, .isLast = isLast});
    }
    static UsersEvent selectCell(int cellId) { return UsersEvent(SELECT_CELL, Data{.cellId = cellId}); }

    Type type() const { return _type; }
    std::string_view typeName() const;
    bool bubbles() const { return _bubbles; }
    const Data& data() const { return _data; }
    int idCell1() const { return _data.idCell1; }
    int idCell2() const { return _data.idCell2; }

  private:
    Type _type;
    bool _bubbles;
    Data _data;
};
