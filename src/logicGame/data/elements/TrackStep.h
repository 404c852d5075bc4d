#pragma once
#include <algorithm>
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

    bool operator==(const TrackMove&) const = default;
};

// One step of the fall tracks: for every piece that moved in it, its moves in order. Pieces are
// kept in the order they first moved; a step holds a piece at most once.
class TrackStep {
  public:
    struct Entry {
        int speckId;
        std::vector<TrackMove> moves;
    };

    // The move list of the piece, made empty when the piece has none in this step yet.
    std::vector<TrackMove>& movesOf(int speckId) {
        auto it = std::find_if(_entries.begin(), _entries.end(),
                               [&](const Entry& e) { return e.speckId == speckId; });
        if (it != _entries.end()) return it->moves;
        return _entries.emplace_back(Entry{speckId, {}}).moves;
    }
    const std::vector<TrackMove>* find(int speckId) const {
        for (const Entry& e : _entries)
            if (e.speckId == speckId) return &e.moves;
        return nullptr;
    }
    const std::vector<Entry>& entries() const { return _entries; }
    bool empty() const { return _entries.empty(); }
    size_t size() const { return _entries.size(); }
    void clear() { _entries.clear(); }

  private:
    std::vector<Entry> _entries;
};
