#pragma once
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <vector>

#include "logicGame/data/GameData.h"
#include "logicGame/data/helpers/MovesCounterHelper.h"
#include "logicGame/manager/IFieldView.h"
#include "logicGame/view/IFieldPanel.h"
#include "logicGame/view/elements/VCellFirstLayer.h"
#include "platform/core/Calls.h"
#include "platform/core/EventDispatcher.h"
#include "platform/display/Borrowed.h"
#include "platform/display/DisplayObjectContainer.h"

class ConvertAnimation;
class FallTracks;
class PrismaAnimation;
class VCell4Layer;
class VCellThreeLayer;
class VSpeck;
namespace platform {
class TouchEvent;
struct Touch;
}  // namespace platform

// The view of one level's board: the backdrop and frame, three views per cell in their layers and
// one view per piece of the model. It keeps the views in step with the model's events, plays the
// model's fall tracks for the turn controller, shows the hint, the combo praise and the prism
// chains, and answers the level screen's questions about cells and pieces. Touches on its game
// layer select cells and become swap requests, or aim the booster the level screen has chosen; it only
// asks, and the turn controller decides when a request is carried out.
//
// Its children: the backdrop layer, which holds the frame pictures, the game layer (first-layer cell
// views with the piece views above them, clipped to the cells), the third layer and the fourth
// layer; effects stand on the board itself, above the layers.
class FieldPanel : public platform::DisplayObjectContainer, public IFieldView, public IFieldPanel {
  public:
    // The centre of cell (i, j) in board coordinates, as the centre table holds it.
    using Centre = platform::Point;

    explicit FieldPanel(GameData& model);
    ~FieldPanel() override;

    // The board built last; null once it is destroyed.
    static FieldPanel* instance() { return _instance.get(); }

    // Builds the cells, then the pieces, and drops the pieces into place.
    void init();

    // ---- What the turn controller asks -------------------------------------------------------------
    UsersDispatcher& usersEvents() override { return _users; }
    void reDraw() override;
    // The board's touch input: touches are handled only while it is on.
    void setActive(bool on) override { _inputActive = on; }
    bool active() const { return _inputActive; }
    void initPossibleCombination(const GameData::CellList& cells) override;
    void destroyPossibleAnimation() override;
    void fullDown(const FallTracks& tracks, const std::function<void()>& callback) override;
    void playNextTrack();

    // ---- What the level screen, its panels and the effects ask -------------------------------------
    bool hasBombs() const;
    std::vector<VCellFirstLayer*> getSimpleCells(int n);
    std::vector<VCellFirstLayer*> getCellsBySpeckTypes(std::span<const int> kinds);
    void addAwardForSecondaryTask(const VCellFirstLayer* cell, int awardId, bool isLast);
    void addAndBlowBombs(int n);
    void blowEndGameCounterElement(const MovesCounterHelper::EndGameCounter& entry);
    VCellFirstLayer* getCellByCoords(int i, int j) override;
    VCellFirstLayer* getCellById(int n) override;
    VCellThreeLayer* getThirdLayerById(int n) const;
    VCell4Layer* getTopLayerById(int n) const;
    VSpeck* getSpeckById(int id) override;
    int fieldWidth() const { return _modelDataGame->cols(); }
    int fieldHeight() const { return _modelDataGame->rows(); }
    platform::Point getCenterOfLayer() override;
    static std::optional<Centre> takeNeedCoordinates(int i, int j);
    std::optional<platform::Point> cellCentre(int i, int j) const override {
        return takeNeedCoordinates(i, j);
    }
    GameData* modelDataGame() override { return _modelDataGame; }
    platform::DisplayObjectContainer& fieldView() override { return *this; }

    // ---- Touch input and booster aiming (FieldPanelInput.cpp) ---------------------------------------
    // The selected cell, -1 for none. Selecting a cell moves the highlight onto it, announces it by
    // "select_cell" and sounds; only clearPosition selects none.
    int currentCellsClick() const { return _currentCellsClick; }
    void setCurrentCellsClick(int cell);
    // The booster being aimed (1, 2 or 3), -1 for none; while one is, taps only select cells.
    int currentBooster() const { return _currentBooster; }
    void setCurrentBooster(int boosterId) { _currentBooster = boosterId; }
    // Whether the selected cell is a target for the aimed booster (any selected cell without one).
    bool isAvailableForBooster();
    // Applies the aimed booster to the selected cell (to no cell for the one that needs none), once
    // the booster cursor, if any, has flown onto it. Input is off from then until the controller
    // gives it back.
    void useBooster();
    // Input on, no cell selected, no booster aimed.
    void clearPosition();

