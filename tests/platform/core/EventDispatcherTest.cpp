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
