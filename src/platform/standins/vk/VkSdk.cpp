/*
 * Keeps the current VK layer in one static slot shared through instance(), and turns event and
 * error kinds into fixed names.
 */
#include "platform/standins/vk/VkSdk.h"

#include "platform/standins/vk/UnavailableVkSdk.h"

namespace platform {

namespace {
std::shared_ptr<VkSdk>& slot() {
    static std::shared_ptr<VkSdk> sdk;
    return sdk;
}
}  // namespace

std::shared_ptr<VkSdk> VkSdk::instance() {
    auto& s = slot();
    // The default made here stays in the slot, so later callers share it and its event handler
    // until setInstance() replaces it.
    if (!s) s = std::make_shared<UnavailableVkSdk>();
    return s;
}

void VkSdk::setInstance(std::shared_ptr<VkSdk> sdk) {
    // Whoever still holds the earlier pointer keeps that layer alive; calls to instance() from
    // here on see the new one.
    slot() = std::move(sdk);
}

const char* VkSdk::kindName(EventKind kind) {
    switch (kind) {
        case EventKind::InitSucceeded:
            return "init_succeeded";
        case EventKind::InitFailed:
            return "init_failed";
        case EventKind::NewToken:
            return "new_token";
        case EventKind::TokenRenewed:
            return "token_renewed";
        case EventKind::AccessDenied:
            return "access_denied";
        case EventKind::TokenRestored:
            return "token_restored";
        case EventKind::TokenExpired:
            return "token_expired";
        case EventKind::TokenAccepted:
            return "token_accepted";
    }
    // Reached only by a value that matches no enumerator, such as one cast from an integer.
    return "unknown";
}

const char* VkSdk::kindName(ErrorKind kind) {
    switch (kind) {
        case ErrorKind::ApiError:
            return "vk_api_error";
        case ErrorKind::HttpFailed:
            return "http_request_failed";
        case ErrorKind::Other:
            return "other";
    }
    return "unknown";
}

}  // namespace platform
