#pragma once
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "platform/core/UncaughtErrors.h"

namespace platform {

// Unsubscribes on destruction. Move-only; an empty subscription does nothing.
class Subscription {
  public:
    Subscription() = default;
    explicit Subscription(std::function<void()> cancel) : _cancel(std::move(cancel)) {}
    Subscription(Subscription&& o) noexcept : _cancel(std::exchange(o._cancel, nullptr)) {}
    Subscription& operator=(Subscription&& o) noexcept {
        if (this != &o) {
            reset();
            _cancel = std::exchange(o._cancel, nullptr);
        }
        return *this;
    }
    Subscription(const Subscription&) = delete;
    Subscription& operator=(const Subscription&) = delete;
    ~Subscription() { reset(); }
    void reset() {
        if (auto c = std::exchange(_cancel, nullptr)) c();
    }
    explicit operator bool() const { return static_cast<bool>(_cancel); }

  private:
    std::function<void()> _cancel;
};

// A synchronous dispatcher: listeners of a key are called in the order they were added, before
// dispatch() returns. A listener added during a dispatch is first called by the next one; a listener
// removed during a dispatch is not called by it any more. Subscriptions may outlive the dispatcher.
// An error thrown by a listener is an uncaught error (UncaughtErrors): the listeners after it still run.
template <class Event, class Key = std::string>
class EventDispatcher {
  public:
    using Listener = std::function<void(const Event&)>;

    EventDispatcher() : _state(std::make_shared<State>()) {}
    EventDispatcher(const EventDispatcher&) = delete;
    EventDispatcher& operator=(const EventDispatcher&) = delete;

    [[nodiscard]] Subscription add(const Key& key, Listener fn) {
        const uint64_t id = _state->nextId++;
        _state->byKey[key].push_back(Entry{id, std::move(fn), true});
        return Subscription([w = std::weak_ptr<State>(_state), key, id] {
            if (auto s = w.lock()) s->remove(key, id);
        });
    }

    void dispatch(const Key& key, const Event& e) {
        auto state = _state;  // a listener may clear the dispatcher
        auto it = state->byKey.find(key);
        if (it == state->byKey.end()) return;
        Depth depth(*state);
        auto& list = it->second;
        const size_t n = list.size();  // listeners added from here on wait for the next dispatch
        // Entries sit in a deque, which keeps them in place while listeners are added, and a removed
        // entry keeps its function until the outermost dispatch ends, so a running listener is never
        // destroyed under itself.
        for (size_t i = 0; i < n && i < list.size(); ++i) {
            if (list[i].live) UncaughtErrors::run([&] { list[i].fn(e); });
        }
    }

    bool hasListeners(const Key& key) const {
        auto it = _state->byKey.find(key);
        if (it == _state->byKey.end()) return false;
        for (const auto& e : it->second)
            if (e.live) return true;
        return false;
    }

    size_t listenerCount() const {
        size_t n = 0;
        for (const auto& [k, list] : _state->byKey)
            for (const auto& e : list) n += e.live ? 1 : 0;
        return n;
    }

    void clear() {
        for (auto& [k, list] : _state->byKey)
            for (auto& e : list) e.live = false;
        if (_state->depth == 0)
            _state->byKey.clear();
        else
            _state->clearAll = true;
    }

  private:
    struct Entry {
        uint64_t id;
        Listener fn;
        bool live = true;
    };
    struct State {
        std::unordered_map<Key, std::deque<Entry>> byKey;
        uint64_t nextId = 1;
        int depth = 0;

        // Keys whose lists lost a listener during the running dispatch, compacted when it ends.
        std::vector<Key> dirtyKeys;
        bool clearAll = false;

        void remove(const Key& key, uint64_t id) {
            auto it = byKey.find(key);
            if (it == byKey.end()) return;
            for (auto& e : it->second)
                if (e.id == id) e.live = false;
            if (depth == 0)
                compactList(it);
            else
                dirtyKeys.push_back(key);
        }
        // Only the lists that lost a listener: a board's many piece records make a scan of every
        // key per removal grow with the play.
        void compact() {
            if (clearAll) {
                // Listeners added after the clear stay.
                for (auto it = byKey.begin(); it != byKey.end();) compactList(it++);
            } else {
                for (const Key& key : dirtyKeys)
                    if (auto it = byKey.find(key); it != byKey.end()) compactList(it);
            }
            clearAll = false;
            dirtyKeys.clear();
        }
        void compactList(typename std::unordered_map<Key, std::deque<Entry>>::iterator it) {
            std::erase_if(it->second, [](const Entry& e) { return !e.live; });
            if (it->second.empty()) byKey.erase(it);
        }
    };
    // Also when an error without a handler leaves the dispatch.
    struct Depth {
        State& s;
        explicit Depth(State& state) : s(state) { ++s.depth; }
        ~Depth() {
            if (--s.depth == 0) s.compact();
        }
        Depth(const Depth&) = delete;
        Depth& operator=(const Depth&) = delete;
    };
    std::shared_ptr<State> _state;
};

}  // namespace platform
