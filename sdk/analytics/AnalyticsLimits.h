#pragma once
// The analytics service's own limits on names and values, and the error codes it reports when
// a call breaks them.

#include <cstddef>
#include <string>
#include <string_view>

namespace sdk {

/// The service drops what breaks a limit and says so with an "error" event (or an error
/// parameter on the event) carrying one of these codes, rather than failing the call.
class AnalyticsLimits {
public:
    static constexpr size_t MAX_EVENT_NAME = 40;
    static constexpr size_t MAX_PARAM_NAME = 40;
    static constexpr size_t MAX_PARAMS = 25;
    static constexpr size_t MAX_TEXT_VALUE = 100;
    static constexpr size_t MAX_USER_PROPERTY_NAME = 24;
    static constexpr size_t MAX_USER_PROPERTY_VALUE = 36;

    // Error codes of the service's "firebase_error" parameter.
    static constexpr int ERROR_EVENT_NAME = 2;          ///< event not logged
    static constexpr int ERROR_PARAM_NAME = 3;          ///< parameter dropped
    static constexpr int ERROR_PARAM_VALUE_LENGTH = 4;  ///< parameter dropped
    static constexpr int ERROR_TOO_MANY_PARAMS = 5;     ///< parameters past the 25th dropped
    static constexpr int ERROR_USER_PROPERTY_NAME = 6;  ///< user property not set
    static constexpr int ERROR_USER_PROPERTY_VALUE = 7; ///< user property not set

    /// A letter, then letters, digits or underscores, within `maxLength`, no reserved prefix
    /// ("firebase_", "google_", "ga_").
    static bool IsValidName(std::string_view name, size_t maxLength);
    /// Event names the service collects by itself and refuses from the app ("first_open", ...).
    static bool IsReservedEventName(std::string_view name);
    /// User property names the service keeps for itself.
    static bool IsReservedUserPropertyName(std::string_view name);
    /// Length in characters (UTF-8 code points), as the service counts.
    static size_t Length(std::string_view text);
};

} // namespace sdk
