/*
 * Keeps the one social layer that the whole program shares, and names its event kinds. A caller
 * gets the installed layer, or a default that is made on first need and kept from then on.
 * Replacing it affects later lookups only: whoever holds the old pointer keeps that layer alive
 * and goes on using it.
 */
#include "platform/standins/facebook/SocialSdk.h"

#include "platform/standins/facebook/UnavailableSocialSdk.h"

namespace platform {

namespace {
// A static inside a function is made at first use, so the slot also works while other statics are
// still being set up.
std::shared_ptr<SocialSdk>& slot() {
    static std::shared_ptr<SocialSdk> sdk;
    return sdk;
}
}  // namespace

std::shared_ptr<SocialSdk> SocialSdk::instance() {
    auto& s = slot();
    // Filled here, so the caller never gets null, and later calls return the same object with the
    // handler set on it.
    if (!s) s = std::make_shared<UnavailableSocialSdk>();
    return s;
}

void SocialSdk::setInstance(std::shared_ptr<SocialSdk> sdk) {
    // After a null the next lookup makes a new default, which has no handler yet.
    slot() = std::move(sdk);
}

const char* SocialSdk::kindName(EventKind kind) {
    switch (kind) {
        case EventKind::SignedIn:
            return "signed_in";
        case EventKind::SignInCancelled:
            return "sign_in_cancelled";
        case EventKind::SignInFailed:
            return "sign_in_failed";
        case EventKind::ProfileAnswer:
            return "profile_answer";
        case EventKind::ProfileFailed:
            return "profile_failed";
        case EventKind::FriendsAnswer:
            return "friends_answer";
        case EventKind::FriendsFailed:
            return "friends_failed";
        case EventKind::GraphAnswer:
            return "graph_answer";
        case EventKind::GraphFailed:
            return "graph_failed";
        case EventKind::DialogFinished:
            return "dialog_finished";
        case EventKind::DialogCancelled:
            return "dialog_cancelled";
        case EventKind::DialogFailed:
            return "dialog_failed";
        case EventKind::SignedOut:
            return "signed_out";
    }
    // Reached only by a value outside the enum. Without a default case, compilers can warn when a
    // new kind has no name here.
    return "unknown";
}

}  // namespace platform
