/*
 * Decides whether a text is a plain http or https link by taking it apart from left to right.
 * IsOpenableUrl first limits length and characters, then splits off the scheme, the authority and
 * an optional port, and hands each piece to a small checker. The first piece that fails refuses
 * the whole link. Nothing is copied: the pieces are views into the caller's text, as is the result
 * of UrlScheme.
 */
#include "engine/device/UrlCheck.h"

#include "engine/core/TextCompare.h"

#include <cctype>

namespace engine {

namespace {

constexpr size_t MAX_URL_LENGTH = 2048;

bool IsHostName(std::string_view host) {
    if (host.empty() || host.front() == '.' || host.front() == '-' ||
        host.find("..") != std::string_view::npos)
        return false;
    // The cast matters: isalnum is undefined for a negative char.
    for (char c : host)
        if (!std::isalnum(static_cast<unsigned char>(c)) && c != '-' && c != '.')
            return false;
    return true;
}

bool IsBracketedIpv6(std::string_view host) {
    // Four characters is the length of "[::]", the shortest bracketed address.
    if (host.size() < 4 || host.front() != '[' || host.back() != ']')
        return false;
    for (char c : host.substr(1, host.size() - 2))
        if (!std::isxdigit(static_cast<unsigned char>(c)) && c != ':' && c != '.')
            return false;
    return true;
}

bool IsPort(std::string_view port) {
    // Five digits at most keep the value at 99999 or below, so the sum cannot overflow before the
    // range test.
    if (port.empty() || port.size() > 5)
        return false;
    unsigned value = 0;
    for (char c : port) {
        if (!std::isdigit(static_cast<unsigned char>(c)))
            return false;
        value = value * 10 + static_cast<unsigned>(c - '0');
    }
    return value >= 1 && value <= 65535;
}

} // namespace

std::string_view UrlScheme(std::string_view url) {
    size_t colon = url.find(':');
    if (colon == std::string_view::npos || colon == 0 || colon > 32)
        return {};
    std::string_view scheme = url.substr(0, colon);
    if (!std::isalpha(static_cast<unsigned char>(scheme.front())))
        return {};
    for (char c : scheme)
        if (!std::isalnum(static_cast<unsigned char>(c)) && c != '+' && c != '-' && c != '.')
            return {};
    return scheme;
}

bool IsOpenableUrl(std::string_view url) {
    if (url.empty() || url.size() > MAX_URL_LENGTH)
        return false;
    for (char c : url) {
        auto u = static_cast<unsigned char>(c);
        if (u <= 0x20 || u >= 0x7F || c == '\\')
            return false;
    }
    std::string_view scheme = UrlScheme(url);
    if (!EqualsIgnoreCase(scheme, "http") && !EqualsIgnoreCase(scheme, "https"))
        return false;
    // A scheme was found, so a colon follows it and the extra 1 skips it.
    std::string_view rest = url.substr(scheme.size() + 1);
    if (rest.substr(0, 2) != "//")
        return false;
    rest.remove_prefix(2);
    // Without a path, query or fragment the search gives npos and substr keeps everything. An '@'
    // after the first of these is allowed.
    std::string_view authority = rest.substr(0, rest.find_first_of("/?#"));
    if (authority.empty() || authority.find('@') != std::string_view::npos)
        return false;
    std::string_view host = authority;
    size_t portColon = authority.rfind(':');
    size_t ipv6End = authority.rfind(']');
    // A colon inside brackets belongs to the address: "[::1]" has its last colon before ']' and no
    // port, while "[::1]:80" splits into "[::1]" and "80".
    if (portColon != std::string_view::npos && (ipv6End == std::string_view::npos || portColon > ipv6End)) {
        if (!IsPort(authority.substr(portColon + 1)))
            return false;
        host = authority.substr(0, portColon);
    }
    return IsHostName(host) || IsBracketedIpv6(host);
}

} // namespace engine
