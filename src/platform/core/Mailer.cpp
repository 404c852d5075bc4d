/*
 * Holds the process-wide mailer pointer, which is null until one is installed.
 */
#include "platform/core/Mailer.h"

namespace platform {
namespace {
Mailer*& slot() {
    static Mailer* m = nullptr;
    return m;
}
}  // namespace

Mailer* Mailer::current() {
    return slot();
}
void Mailer::install(Mailer* mailer) {
    slot() = mailer;
}

}  // namespace platform
