/*
 * Answers init(), authorize() and api() with a failure posted through the runtime clock with a
 * delay of 0.
 */
#include "platform/standins/vk/UnavailableVkSdk.h"

namespace platform {

void UnavailableVkSdk::emit(EventKind kind) {
    Clocks::runtime().afterMs(0, _life.guard([this, kind] {
        // The handler is looked up when the posted turn runs, so one set after the request still
        // gets its event.
        if (auto handler = _handler) handler(Event{kind, NOT_AVAILABLE});
    }));
}

void UnavailableVkSdk::init(const std::string&) {
    emit(EventKind::InitFailed);
}

void UnavailableVkSdk::authorize(const std::vector<std::string>&) {
    emit(EventKind::AccessDenied);
}

void UnavailableVkSdk::api(const std::string&, const nlohmann::json&, OnAnswer, OnError onError) {
    Clocks::runtime().afterMs(0, _life.guard([onError = std::move(onError)] {
        if (onError) onError(Error{ErrorKind::Other, 0, NOT_AVAILABLE});
    }));
}

}  // namespace platform
