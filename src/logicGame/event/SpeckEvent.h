#pragma once
#include <cstdint>
#include <string_view>

struct DeletedInfo;

// A piece changed. Sent on the pieces' static dispatcher, keyed by the piece id, before the changing
// operation returns. `info` points at the caller's record and is valid only during the dispatch;
// a view that plays it later keeps a copy.
struct SpeckEvent {
    static constexpr std::string_view EVENT_SPECK_UPDATE = "speck_update";

    // The one key of the event's data record. Place is the empty record {}: stand on the cell now.
    enum class Change : uint8_t {
        Place,
        Create,
        Back,
        Life,
        GameCounter,
        ConvertGem,
        ConvertBox,
        Conversion,
        RemixType,
        Remove,
        Delete,
    };

    int id = -1;
    Change change = Change::Place;
    int ci = -1;  // with Delete: the cell the piece stood on
    int cj = -1;
    const DeletedInfo* info = nullptr;  // with Conversion and Delete

    std::string_view type() const { return EVENT_SPECK_UPDATE; }
    bool bubbles() const { return false; }
    // The data record's key ("create", "back", "life", "gameCounter", "convertGem", "convertBox",
    // "conversion", "remixType", "remove", "delete"), "" for the empty record.
    std::string_view key() const;
};
