#pragma once
#include <functional>
#include <optional>
#include <vector>

#include "logicGame/data/elements/DeletedInfo.h"
#include "platform/core/Calls.h"
#include "platform/core/EventDispatcher.h"
#include "platform/display/Borrowed.h"
#include "platform/display/DisplayObjectContainer.h"

namespace platform {
class MovieClip;
}

// The lightning of a prism, which paces the model's removal of the prism's
// targets: bolts strike the targets one after another in a shuffled order, each
// from the one struck before (the first from the prism when there is one), and
// each target is removed as its bolt starts. The model waits for the callback,
// which comes after the last bolt has ended. It stands on the level screen,
// above the board, on the global clock.
//
// The callback always comes, whatever is missing: with no clip each bolt lasts
// its nominal time on a timer; with no level screen or board to draw on the
// targets go at once. Only destroy() (the board's teardown) ends a chain
// without it.
class PrismaAnimation : public platform::DisplayObjectContainer {
  public:
    using RemoveFn = std::function<void(const DeletedInfo&)>;

    static constexpr const char* CLIP = "CatLightnight";
    static constexpr float CHAIN_FPS = 50;
    static constexpr float SINGLE_FPS = 24;
    // The bolt clip's length in frames, for a bolt drawn without one.
    static constexpr int NOMINAL_BOLT_FRAMES = 8;
    static constexpr int SINGLE_BOLT_LENGTH = 50;

    // Starts the chain on the level screen; null when it ended at once.
    static PrismaAnimation* start(std::vector<DeletedInfo> targets, RemoveFn removeFn,
                                  std::function<void()> callback, platform::DisplayObject* prism);

    PrismaAnimation(std::vector<DeletedInfo> targets, RemoveFn removeFn, std::function<void()> callback,
                    platform::DisplayObject* prism);
    ~PrismaAnimation() override;

    // Ends the chain without its callback.
    void destroy();

    // The targets still to strike, the next first.
    const std::vector<DeletedInfo>& focusedCells() const { return _focusedCells; }
    const platform::MovieClip* bolt() const { return _mcLigtning; }
    const char* typeName() const override { return "PrismaAnimation"; }

  protected:
    void onDispose() override;

  private:
    void begin();
    void single();
    void strike();
    void onBoltEnd();
    void finish();
    // Runs the bolt's clip from its first frame, or its nominal time without one.
    void runBolt(float fps);
    // A cell's centre on the screen, none when the board has no view of it.
    std::optional<platform::Point> centreOf(int idCell) const;

    std::vector<DeletedInfo> _focusedCells;
    platform::Borrowed<platform::DisplayObject> _activePrism;
    RemoveFn _removeFn;
    std::function<void()> _callback;
    platform::MovieClip* _mcLigtning = nullptr;
    // The number of the next lightning sound, 1 to 3.
    int _counter = 1;
    // Where the next bolt starts, on the screen.
    std::optional<platform::Point> _source;
    // One target and no prism: a short bolt across the target's cell.
    bool _single = false;
    platform::CallHandle _timer;
    platform::Subscription _boltDone;
};
