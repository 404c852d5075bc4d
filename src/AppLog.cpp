/*
 * Keeps the run's log in one static string and carries it over to the next run through a file.
 * Lines pass through append(), which trims old text and masks registered secrets before storing.
 * save() writes the previous run's text and this run's under two markers, then mails the file;
 * init() later reads back the part after the second marker. The redaction helpers work by key name
 * and return copies, so callers apply them before logging.
 */
#include "AppLog.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <fstream>
#include <sstream>
#include <system_error>

#include "platform/core/Folders.h"
#include "platform/core/Mailer.h"

#ifndef MATCH3_LOG_MAIL_TO
#define MATCH3_LOG_MAIL_TO ""
#endif

void AppLog::append(const std::string& line) {
    // A long session (or a headless run of thousands of turns) logs a line per swap and fall: keep the
    // newest part only, cut at a line break, so the log cannot grow without bound.
    if (_log.size() + line.size() > MAX_LOG_SIZE) {
        // The search starts at the middle, so at least the older half goes and the rest begins
        // with a whole line. With no line break there, the entire log is dropped.
        const size_t cut = _log.find('\n', _log.size() / 2);
        _log.erase(0, cut == std::string::npos ? _log.size() : cut + 1);
    }
    if (_secrets.empty()) {
        _log += line;
        return;
    }
    std::string clean = line;
    for (const auto& secret : _secrets) {
        // The search resumes after the inserted mask, so replaced text is not scanned again.
        for (size_t at = clean.find(secret); at != std::string::npos;
             at = clean.find(secret, at + std::char_traits<char>::length(REDACTED)))
            clean.replace(at, secret.size(), REDACTED);
    }
    _log += clean;
}

void AppLog::addSecret(std::string_view value) {
    if (value.size() < MIN_SECRET_SIZE) return;
    if (std::find(_secrets.begin(), _secrets.end(), value) != _secrets.end()) return;
    // The front is the oldest entry. A repeated value returned above without moving, so age counts
    // from its first registration.
    if (_secrets.size() == MAX_SECRETS) _secrets.erase(_secrets.begin());
    _secrets.emplace_back(value);
}

// With markers around A and B, as in "old NEW_LOG A NEW_LOG B", this returns A with its
// surrounding blanks and line breaks.
std::string AppLog::previousLogIn(std::string_view fileText) {
    const std::string_view marker(NEW_LOG);
    const size_t first = fileText.find(marker);
    if (first == std::string_view::npos) return {};
    const size_t from = first + marker.size();
    const size_t next = fileText.find(marker, from);
    return std::string(
        fileText.substr(from, next == std::string_view::npos ? std::string_view::npos : next - from));
}

void AppLog::init() {
    // Cleared first, so each early return below leaves no stale text.
    _previousSessionLog.clear();
    const auto folder = platform::Folders::documents();
    if (folder.empty()) return;
    std::ifstream in(folder / FILE_NAME, std::ios::binary);
    if (!in) return;
    std::ostringstream text;
    text << in.rdbuf();
    if (in.bad()) return;
    _previousSessionLog = previousLogIn(text.str());
}

bool AppLog::save() {
    const auto folder = platform::Folders::documents();
    const auto file = folder / FILE_NAME;
    std::string error;
    if (folder.empty()) {
        error = ": there is no documents folder (no home folder)";
    } else {
        std::error_code ec;
        std::filesystem::create_directories(file.parent_path(), ec);
        std::ofstream out(file, std::ios::binary | std::ios::trunc);
        out << OLD_LOG << "\n\n" << _previousSessionLog << "\n\n" << NEW_LOG << "\n\n" << _log;
        // Closing flushes the buffer, so a late write failure shows in the stream state, and the
        // file is complete before it is mailed.
        out.close();
        if (!out) error = "cannot write " + file.string();
    }
    if (error.empty()) {
        if (auto* mailer = platform::Mailer::current()) {
            mailer->send({MATCH3_LOG_MAIL_TO, MAIL_SUBJECT, MAIL_BODY, file}, error);
        } else {
            error = "no e-mail facility";
        }
    }
    if (error.empty()) return true;
    // Appended after the file was written, so this line reaches the file only with a later save.
    append("[AppLog] Saving log error" + error + "\n");
    return false;
}

bool AppLog::isSecretKey(std::string_view key) {
    static constexpr std::array<std::string_view, 7> SECRET = {
        "token", "access_token", "secret", "session_secret_key", "sig", "signature", "purchase_token"};
    return std::any_of(SECRET.begin(), SECRET.end(), [&](std::string_view s) {
        // Sizes are compared first because std::equal reads as many characters of key as s has.
        // Only key is lowered, so the SECRET entries must stay in lower case.
        return s.size() == key.size() && std::equal(s.begin(), s.end(), key.begin(), [](char a, char b) {
                   return a == std::tolower(static_cast<unsigned char>(b));
               });
    });
}

// A secret key's whole value is replaced, even an object or array; other values are searched
// recursively. A bare scalar has no key and comes back unchanged.
nlohmann::json AppLog::redacted(const nlohmann::json& value) {
    if (value.is_object()) {
        nlohmann::json out = nlohmann::json::object();
        for (const auto& [k, v] : value.items())
            out[k] = isSecretKey(k) ? nlohmann::json(REDACTED) : redacted(v);
        return out;
    }
    if (value.is_array()) {
        nlohmann::json out = nlohmann::json::array();
        for (const auto& v : value) out.push_back(redacted(v));
        return out;
    }
    return value;
}

std::string AppLog::redactedQuery(std::string_view text) {
    std::string out;
    size_t i = 0;
    while (i < text.size()) {
        // A pair starts the text, or follows '?' or '&'.
        const size_t end = text.find_first_of("&#", i);
        const size_t stop = end == std::string_view::npos ? text.size() : end;
        std::string_view pair = text.substr(i, stop - i);
        const size_t q = pair.find('?');
        // Text up to '?' is copied and the rest read again as a pair: "/p?sig=1&a=2" emits "/p?",
        // then "sig=***", then "&a=2".
        if (q != std::string_view::npos) {
            out.append(pair.substr(0, q + 1));
            i += q + 1;
            continue;
        }
        const size_t eq = pair.find('=');
        if (eq != std::string_view::npos && isSecretKey(pair.substr(0, eq))) {
            out.append(pair.substr(0, eq + 1)).append(REDACTED);
        } else {
            out.append(pair);
        }
        if (stop == text.size()) break;
        if (text[stop] == '#') {
            out.append(text.substr(stop));
            break;
        }
        out.push_back('&');
        i = stop + 1;
    }
    return out;
}
