#pragma once
#include <map>
#include <optional>
#include <string>
#include <string_view>

namespace platform {

// The parts of an absolute URL, and the percent-encoding of its variables.
struct Url {
    std::string scheme;  // lower case
    std::string host;    // lower case, without user info and port
    int port = 0;        // the scheme's default when none is written
    std::string path;    // as written, "/" when empty
    std::string query;   // after '?' up to '#', as written
    std::string fragment;

    // Nothing for a text that is no absolute http(s) URL, or whose port is no number. The authority
    // ends at the first '/', '\', '?' or '#', as browsers read it, so a text cannot hide another host
    // behind a backslash.
    static std::optional<Url> parse(std::string_view text);

    // Scheme, host, port and path alike: the same page, whatever its query or fragment.
    bool samePage(const Url& other) const {
        return scheme == other.scheme && host == other.host && port == other.port && path == other.path;
    }

    // Every byte but the unreserved letters, digits and "-._~" as %XX (upper-case digits): a space is
    // "%20", "+" is "%2B", and a UTF-8 text goes byte by byte.
    static std::string encode(std::string_view text);
    // %XX as its byte and "+" as a space; a broken escape stays as written.
    static std::string decode(std::string_view text);
    // "a=1&b=2" as names and values, decoded; a later repeat of a name wins.
    static std::map<std::string, std::string> variables(std::string_view text);
};

}  // namespace platform
