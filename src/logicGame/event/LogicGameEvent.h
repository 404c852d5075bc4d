#pragma once
#include <cstdint>
#include <string_view>

// Sent by the board model on itself: the controller state to run next, or a piece record appended.
class LogicGameEvent {
  public:
    enum class Type : uint8_t { ChangeState, SpeckAdd };
    static constexpr Type CHANGE_STATE = Type::ChangeState;  // "game change state"
    static constexpr Type EVENT_SPECK_ADD = Type::SpeckAdd;  // "event speck add new"

    // data: the state code with CHANGE_STATE (the two swapped cells go with stCHANGE), the new
    // piece id with EVENT_SPECK_ADD.
    LogicGameEvent(int data, Type type, int idCell1 = -1, int idCell2 = -1)
        : _data(data), _type(type), _idCell1(idCell1), _idCell2(idCell2) {}

    int data() const { return _data; }
    Type type() const { return _type; }
    std::string_view typeName() const {
        return _type == Type::ChangeState ? "game change state" : "event speck add new";
    }
    int idCell1() const { return _idCell1; }
    int idCell2() const { return _idCell2; }
    bool bubbles() const { return false; }

  private:
    int _data;
    Type _type;
    int _idCell1;
    int _idCell2;
};
