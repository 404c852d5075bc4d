#include "platform/core/EventDispatcher.h"

#include <gtest/gtest.h>

using platform::EventDispatcher;
using platform::Subscription;

TEST(EventDispatcher, CallsListenersOfTheKeyInOrder) {
    EventDispatcher<int, int> d;
    std::vector<std::string> seen;
    auto a = d.add(1, [&](int v) { seen.push_back("a" + std::to_string(v)); });
    auto b = d.add(1, [&](int v) { seen.push_back("b" + std::to_string(v)); });
    auto c = d.add(2, [&](int v) { seen.push_back("c" + std::to_string(v)); });
    d.dispatch(1, 7);
    EXPECT_EQ(seen, (std::vector<std::string>{"a7", "b7"}));
}

TEST(EventDispatcher, ListenersChangedDuringDispatch) {
    EventDispatcher<int> d;
    std::string seen;
    Subscription second, late;
    auto first = d.add("k", [&](int) {
        seen += "1";
        second.reset();                                           // removed before its turn: not called
        if (!late) late = d.add("k", [&](int) { seen += "L"; });  // waits for the next dispatch
    });
    second = d.add("k", [&](int) { seen += "2"; });
    Subscription self;
    self = d.add("k", [&](int) {
        seen += "S";
        self.reset();  // removing itself while running is safe
    });
    d.dispatch("k", 0);
    EXPECT_EQ(seen, "1S");
    d.dispatch("k", 0);
    EXPECT_EQ(seen, "1S1L");
    EXPECT_EQ(d.listenerCount(), 2u);
}

TEST(EventDispatcher, SubscriptionOutlivesDispatcher) {
    Subscription s;
    {
        EventDispatcher<int> d;
        s = d.add("x", [](int) {});
        EXPECT_TRUE(d.hasListeners("x"));
    }
    s.reset();  // no crash
    SUCCEED();
}

TEST(EventDispatcher, ListenerAddingManyListenersWhileRunningStaysValid) {
    EventDispatcher<int, int> d;
    std::vector<Subscription> added;
    int calls = 0;
    std::string captured(64, 'c');  // large enough that the listener lives on the heap
    auto first = d.add(1, [&, captured](int) {
        for (int i = 0; i < 100; ++i) added.push_back(d.add(1, [&](int) { ++calls; }));
        EXPECT_EQ(captured.size(), 64u);  // still this listener's own state after the growth
    });
    auto self = std::make_shared<Subscription>();
    *self = d.add(1, [self](int) { self->reset(); });  // removes itself, its state lives on until the end
    d.dispatch(1, 0);
    EXPECT_EQ(calls, 0);
    d.dispatch(1, 0);
    EXPECT_EQ(calls, 100);
    self->reset();
}

TEST(EventDispatcher, RemovalsInAndOutOfDispatchLeaveTheOtherKeysAlone) {
    EventDispatcher<int, int> d;
    std::string seen;
    std::vector<Subscription> subs;
    for (int key = 0; key < 4; ++key)
        subs.push_back(d.add(key, [&seen, key](int) { seen += std::to_string(key); }));
    subs[1].reset();  // outside a dispatch
    EXPECT_FALSE(d.hasListeners(1));
    Subscription late;
    auto dropper = d.add(0, [&](int) {
        subs[2].reset();  // another key's list loses its listener mid-dispatch
        d.dispatch(3, 0);
    });
    d.dispatch(0, 0);
    EXPECT_EQ(seen, "03");
    EXPECT_FALSE(d.hasListeners(2));
    EXPECT_EQ(d.listenerCount(), 3u);
    dropper.reset();
    for (int key : {0, 1, 2, 3}) d.dispatch(key, 0);
    EXPECT_EQ(seen, "0303");

    // A clear in a dispatch drops everything but what is added after it.
    auto clearer = d.add(3, [&](int) {
        d.clear();
        if (!late) late = d.add(5, [&](int) { seen += "L"; });
    });
    d.dispatch(3, 0);
    EXPECT_EQ(d.listenerCount(), 1u);
    d.dispatch(5, 0);
    d.dispatch(0, 0);
    EXPECT_EQ(seen, "03033L");
}

