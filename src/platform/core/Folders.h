#pragma once
#include <filesystem>

namespace platform {

// Where the game keeps what belongs to the user on this machine, after the XDG rules:
// $XDG_DATA_HOME/match3 (else ~/.local/share/match3) holds the key-value store; its "documents"
// subfolder is the application's documents folder and "outbox" collects the mails of the e-mail
// stand-in. Tests point everything at their own folder with setRoot. With neither variable set the
// user has no folder here: every path is empty, and what would be kept there lives for the run only.
class Folders {
  public:
    static std::filesystem::path data();
    static std::filesystem::path documents();
    static std::filesystem::path outbox();
    static void setRoot(std::filesystem::path root);
    static void reset();  // back to the XDG location
};

}  // namespace platform
