#pragma once
#include <deque>
#include <optional>
#include <vector>

#include "logicGame/data/elements/DeletedInfo.h"

// The delete packs of one resolution step, in the order they are to be played. Records always go
// to the last pack; a colour blast opens a prism pack and a normal pack behind it.
class PacksSpecksToDelete {
  public:
    static constexpr int PACK_NORMAL = 0;
    static constexpr int PACK_PRISMA = 1;

    struct Pack {
        int packType = PACK_NORMAL;
        std::vector<DeletedInfo> packSpecks;
    };

    void reset() { _packs.clear(); }
    void setNewPack(int type) { _packs.push_back(Pack{type, {}}); }
    // With no pack open yet the record opens a normal one, so that no record is ever lost.
    void addSpeckToCurrentPack(const DeletedInfo& record) {
        if (_packs.empty()) setNewPack(PACK_NORMAL);
        _packs.back().packSpecks.push_back(record);
    }
    const std::deque<Pack>& getPacks() const { return _packs; }
    // Some pack holds a record.
    bool hasAnyPacks() const {
        for (const Pack& p : _packs)
            if (!p.packSpecks.empty()) return true;
        return false;
    }
    std::optional<Pack> shiftPack() {
        if (_packs.empty()) return std::nullopt;
        Pack p = std::move(_packs.front());
        _packs.pop_front();
        return p;
    }

  private:
    std::deque<Pack> _packs;
};