// A key's first listener is kept apart from the rest: losing it, in or out of a dispatch, must keep
// the others in order, and a moved subscription still cancels its own listener only.
TEST(EventDispatcher, LosingTheFirstListenerKeepsTheRestInOrder) {
    EventDispatcher<int, int> d;
    std::string seen;
    std::vector<Subscription> subs;
    for (char name : std::string("abcd")) subs.push_back(d.add(7, [&seen, name](int) { seen += name; }));
    subs[0].reset();  // outside a dispatch
    d.dispatch(7, 0);
    EXPECT_EQ(seen, "bcd");

    Subscription moved = std::move(subs[1]);
    EXPECT_FALSE(subs[1]);
    subs[1].reset();                                       // the emptied one cancels nothing
    auto dropper = d.add(7, [&](int) { moved.reset(); });  // b, the first now, goes mid-dispatch
    seen.clear();
    d.dispatch(7, 0);
    EXPECT_EQ(seen, "bcd");  // b had run already
    seen.clear();
    d.dispatch(7, 0);
    EXPECT_EQ(seen, "cd");
    EXPECT_EQ(d.listenerCount(), 3u);

    subs.clear();
    dropper.reset();
    EXPECT_FALSE(d.hasListeners(7));
    auto again = d.add(7, [&](int) { seen += "e"; });  // the key comes back empty-handed
    d.dispatch(7, 0);
    EXPECT_EQ(seen, "cde");
}

// Integral keys from 0 up sit in a list indexed by the key, the others (negative, very large) in a
// map: every kind of key must behave alike, alone and mixed, through removal in and out of a
// dispatch and a clear during one.
TEST(EventDispatcher, IndexedAndMappedKeysBehaveAlike) {
    const std::vector<int64_t> keys = {0, 1, 15, 16, 47, 48, 1000, 65535, 65536, -1, -65536, INT64_MAX};
    EventDispatcher<int, int64_t> d;
    std::vector<std::string> seen(keys.size());
    std::vector<Subscription> first, second;
    for (size_t k = 0; k < keys.size(); ++k) {
        first.push_back(d.add(keys[k], [&seen, k](int v) { seen[k] += "a" + std::to_string(v); }));
        second.push_back(d.add(keys[k], [&seen, k](int v) { seen[k] += "b" + std::to_string(v); }));
    }
    EXPECT_EQ(d.listenerCount(), 2 * keys.size());
    for (size_t k = 0; k < keys.size(); ++k) d.dispatch(keys[k], static_cast<int>(k));
    for (size_t k = 0; k < keys.size(); ++k)
        EXPECT_EQ(seen[k], "a" + std::to_string(k) + "b" + std::to_string(k)) << keys[k];
    EXPECT_FALSE(d.hasListeners(2));
    EXPECT_FALSE(d.hasListeners(-2));

    // Every other key loses its first listener, half of them from inside a dispatch.
    auto dropper = d.add(7, [&](int) {
        for (size_t k = 0; k < keys.size(); k += 4) first[k].reset();
    });
    d.dispatch(7, 0);
    for (size_t k = 2; k < keys.size(); k += 4) first[k].reset();
    for (auto& s : seen) s.clear();
    for (size_t k = 0; k < keys.size(); ++k) d.dispatch(keys[k], 1);
    for (size_t k = 0; k < keys.size(); ++k) EXPECT_EQ(seen[k], k % 2 ? "a1b1" : "b1") << keys[k];

    // The second listeners go too: those keys have nobody left, the others keep their first.
    second.clear();
    for (size_t k = 0; k < keys.size(); ++k) EXPECT_EQ(d.hasListeners(keys[k]), k % 2 == 1) << keys[k];
    EXPECT_EQ(d.listenerCount(), keys.size() / 2 + 1);

    // A clear inside a dispatch silences every key; a listener added after it stays.
    Subscription late;
    std::string lateSeen;
    auto clearer = d.add(8, [&](int) {
        d.clear();
        late = d.add(-1, [&lateSeen](int) { lateSeen += "L"; });
    });
    d.dispatch(8, 0);
    for (auto& s : seen) s.clear();
    for (size_t k = 0; k < keys.size(); ++k) d.dispatch(keys[k], 2);
    for (size_t k = 0; k < keys.size(); ++k) EXPECT_EQ(seen[k], "") << keys[k];
    EXPECT_EQ(lateSeen, "L");
    EXPECT_EQ(d.listenerCount(), 1u);
}
