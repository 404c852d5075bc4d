#pragma once
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/core/Text.h"

// The diagnostic log of the run: lines kept in memory. Nothing is written to a file or a console
// as lines are added. Tokens, access tokens, secrets and signatures never reach it: whoever logs a
// request or an answer logs its redacted() form.
class AppLog {
  public:
    static constexpr const char* FILE_NAME = "quorva_log.txt";
    static constexpr const char* NEW_LOG = "******NEW_LOG******";
    static constexpr const char* OLD_LOG = "******OLD_LOG******";
    // This run's log keeps at most this many bytes, its newest lines.
    static constexpr size_t MAX_LOG_SIZE = 4u << 20;
    static constexpr const char* MAIL_SUBJECT = "Quorva App LOG";
    static constexpr const char* MAIL_BODY = "Hi, look at a bug!";
    static constexpr const char* REDACTED = "***";

    // Reads back the previous run's log from the documents folder (platform::Folders): the piece
    // after the first NEW_LOG marker up to the next one or the end. Any failure leaves it empty.
    static void init();

    // Whether lines are kept. A run that wants none (a headless play that drops its lines after
    // every turn) turns this off, and tr() then builds no line at all.
    static void setKeeping(bool on) { _keeping = on; }
    static bool keeping() { return _keeping; }

    // One line: each value in its text form followed by a blank, then a line break.
    template <class... Args>
    static void tr(const Args&... args) {
        if (!_keeping) return;
        std::string line;
        ((line += platform::toText(args), line += ' '), ...);
        line += '\n';
        append(line);
    }

    // Writes the log file (both sections) to the documents folder and mails it through the
    // installed platform::Mailer; a failure is written to the log itself. False on failure.
    static bool save();

    // A copy of a JSON value whose secret fields (token, access_token, secret, session_secret_key,
    // sig, signature, purchase_token, at any depth, in any letter case) read "***".
    static nlohmann::json redacted(const nlohmann::json& value);
    // The same for a query string or a URL with one: the values of those keys become "***".
    static std::string redactedQuery(std::string_view text);
    static bool isSecretKey(std::string_view key);
    // A secret value handed out at run time (a server token): from now on it reads REDACTED wherever it
    // shows up in a line, also inside texts that no key names, such as a server's error page or a
    // transport's error text. The most recent MAX_SECRETS are kept; values shorter than
    // MIN_SECRET_SIZE are not taken, as they would blank out ordinary words.
    static void addSecret(std::string_view value);
    static void forgetSecrets() { _secrets.clear(); }
    static constexpr size_t MAX_SECRETS = 32;
    static constexpr size_t MIN_SECRET_SIZE = 6;

    static const std::string& text() { return _log; }
    static const std::string& previousSessionLog() { return _previousSessionLog; }
    static void setPreviousSessionLog(std::string s) { _previousSessionLog = std::move(s); }
    // The previous log as found in a log file's text.
    static std::string previousLogIn(std::string_view fileText);
    // Forgets this run's lines; for tests.
    static void clear() { _log.clear(); }

  private:
    static void append(const std::string& line);
    static inline bool _keeping = true;
    static inline std::string _log;
    static inline std::string _previousSessionLog;
    static inline std::vector<std::string> _secrets;
};
