#pragma once
#include <exception>
#include <functional>

namespace platform {

// The runtime's last stop for an error thrown out of the game's code that the runtime called: an event
// listener, a timer or delayed call, a tween's callback, a pass of the frame loop. With a handler
// installed the error goes to it and the runtime goes on with its next call, so one faulty handler
// does not end the run; without one the error goes on up as it always did.
class UncaughtErrors {
  public:
    using Handler = std::function<void(std::exception_ptr)>;

    static void setHandler(Handler handler);  // an empty one removes it
    static bool hasHandler();

    // Runs fn; an error that leaves it is reported.
    template <class F>
    static void run(F&& fn) {
        try {
            fn();
        } catch (...) {
            report(std::current_exception());
        }
    }
    // Hands the error to the handler, or rethrows it when there is none. An error of the handler
    // itself is dropped, so that reporting cannot loop.
    static void report(std::exception_ptr error);
};

}  // namespace platform
