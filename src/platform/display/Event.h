#pragma once
#include <string>
#include <utility>

#include <nlohmann/json.hpp>

namespace platform {

class DisplayObject;

// An event of the display list. Bubbling events go to the target first, then to each ancestor in turn,
// up to the stage; a listener may stop that walk. Listeners see the event as const: the dispatcher
// fills in target and currentTarget as it goes.
class Event {
  public:
    static constexpr const char* ADDED = "added";  // bubbles from the object added
    static constexpr const char* REMOVED = "removed";
    static constexpr const char* ADDED_TO_STAGE = "addedToStage";  // sent to every object of the subtree
    static constexpr const char* REMOVED_FROM_STAGE = "removedFromStage";
    static constexpr const char* TRIGGERED = "triggered";
    static constexpr const char* COMPLETE = "complete";
    static constexpr const char* TOUCH = "touch";
    static constexpr const char* RESIZE = "resize";

    explicit Event(std::string type, bool bubbles = false, nlohmann::json data = {})
        : _type(std::move(type)), _data(std::move(data)), _bubbles(bubbles) {}
    virtual ~Event() = default;

    const std::string& type() const { return _type; }
    bool bubbles() const { return _bubbles; }
    const nlohmann::json& data() const { return _data; }
    DisplayObject* target() const { return _target; }
    DisplayObject* currentTarget() const { return _currentTarget; }
    // The listeners of the current object still run; no ancestor gets the event.
    void stopPropagation() const { _stopped = true; }
    bool stopped() const { return _stopped; }

  private:
    friend class DisplayObject;
    std::string _type;
    nlohmann::json _data;
    bool _bubbles;
    mutable bool _stopped = false;
    mutable DisplayObject* _target = nullptr;
    mutable DisplayObject* _currentTarget = nullptr;
};

}  // namespace platform
