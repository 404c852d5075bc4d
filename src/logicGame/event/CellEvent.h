#pragma once
#include <cstdint>
#include <string_view>

// A cell changed. Sent on the cells' static dispatcher, keyed by the cell's number; the board view
// routes it to the layer views of that number.
struct CellEvent {
    static constexpr std::string_view EVENT_CELL_UPDATE = "cell_change_state";

    // The one key of the event's data record: {} when the cell was built, {explodeCell: code} when
    // a layer of that code broke, {setNewCellType: true} when a spreading layer was added.
    enum class Change : uint8_t { Built, ExplodeCell, SetNewCellType };

    int id = -1;
    Change change = Change::Built;
    int explodeCell = -1;  // the broken layer's code, with Change::ExplodeCell

    std::string_view type() const { return EVENT_CELL_UPDATE; }
    bool bubbles() const { return false; }
    // The data record's key: "" for the empty record.
    std::string_view key() const;
};
