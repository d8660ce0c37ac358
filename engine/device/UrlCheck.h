#pragma once
// The rule for which links the game may hand to the system's browser.

#include <string_view>

namespace engine {

/// True only for a plain web link: "http://" or "https://" (scheme in any letter case), then a
/// host of letters, digits, '-' and '.' (or a bracketed IPv6 address), an optional numeric port
/// 1-65535, then an optional path, query or fragment. Everything must be printable ASCII
/// without spaces (so no leading or trailing blanks, line breaks or raw non-ASCII), at most
/// 2048 characters, with no user-info ('@' before the host) and no backslash anywhere, which
/// browsers read in ways that differ from the text. Other schemes (file:, javascript:, mailto:,
/// app deep links) and lookalikes such as "http:/x" are refused.
bool IsOpenableUrl(std::string_view url);

/// The scheme of `url` (text before the first ':'), when it is a well-formed scheme name;
/// empty otherwise. For messages that must not repeat a whole refused link.
std::string_view UrlScheme(std::string_view url);

} // namespace engine
