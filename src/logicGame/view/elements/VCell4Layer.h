#pragma once
#include "platform/display/DisplayObjectContainer.h"

class CellData;

// The top view of a cell: the arrow over a spawn cell (the trolley's own over a trolley spawn cell),
// its top edge on the cell's, centred across it. It takes no events; its arrow never changes.
class VCell4Layer : public platform::DisplayObjectContainer {
  public:
    VCell4Layer(int id, CellData& cell);

    int id() const { return _id; }
    const platform::DisplayObject* arrow() const { return _img; }
    void destroyCell();
    const char* typeName() const override { return "VCell4Layer"; }

  private:
    int _id;
    platform::DisplayObject* _img = nullptr;
    CellData* _cellData;
};
