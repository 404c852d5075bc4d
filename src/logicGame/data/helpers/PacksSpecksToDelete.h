#pragma once
#include <cstddef>
#include <span>
#include <vector>

#include "logicGame/data/elements/DeletedInfo.h"

// The delete packs of one resolution step, in the order they are to be played. Records always go
// to the last pack; a colour blast opens a prism pack and a normal pack behind it.
//
// Every step of every move goes through here, so the packs and their record lists are kept from one
// step to the next: a reset only forgets their contents, and a new pack reuses the storage of an
// old one.
class PacksSpecksToDelete {
  public:
    static constexpr int PACK_NORMAL = 0;
    static constexpr int PACK_PRISMA = 1;

    struct Pack {
        int packType = PACK_NORMAL;
        std::vector<DeletedInfo> packSpecks;
    };

    void reset() {
        for (size_t k = 0; k < _count; ++k) _packs[k].packSpecks.clear();
        _head = 0;
        _count = 0;
    }
    void setNewPack(int type) {
        if (_count == _packs.size()) _packs.emplace_back();
        Pack& p = _packs[_count++];
        p.packType = type;
        p.packSpecks.clear();
    }
    // With no pack open the record opens a normal one, so that no record is ever lost.
    void addSpeckToCurrentPack(const DeletedInfo& record) {
        if (_count == _head) setNewPack(PACK_NORMAL);
        _packs[_count - 1].packSpecks.push_back(record);
    }
    // The packs not yet taken off, first to last.
    std::span<const Pack> getPacks() const { return {_packs.data() + _head, _count - _head}; }
    // Some pack holds a record. Not only the first: a step whose first pack stayed empty still has
    // its later packs to play.
    bool hasAnyPacks() const {
        for (const Pack& p : getPacks())
            if (!p.packSpecks.empty()) return true;
        return false;
    }
    // Takes the first pack off the list; null when none is left. The pack stays readable until the
    // next reset or new pack.
    const Pack* shiftPack() { return _head < _count ? &_packs[_head++] : nullptr; }

  private:
    std::vector<Pack> _packs;
    size_t _head = 0;   // packs before it have been taken off
    size_t _count = 0;  // packs in use
};
