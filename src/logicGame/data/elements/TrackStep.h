#pragma once
#include <cstddef>
#include <span>
#include <utility>
#include <vector>

// One move of a piece in the fall tracks: a plain move (one cell down, diagonally down or along a
// rail), a portal move (from a portal entry to its exit) or the entry of a new piece through its
// column's spawn cell.
struct TrackMove {
    int fromI = -1;
    int fromJ = -1;
    int toI = -1;
    int toJ = -1;
    bool portal = false;  // a portal move: the record's type is "portal"
    bool isNew = false;   // a new piece: fromI/fromJ unused
    int countDown = 0;    // a new piece's order of entry in its column, from 1
    int spawnI = -1;      // a new piece's spawn row

    static TrackMove plain(int fromI, int fromJ, int toI, int toJ) { return {fromI, fromJ, toI, toJ}; }
    static TrackMove throughPortal(int fromI, int fromJ, int toI, int toJ) {
        return {fromI, fromJ, toI, toJ, true};
    }
    static TrackMove newPiece(int countDown, int toI, int toJ, int spawnI) {
        return {-1, -1, toI, toJ, false, true, countDown, spawnI};
    }

    bool operator==(const TrackMove&) const = default;
};

// One step of the fall tracks: for every piece that moved in it, its moves in order. Pieces are
// kept in the order they first moved; a step holds a piece at most once.
//
// A fall computation fills a step move by move, so a piece's list is found by its id in constant
// time, and clearing keeps every buffer: a board that falls again and again allocates nothing once
// its steps have grown to the size its falls need.
class TrackStep {
  public:
    struct Entry {
        int speckId;
        std::vector<TrackMove> moves;
    };

    // The move list of the piece (an id of 0 or more), made empty when the piece has none in this
    // step yet.
    std::vector<TrackMove>& movesOf(int speckId) {
        const size_t id = static_cast<size_t>(speckId);
        if (id >= _slotOf.size()) _slotOf.resize(id + 1, NO_SLOT);
        int& slot = _slotOf[id];
        if (slot == NO_SLOT) {
            if (_used == _entries.size()) addSpareEntries(1);
            _entries[_used].speckId = speckId;
            slot = static_cast<int>(_used++);
        }
        return _entries[static_cast<size_t>(slot)].moves;
    }
    const std::vector<TrackMove>* find(int speckId) const {
        const size_t id = static_cast<size_t>(speckId);
        if (speckId < 0 || id >= _slotOf.size() || _slotOf[id] == NO_SLOT) return nullptr;
        return &_entries[static_cast<size_t>(_slotOf[id])].moves;
    }
    std::span<const Entry> entries() const { return {_entries.data(), _used}; }
    bool empty() const { return _used == 0; }
    size_t size() const { return _used; }
    void clear() {
        for (size_t k = 0; k < _used; ++k) {
            _slotOf[static_cast<size_t>(_entries[k].speckId)] = NO_SLOT;
            _entries[k].moves.clear();
        }
        _used = 0;
    }
    // Spare entries for this many pieces, each with room for a fall down a board: a step holds a
    // piece at most once, so a board's cells bound the pieces of a step, and a board whose steps
    // were reserved for its cells fills them without allocating.
    void reserve(size_t pieces) {
        if (_entries.size() >= pieces) return;
        _entries.reserve(pieces);
        addSpareEntries(pieces - _entries.size());
    }
    void swap(TrackStep& other) noexcept {
        _entries.swap(other._entries);
        _slotOf.swap(other._slotOf);
        std::swap(_used, other._used);
    }

  private:
    static constexpr int NO_SLOT = -1;
    static constexpr size_t MOVES_PER_ENTRY = 16;
    void addSpareEntries(size_t n) {
        for (size_t k = 0; k < n; ++k) _entries.push_back(Entry{-1, {}});
        for (size_t k = _entries.size() - n; k < _entries.size(); ++k)
            _entries[k].moves.reserve(MOVES_PER_ENTRY);
    }
    // Entries past _used are spare: cleared, with their buffers kept.
    std::vector<Entry> _entries;
    size_t _used = 0;
    // By piece id: the index of its entry, NO_SLOT when it has none.
    std::vector<int> _slotOf;
};
