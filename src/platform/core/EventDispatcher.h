#pragma once
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <type_traits>
#include <unordered_map>
#include <utility>
#include <vector>

#include "platform/core/StableVector.h"
#include "platform/core/UncaughtErrors.h"

namespace platform {

// Unsubscribes on destruction. Move-only; an empty subscription does nothing.
class Subscription {
  public:
    using Remover = void (*)(void* owner, int64_t key, uint64_t id);

    Subscription() = default;
    explicit Subscription(std::function<void()> cancel) : _cancel(std::move(cancel)) {}
    // Cancels by calling remove(owner, key, id) while the owner lives. A cancel made this way needs
    // no allocation, where a std::function holding the same would: a board makes one per piece.
    Subscription(std::weak_ptr<void> owner, Remover remove, int64_t key, uint64_t id)
        : _owner(std::move(owner)), _remove(remove), _key(key), _id(id) {}
    Subscription(Subscription&& o) noexcept
        : _cancel(std::exchange(o._cancel, nullptr)),
          _owner(std::move(o._owner)),
          _remove(std::exchange(o._remove, nullptr)),
          _key(o._key),
          _id(o._id) {}
    Subscription& operator=(Subscription&& o) noexcept {
        if (this != &o) {
            reset();
            _cancel = std::exchange(o._cancel, nullptr);
            _owner = std::move(o._owner);
            _remove = std::exchange(o._remove, nullptr);
            _key = o._key;
            _id = o._id;
        }
        return *this;
    }
    Subscription(const Subscription&) = delete;
    Subscription& operator=(const Subscription&) = delete;
    ~Subscription() { reset(); }
    void reset() {
        if (auto c = std::exchange(_cancel, nullptr)) c();
        if (Remover r = std::exchange(_remove, nullptr)) {
            if (auto owner = std::exchange(_owner, {}).lock()) r(owner.get(), _key, _id);
        }
    }
    explicit operator bool() const { return _cancel || _remove; }

  private:
    std::function<void()> _cancel;
    std::weak_ptr<void> _owner;
    Remover _remove = nullptr;
    int64_t _key = 0;
    uint64_t _id = 0;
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
        _state->listOf(key).push_back(Entry{id, std::move(fn), true});
        if constexpr (std::is_integral_v<Key> || std::is_enum_v<Key>) {
            return Subscription(std::weak_ptr<void>(_state), &State::removeThunk, static_cast<int64_t>(key),
                                id);
        } else {
            return Subscription([w = std::weak_ptr<State>(_state), key, id] {
                if (auto s = w.lock()) s->remove(key, id);
            });
        }
    }

    void dispatch(const Key& key, const Event& e) {
        auto state = _state;  // a listener may clear the dispatcher
        List* found = state->find(key);
        if (!found || found->empty()) return;
        Depth depth(*state);
        List& list = *found;
        const size_t n = list.size();  // listeners added from here on wait for the next dispatch
        // Entries stay in place while listeners are added (List), and a removed entry keeps its
        // function until the outermost dispatch ends, so a running listener is never destroyed under
        // itself.
        for (size_t i = 0; i < n && i < list.size(); ++i) {
            if (list[i].live) UncaughtErrors::run([&] { list[i].fn(e); });
        }
    }

    bool hasListeners(const Key& key) const {
        const List* found = _state->find(key);
        if (!found) return false;
        const List& list = *found;
        for (size_t i = 0; i < list.size(); ++i)
            if (list[i].live) return true;
        return false;
    }

    size_t listenerCount() const {
        size_t n = 0;
        _state->forEachList([&](const List& list) {
            for (size_t i = 0; i < list.size(); ++i) n += list[i].live ? 1 : 0;
        });
        return n;
    }

    void clear() {
        _state->forEachList([](List& list) {
            for (size_t i = 0; i < list.size(); ++i) list[i].live = false;
        });
        if (_state->depth == 0)
            _state->compactAll();
        else
            _state->clearAll = true;
    }

