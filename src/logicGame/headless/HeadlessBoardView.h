#pragma once
#include <array>
#include <functional>
#include <limits>
#include <utility>
#include <vector>

#include "logicGame/data/GameData.h"
#include "logicGame/manager/IFieldView.h"
#include "platform/core/EventDispatcher.h"

struct CellEvent;
struct SpeckEvent;

// The board view of a play without a screen. It plays every fall and every prism pack at once and
// adds up the score and the target counts as the piece and cell views would, through BoardTally.
// It draws nothing and takes no touches: its owner asks for swaps and boosters through
// requestSwap and requestBooster.
class HeadlessBoardView final : public IFieldView {
  public:
    explicit HeadlessBoardView(GameData& model);
    ~HeadlessBoardView() override;
    HeadlessBoardView(const HeadlessBoardView&) = delete;
    HeadlessBoardView& operator=(const HeadlessBoardView&) = delete;

    UsersDispatcher& usersEvents() override { return _users; }
    void reDraw() override {}
    void setActive(bool on) override { _active = on; }
    void initPossibleCombination(const GameData::CellList& cells) override;
    void destroyPossibleAnimation() override { _hint.clear(); }
    void fullDown(const FallTracks& tracks, const std::function<void()>& callback) override;

    // What a touch and the booster confirmation would send.
    void requestSwap(int cell1, int cell2);
    void requestBooster(int cell, int boosterId);
    void relayAward(int cell, int awardId, bool isLast);

    bool active() const { return _active; }
    // The cell numbers of the hinted move.
    const std::vector<int>& hint() const { return _hint; }
    int score() const { return _score; }
    // How often pieces of a target id were removed or layers of it broken.
    int counted(int targetId) const;
    int fallsPlayed() const { return _falls; }
    int prismPacksPlayed() const { return _prismPacks; }
    // Extra moves (or seconds) that a removed piece's badge brings; the level adds them.
    std::function<void(int)> onAddMoves;
    // Runs as each fall is handed over, before the turn goes on; the model then stands as its fall
    // computation left it.
    std::function<void()> onFall;

    // Stops listening; safe to call twice.
    void destroy();

  private:
    void listenToSpeck(int id);
    void onSpeckUpdate(const SpeckEvent& e);
    void onCellUpdate(const CellEvent& e);
    void onPrismaActivate(const FieldEvent& e);
    // The sum stops at the largest int rather than wrapping round to a negative score.
    void award(int points) {
        _score = points > 0 && _score > std::numeric_limits<int>::max() - points
                     ? std::numeric_limits<int>::max()
                     : _score + points;
    }
    void count(int targetId);
    // A removed piece takes its extra-moves badge along to the moves counter.
    void strip(int speckId);

    GameData* _model;
    UsersDispatcher _users;
    bool _active = true;
    std::vector<int> _hint;
    int _score = 0;
    // Per target id, how often it was counted: a level counts a few, so a short list serves, made
    // once with room for them.
    std::vector<std::pair<int, int>> _counted;
    int _falls = 0;
    int _prismPacks = 0;
    // By cell number: the codes the first-layer and third-layer views show.
    std::vector<std::array<int, 2>> _shownLayers;
    // By piece id: the piece carries an extra-moves badge.
    std::vector<char> _badge;
    std::vector<platform::Subscription> _listeners;
};
