#pragma once
#include <stdexcept>
#include <string>

namespace platform {

// An error of the game's own: a message, a number and a kind name, and the call stack of the place
// that made it, for the log of uncaught errors.
class Error : public std::runtime_error {
  public:
    explicit Error(const std::string& message, int errorID = 0, std::string name = "Error");

    int errorID() const { return _errorID; }
    const std::string& name() const { return _name; }
    const std::string& stackTrace() const { return _stack; }
    // "<name>: <message>".
    std::string toString() const { return _name + ": " + what(); }

  private:
    int _errorID;
    std::string _name;
    std::string _stack;
};

}  // namespace platform
