#pragma once

// One removal or conversion of a piece, queued in the delete packs of a resolution step and played
// by the piece views. A record left at its defaults stands for a cell freed without a piece: the fall
// runs for it, nothing scores and no piece plays it.
struct DeletedInfo {
    int idCell = -1;
    int speckId = -1;
    int type = -1;      // a conversion's new code
    int idBomb = -1;    // cell number where the blast that removed the piece started
    int kindBomb = -1;  // kind of the piece or combination whose blast removed it
    bool conversion = false;
    int score = 0;

    void clear() { *this = DeletedInfo{}; }
    bool operator==(const DeletedInfo&) const = default;
};
