#pragma once
#include "logicGame/view/elements/CellLayerBase.h"

// The first layer of a cell (tiles, portals, rails) with the selection highlight beneath it, and
// the cell as the rest of the board view sees it: its number, its piece, its row, column and centre.
class VCellFirstLayer : public CellLayerBase {
  public:
    VCellFirstLayer(int id, CellData& cell);

    void setActive(bool on);
    bool highlighted() const;
    int idCell() const { return id(); }
    // The piece standing on the cell, -1 for none.
    int idSpeck() const;
    bool stopper() const;
    int ci() const;
    int cj() const;
    // The cell's centre in the board's cell layer, in whole pixels.
    int centerX() const;
    int centerY() const;

    int getLayerType() const override;
    void onUpdate(const CellEvent& e) override;
    const char* typeName() const override { return "VCellFirstLayer"; }

  protected:
    std::unique_ptr<platform::MovieClip> getDestroyAnimation(int code) const override;
    void playDestroySound(int code) override;

  private:
    platform::DisplayObject* _active = nullptr;
};
