#include "game/diagnostics/LogRedaction.h"

#include <cctype>
#include <regex>

namespace game {

namespace {
constexpr const char* REDACTED = "[redacted]";

bool MixesLettersAndDigits(const std::string& run) {
    bool letter = false, digit = false;
    for (unsigned char c : run) {
        letter = letter || std::isalpha(c) != 0;
        digit = digit || std::isdigit(c) != 0;
    }
    return letter && digit;
}
} // namespace

std::string RedactSecrets(const std::string& text) {
    // Named values first, so the name stays readable and only the value goes.
    static const std::regex named(
        R"re(\b([A-Za-z0-9_.\-]*(key|token|secret|password|passwd|auth|bearer|idfa|gaid|advertising_?id|device_?id|user_?id|install(ation)?_?id|app_?id|unit_?id|ad_?id))(\s*["']?\s*[:=]\s*["']?|\s+)([^\s"',;&}\])]+))re",
        std::regex::icase);
    static const std::regex uuid(R"re(\b[0-9a-fA-F]{8}-[0-9a-fA-F]{4}-[0-9a-fA-F]{4}-[0-9a-fA-F]{4}-[0-9a-fA-F]{12}\b)re");
    static const std::regex hex(R"re(\b[0-9a-fA-F]{16,}\b)re");
    static const std::regex opaque(R"re([A-Za-z0-9_\-+=]{24,})re");

    std::string out;
    // A name followed by a plain word ("key was") is not a secret: only values that look like
    // one (a digit, or long) are replaced after a bare space.
    {
        std::string result;
        auto begin = std::sregex_iterator(text.begin(), text.end(), named);
        size_t last = 0;
        for (auto it = begin; it != std::sregex_iterator(); ++it) {
            const std::smatch& m = *it;
            std::string separator = m[4].str();
            std::string value = m[5].str();
            bool spaceOnly = separator.find_first_not_of(" \t") == std::string::npos;
            bool looksSecret = !spaceOnly || value.size() >= 12 ||
                               value.find_first_of("0123456789") != std::string::npos;
            if (!looksSecret || value == REDACTED)
                continue;
            size_t start = static_cast<size_t>(m.position(0));
            result += text.substr(last, start - last);
            result += m[1].str() + separator + REDACTED;
            last = start + static_cast<size_t>(m.length(0));
        }
        result += text.substr(last);
        out = std::move(result);
    }
    out = std::regex_replace(out, uuid, REDACTED);
    out = std::regex_replace(out, hex, REDACTED);
    std::string result;
    size_t last = 0;
    for (auto it = std::sregex_iterator(out.begin(), out.end(), opaque); it != std::sregex_iterator(); ++it) {
        if (!MixesLettersAndDigits(it->str()))
            continue;
        size_t start = static_cast<size_t>(it->position(0));
        result += out.substr(last, start - last) + REDACTED;
        last = start + static_cast<size_t>(it->length(0));
    }
    result += out.substr(last);
    return result;
}

} // namespace game