  private:
    struct Entry {
        uint64_t id = 0;
        Listener fn;
        bool live = false;
    };
    // The listeners of one key, in order. Most keys have one (a piece's view), so the first sits
    // inline and only later ones go to a deque made on demand. Entries stay in place while
    // listeners are added.
    class List {
      public:
        size_t size() const { return _size; }
        bool empty() const { return _size == 0; }
        Entry& operator[](size_t i) { return i == 0 ? _first : (*_more)[i - 1]; }
        const Entry& operator[](size_t i) const { return i == 0 ? _first : (*_more)[i - 1]; }
        void push_back(Entry e) {
            if (_size == 0) {
                _first = std::move(e);
            } else {
                if (!_more) _more = std::make_unique<std::deque<Entry>>();
                _more->push_back(std::move(e));
            }
            ++_size;
        }
        // Drops the entries no longer live, keeping the order of the rest.
        void compact() {
            if (_more) std::erase_if(*_more, [](const Entry& e) { return !e.live; });
            if (_size > 0 && !_first.live) {
                if (_more && !_more->empty()) {
                    _first = std::move(_more->front());
                    _more->pop_front();
                } else {
                    _first = Entry{};
                }
            }
            _size = (_first.live ? 1 : 0) + (_more ? _more->size() : 0);
        }

      private:
        Entry _first;
        std::unique_ptr<std::deque<Entry>> _more;
        size_t _size = 0;
    };
    struct State {
        uint64_t nextId = 1;
        int depth = 0;

        // Keys whose lists lost a listener during the running dispatch, compacted when it ends.
        std::vector<Key> dirtyKeys;
        bool clearAll = false;

        List* find(const Key& key) {
            if (const int64_t k = indexOf(key); k >= 0)
                return static_cast<size_t>(k) < indexed.size() ? &indexed[static_cast<size_t>(k)] : nullptr;
            auto it = byKey.find(key);
            return it == byKey.end() ? nullptr : &it->second;
        }
        List& listOf(const Key& key) {
            if (const int64_t k = indexOf(key); k >= 0) {
                while (indexed.size() <= static_cast<size_t>(k)) indexed.emplace_back();
                return indexed[static_cast<size_t>(k)];
            }
            return byKey[key];
        }
        template <class F>
        void forEachList(F&& f) {
            for (List& list : indexed) f(list);
            for (auto& [k, list] : byKey) f(list);
        }

        void remove(const Key& key, uint64_t id) {
            List* list = find(key);
            if (!list) return;
            for (size_t i = 0; i < list->size(); ++i)
                if ((*list)[i].id == id) (*list)[i].live = false;
            if (depth == 0)
                compact(key, *list);
            else
                dirtyKeys.push_back(key);
        }
        // Only the lists that lost a listener: a board's many piece records make a scan of every
        // key per removal grow with the play.
        void compact() {
            if (clearAll) {
                compactAll();  // listeners added after the clear stay
            } else {
                for (const Key& key : dirtyKeys)
                    if (List* list = find(key)) compact(key, *list);
            }
            clearAll = false;
            dirtyKeys.clear();
        }
        void compactAll() {
            for (List& list : indexed) list.compact();
            for (auto it = byKey.begin(); it != byKey.end();) {
                it->second.compact();
                it = it->second.empty() ? byKey.erase(it) : std::next(it);
            }
        }
        void compact(const Key& key, List& list) {
            list.compact();
            if (list.empty() && indexOf(key) < 0) byKey.erase(key);
        }
        static void removeThunk(void* state, int64_t key, uint64_t id) {
            static_cast<State*>(state)->remove(static_cast<Key>(key), id);
        }

      private:
        // Integral keys from 0 up (piece ids, cell numbers, event types) index a list of lists that
        // grows by doubling segments and never moves one: a new piece's key costs no allocation of
        // its own. Other keys (text, negative or large numbers) live in the map.
        static constexpr int64_t INDEXED_KEYS = int64_t{1} << 16;
        static int64_t indexOf(const Key& key) {
            if constexpr (std::is_integral_v<Key> || std::is_enum_v<Key>) {
                const auto k = static_cast<int64_t>(key);
                return k >= 0 && k < INDEXED_KEYS ? k : -1;
            } else {
                return -1;
            }
        }
        StableVector<List> indexed;
        std::unordered_map<Key, List> byKey;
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
