#pragma once
#include "logicGame/view/elements/CellLayerBase.h"

// The third layer of a cell (earth, gold, platinum, column pieces, staples, ice, oil, generators),
// above the pieces. It takes touches, so covered cells cannot be touched through it, except where a
// booster may break the layer: there touches pass to the cell beneath.
class VCellThreeLayer : public CellLayerBase {
  public:
    VCellThreeLayer(int id, CellData& cell);

    int getLayerType() const override;
    void onUpdate(const CellEvent& e) override;
    const char* typeName() const override { return "VCellThreeLayer"; }

  protected:
    std::unique_ptr<platform::MovieClip> getDestroyAnimation(int code) const override;
    void playDestroySound(int code) override;

  private:
    void updateTouchable();
};
