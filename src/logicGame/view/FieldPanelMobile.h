#pragma once
#include "Dimansion.h"
#include "logicGame/view/FieldPanel.h"

// The board of the phone game: scaled once to the screen's shorter side and placed in the middle of
// a square of the largest board's size, whose free space it shares with the level's panels.
class FieldPanelMobile : public FieldPanel {
  public:
    // The largest board with its frame, 9 cells and two borders.
    static int maxFieldSize() { return Dimansion::maxFieldWidth(); }

    explicit FieldPanelMobile(GameData& model) : FieldPanel(model) {}

    // In landscape the left and right edges of the board's square, in portrait its top and bottom.
    static int fieldTop() { return _fieldTop; }
    static int fieldBottom() { return _fieldBottom; }

    void updateView() override;

  protected:
    void alignField() override;

  private:
    static inline int _fieldTop = 0;
    static inline int _fieldBottom = 0;
};
