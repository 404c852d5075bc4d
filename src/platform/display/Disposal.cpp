#include "platform/display/Disposal.h"

#include <vector>

#include "platform/display/DisplayObject.h"

namespace platform {

namespace {
int g_depth = 0;
std::vector<std::unique_ptr<DisplayObject>>& pending() {
    static std::vector<std::unique_ptr<DisplayObject>> p;
    return p;
}
}  // namespace

DisposalScope::DisposalScope() {
    ++g_depth;
}

DisposalScope::~DisposalScope() {
    if (g_depth == 1) {
        // Freeing may dispose more (a destructor's own clean-up), so drain until nothing is left.
        while (!pending().empty()) {
            auto batch = std::move(pending());
            pending().clear();
            batch.clear();
        }
    }
    --g_depth;
}

void DisposalScope::release(std::unique_ptr<DisplayObject> obj) {
    if (!obj) return;
    if (g_depth > 0) pending().push_back(std::move(obj));
}

bool DisposalScope::active() {
    return g_depth > 0;
}

}  // namespace platform
