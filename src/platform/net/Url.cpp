/*
 * Splits http and https addresses into parts, and converts text to and from percent encoding.
 * parse cuts from the left: scheme, authority, then path, query and fragment, which stay encoded.
 * variables splits a query into pairs and passes names and values through decode.
 */
#include "platform/net/Url.h"

#include <algorithm>
#include <cctype>

namespace platform {

namespace {

std::string lower(std::string_view s) {
    std::string out(s);
    std::transform(out.begin(), out.end(), out.begin(), [](unsigned char c) { return std::tolower(c); });
    return out;
}

// The value of a hexadecimal digit in either case, or -1 for another character.
int hexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

}  // namespace

std::optional<Url> Url::parse(std::string_view text) {
    const size_t schemeEnd = text.find("://");
    if (schemeEnd == std::string_view::npos) return std::nullopt;
    Url url;
    url.scheme = lower(text.substr(0, schemeEnd));
    if (url.scheme == "https") {
        url.port = 443;
    } else if (url.scheme == "http") {
        url.port = 80;
    } else {
        return std::nullopt;
    }
    std::string_view rest = text.substr(schemeEnd + 3);
    // Ending the authority here keeps an '@' or ':' in the path or query from being read as part
    // of the host.
    const size_t authorityEnd = std::min(rest.find_first_of("/\\?#"), rest.size());
    std::string_view authority = rest.substr(0, authorityEnd);
    rest = rest.substr(authorityEnd);
    // User information, up to the last '@', is dropped.
    if (const size_t at = authority.rfind('@'); at != std::string_view::npos)
        authority = authority.substr(at + 1);
    std::string_view portText;
    // An IPv6 host contains colons, so the port is looked for after the closing bracket, and the
    // brackets stay in host.
    if (authority.starts_with('[')) {
        const size_t close = authority.find(']');
        if (close == std::string_view::npos) return std::nullopt;
        url.host = lower(authority.substr(0, close + 1));
        portText = authority.substr(close + 1);
    } else {
        const size_t colon = authority.find(':');
        url.host = lower(authority.substr(0, colon));
        portText = colon == std::string_view::npos ? std::string_view() : authority.substr(colon);
    }
    if (url.host.empty()) return std::nullopt;
    if (!portText.empty()) {
        if (portText.front() != ':') return std::nullopt;
        portText.remove_prefix(1);
        // Five digits at most keep stoi within int; a colon without digits is refused.
        if (portText.empty() || portText.size() > 5 ||
            !std::all_of(portText.begin(), portText.end(), [](char c) { return c >= '0' && c <= '9'; }))
            return std::nullopt;
        url.port = std::stoi(std::string(portText));
    }
    // The fragment goes first, so a '?' inside it starts no query: "/a#b?c" gives path "/a" and
    // fragment "b?c".
    const size_t hash = rest.find('#');
    if (hash != std::string_view::npos) {
        url.fragment = std::string(rest.substr(hash + 1));
        rest = rest.substr(0, hash);
    }
    const size_t question = rest.find('?');
    if (question != std::string_view::npos) {
        url.query = std::string(rest.substr(question + 1));
        rest = rest.substr(0, question);
    }
    url.path = rest.empty() ? "/" : std::string(rest);
    return url;
}

std::string Url::encode(std::string_view text) {
    static constexpr char DIGITS[] = "0123456789ABCDEF";
    std::string out;
    out.reserve(text.size() * 3);
    // Works byte by byte, so a UTF-8 "é" becomes "%C3%A9"; a space becomes "%20", not '+'.
    for (const char ch : text) {
        const auto c = static_cast<unsigned char>(ch);
        if (std::isalnum(c) || c == '-' || c == '.' || c == '_' || c == '~') {
            out.push_back(ch);
        } else {
            out.push_back('%');
            out.push_back(DIGITS[c >> 4]);
            out.push_back(DIGITS[c & 0xf]);
        }
    }
    return out;
}

std::string Url::decode(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '+') {
            // An incomplete or invalid escape is copied as it stands, so "100%" is unchanged.
            out.push_back(' ');
        } else if (c == '%' && i + 2 < text.size() && hexValue(text[i + 1]) >= 0 &&
                   hexValue(text[i + 2]) >= 0) {
            // "%41" gives 4 * 16 + 1 = 65, the letter A.
            out.push_back(static_cast<char>(hexValue(text[i + 1]) * 16 + hexValue(text[i + 2])));
            i += 2;
        } else {
            out.push_back(c);
        }
    }
    return out;
}

// Splits before decoding, so an encoded '&' or '=' stays inside its value. A repeated name keeps
// the last value and a nameless pair is skipped: "a=1&b&a=2&=3" gives a = "2" and an empty b.
std::map<std::string, std::string> Url::variables(std::string_view text) {
    std::map<std::string, std::string> out;
    while (!text.empty()) {
        const size_t amp = std::min(text.find('&'), text.size());
        const std::string_view pair = text.substr(0, amp);
        text = amp < text.size() ? text.substr(amp + 1) : std::string_view();
        if (pair.empty()) continue;
        const size_t eq = pair.find('=');
        std::string name = decode(pair.substr(0, eq));
        if (name.empty()) continue;
        out[std::move(name)] = eq == std::string_view::npos ? std::string() : decode(pair.substr(eq + 1));
    }
    return out;
}

}  // namespace platform
