#pragma once
#include <memory>
#include <utility>

#include "logicGame/view/IFieldPanel.h"
#include "platform/display/DisplayObjectContainer.h"

// A board effect or a piece's decoration, ended by whoever holds it. Every one is a display object
// owned by the tree it stands in (the board for effects, the piece view for decorations), so the
// board's teardown ends whatever nothing holds. Ending takes everything of the effect off the
// clocks, the timers and the display list; holders keep it borrowed (platform::Borrowed), so a call
// on an effect that has already ended, by itself or by an earlier call, does nothing.
class ISpeckAnimation : public platform::DisplayObjectContainer {
  public:
    virtual void destroyAnimation() { dispose(); }

    // Builds an effect whose construction asks its own hooks: they answer only once the object is
    // whole, so the building waits for init().
    template <class T, class... Args>
    static std::unique_ptr<T> make(Args&&... args) {
        auto a = std::make_unique<T>(std::forward<Args>(args)...);
        a->init();
        return a;
    }
    // The same for an effect that stands on the running board, above its layers; null when there is
    // no board or the effect had nothing to show and ended at once.
    template <class T, class... Args>
    static T* addToBoard(Args&&... args) {
        IFieldPanel* board = IFieldPanel::instance();
        if (!board) return nullptr;
        T* a = board->fieldView().addChild(std::make_unique<T>(std::forward<Args>(args)...));
        // An effect that ends in init() may be freed at once.
        const auto alive = a->lifeWatch();
        a->init();
        return alive.expired() ? nullptr : a;
    }

    // The building that asks the hooks; make() and addToBoard() call it once.
    virtual void init() {}

    const char* typeName() const override { return "SpeckAnimation"; }
};