    // The cell whose square holds a point of the game layer, strictly inside its edges; -1 for none.
    int findCells(platform::Point p) const;
    // Cells one apart in a row or in a column; a cell that is not on the board is nobody's neighbour.
    bool isNeighborCell(int a, int b);
    // The neighbour of a cell in the direction of a point of the game layer (by the angle from the
    // point to the cell's centre, in whole degrees toward zero), or null where the board ends.
    VCellFirstLayer* getDirectionPoint(const VCellFirstLayer& from, platform::Point p);

    // The board's place on the screen; the phone board places itself.
    virtual void updateView() {}

    // Ends the board: its listeners, its views, its effects and every clock entry it made; it leaves
    // its parent and is freed. Safe to call twice.
    void destroy();

    platform::DisplayObjectContainer* layerBorders() const { return _layerBorders; }
    platform::DisplayObjectContainer* layerGame() const { return _layerGame; }
    platform::DisplayObjectContainer* layer3Game() const { return _layer3Game; }
    platform::DisplayObjectContainer* layer4Game() const { return _layer4Game; }
    bool playingFall() const { return _tracks != nullptr; }
    const char* typeName() const override { return "FieldPanel"; }

  protected:
    // Scales and places the board once its cells exist (the phone board).
    virtual void alignField() {}

  private:
    void createField();
    void createSpeaks();
    void downCell();
    VSpeck* makeSpeckView(int id);
    void onAddNewSpeck(int id);
    void onCountCombo(int count);
    void onActivatePrisma(const FieldEvent& e);
    void animatePossibleCells();
    void onTrackDone(uint64_t step);
    void fullDownFinish();
    void clear();
    VCellFirstLayer* viewOfCell(const CellData* cell);
    void onTouch(const platform::TouchEvent& e);
    void selectCell(platform::Point p);
    void doExchange(platform::Point p);
    // The touch point has left the selected cell's square.
    bool leftCell(const VCellFirstLayer& cell, const platform::Touch& touch) const;
    void replace(VCellFirstLayer& a, VCellFirstLayer& b);
    void useBoosterNow(int cell, int boosterId);

    static inline platform::Borrowed<FieldPanel> _instance;
    // By row, then column: the centre of each cell of the board built last.
    static inline std::vector<std::vector<Centre>> listCoordinatesCentreCells;

    GameData* _modelDataGame;
    UsersDispatcher _users;
    platform::DisplayObjectContainer* _layerBorders = nullptr;
    platform::DisplayObjectContainer* _layerGame = nullptr;
    platform::DisplayObjectContainer* _layer3Game = nullptr;
    platform::DisplayObjectContainer* _layer4Game = nullptr;

    std::vector<VSpeck*> _listSpeck;
    std::vector<VCellFirstLayer*> _listCells;
    std::vector<std::vector<VCellFirstLayer*>> _cellsBg;
    std::vector<VCellThreeLayer*> _listCellsLayer3;
    std::vector<VCell4Layer*> _listCellsLayer4;

    // The hint.
    std::vector<platform::Borrowed<VSpeck>> _possibleSpecks;
    platform::CallHandle _possibleInterval;

    // The fall playback: the model's tracks (unchanged until the callback has run), the next step,
    // the reports still awaited for the step playing, and a number per step so that a late report
    // of an earlier step counts for nothing.
    const FallTracks* _tracks = nullptr;
    size_t _nextStep = 0;
    size_t _waiting = 0;
    uint64_t _step = 0;
    std::function<void()> _callback;

    platform::Borrowed<PrismaAnimation> _prismaAnimation;
    platform::Borrowed<ConvertAnimation> _barrelAnimation;

    bool _inputActive = true;
    int _currentCellsClick = -1;
    int _currentBooster = -1;
    // The time stamp of the last began touch handled; none before the first.
    std::optional<double> _prevTimeStamp;
    platform::Subscription _touchListener;
    bool _destroyed = false;
    std::vector<platform::Subscription> _modelListeners;
    std::vector<platform::Subscription> _speckListeners;
    std::vector<platform::Subscription> _cellListeners;
    platform::LifeToken _life;
};
