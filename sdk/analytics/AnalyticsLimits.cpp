/*
 * Checks names and measures text against the analytics service's limits, keeping no state between
 * calls. IsValidName judges only the form of a name, so reserved names need their own check:
 * "first_open" passes it and is caught by IsReservedEventName.
 */
#include "sdk/analytics/AnalyticsLimits.h"

#include <array>

namespace sdk {

namespace {
bool IsLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
bool IsDigit(char c) { return c >= '0' && c <= '9'; }
} // namespace

size_t AnalyticsLimits::Length(std::string_view text) {
    size_t n = 0;
    // UTF-8 continuation bytes have the top bits 10 and are not counted. "é" is 0xC3 0xA9: the
    // first byte counts and the second does not, giving 1.
    for (unsigned char c : text)
        n += (c & 0xC0) != 0x80 ? 1 : 0;
    return n;
}

bool AnalyticsLimits::IsValidName(std::string_view name, size_t maxLength) {
    // Bytes can stand for characters here, as the loop below refuses everything outside ASCII. The
    // empty test must come before name[0].
    if (name.empty() || name.size() > maxLength || !IsLetter(name[0]))
        return false;
    for (char c : name)
        if (!IsLetter(c) && !IsDigit(c) && c != '_')
            return false;
    for (std::string_view prefix : {"firebase_", "google_", "ga_"})
        if (name.starts_with(prefix))
            return false;
    return true;
}

bool AnalyticsLimits::IsReservedEventName(std::string_view name) {
    // Keep the count equal to the list: a larger one would add empty entries, which match an empty
    // name.
    static constexpr std::array<std::string_view, 31> RESERVED = {
        "ad_activeview", "ad_click", "ad_exposure", "ad_query", "ad_reward", "adunit_exposure",
        "app_background", "app_clear_data", "app_exception", "app_remove", "app_store_refund",
        "app_store_subscription_cancel", "app_store_subscription_convert", "app_store_subscription_renew",
        "app_upgrade", "app_update", "dynamic_link_app_open", "dynamic_link_app_update",
        "dynamic_link_first_open", "error", "first_open", "first_visit", "in_app_purchase",
        "notification_dismiss", "notification_foreground", "notification_open", "notification_receive",
        "os_update", "session_start", "session_start_with_rollout", "user_engagement"};
    for (std::string_view reserved : RESERVED)
        if (name == reserved)
            return true;
    return false;
}

bool AnalyticsLimits::IsReservedUserPropertyName(std::string_view name) {
    return name == "first_open_time" || name == "last_deep_link_referrer" || name == "user_id";
}

} // namespace sdk
