#pragma once
#include <string>

#include "platform/core/Text.h"

// The diagnostic log of the run: lines kept in memory. Nothing is written to a file or a console
// as lines are added. Tokens, access tokens and keys are never passed to it.
class AppLog {
  public:
    static constexpr const char* FILE_NAME = "quorva_log.txt";
    static constexpr const char* NEW_LOG = "******NEW_LOG******";
    static constexpr const char* OLD_LOG = "******OLD_LOG******";

    // One line: each value in its text form followed by a blank, then a line break.
    template <class... Args>
    static void tr(const Args&... args) {
        std::string line;
        ((line += platform::toText(args), line += ' '), ...);
        line += '\n';
        append(line);
    }

    static const std::string& text() { return _log; }
    static const std::string& previousSessionLog() { return _previousSessionLog; }
    static void setPreviousSessionLog(std::string s) { _previousSessionLog = std::move(s); }
    // Forgets this run's lines; for tests.
    static void clear() { _log.clear(); }

  private:
    static void append(const std::string& line);
    static inline std::string _log;
    static inline std::string _previousSessionLog;
};
