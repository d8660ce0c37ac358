#pragma once
// Keeps secrets out of the diagnostic log file: ad keys, tokens and device or ad ids.

#include <string>

namespace game {

/// The text with every likely secret replaced by "[redacted]": the value after a name that
/// says key, token, secret, password or an id of a device, user, install, app or ad unit
/// ("sdk_key=...", "token: ..."), UUIDs, runs of 16 or more hex digits (ad unit ids) and
/// opaque runs of 24 or more letters and digits that mix both (keys, tokens). Plain words,
/// numbers and paths pass unchanged. O(length) per pattern.
std::string RedactSecrets(const std::string& text);

} // namespace game
