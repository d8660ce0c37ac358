/*
 * Reads a remote configuration template from JSON and works out the values that apply to one
 * device. Parse takes the conditions first, because a parameter's conditional values must name one
 * of them, and then checks the parameter values against their declared type. It stops at the first
 * problem and returns nothing, so a half-read template does not get out. Evaluate later tests the
 * conditions in template order and lets the first match decide each parameter.
 */
#include "sdk/remoteconfig/RemoteConfigTemplate.h"

#include <string_view>

#include <nlohmann/json.hpp>

#include "sdk/remoteconfig/RemoteConfigValue.h"

namespace sdk {

namespace {

// Reads {"value": "..."} or {"useInAppDefault": true}; false with `error` otherwise.
bool ReadValue(const nlohmann::json& node, const std::string& where, std::optional<std::string>& out,
               std::string& error) {
    if (!node.is_object()) {
        error = where + " is not an object";
        return false;
    }
    // Only a boolean true counts, and it wins over a "value" beside it; with false, the node still
    // needs a "value".
    if (auto it = node.find("useInAppDefault"); it != node.end() && it->is_boolean() && it->get<bool>()) {
        // From here to Evaluate, an empty optional means that the in-app default applies.
        out.reset();
        return true;
    }
    auto it = node.find("value");
    if (it == node.end() || !it->is_string()) {
        error = where + " has no text \"value\"";
        return false;
    }
    out = it->get<std::string>();
    return true;
}

// Spaces, tabs and line breaks, as JavaScript-like expressions allow around their parts.
bool IsSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v'; }

// Only the ends of the view move, so the result points into the caller's text and is valid just as
// long.
std::string_view Trim(std::string_view text) {
    while (!text.empty() && IsSpace(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && IsSpace(text.back()))
        text.remove_suffix(1);
    return text;
}

// One term of a condition: `true`, `false`, or `device.os == 'x'` / `app.version == 'x'`.
// Read by hand in one pass: the server's text may be long, and a backtracking regular
// expression walks it recursively, one stack frame per character.
bool ReadTerm(std::string_view term, std::string& subject, std::string& value) {
    term = Trim(term);
    // The literals are stored as subjects without a value, which Holds recognises by name.
    if (term == "true" || term == "false") {
        subject = term;
        value.clear();
        return true;
    }
    for (std::string_view name : {std::string_view("device.os"), std::string_view("app.version")}) {
        if (term.substr(0, name.size()) != name)
            continue;
        // Whatever follows the name must start with ==, so a longer name such as device.osx fails
        // at its x.
        std::string_view rest = Trim(term.substr(name.size()));
        if (rest.substr(0, 2) != "==")
            return false;
        rest = Trim(rest.substr(2));
        // The length test matters for a lone quote, which is both first and last character: the
        // subtraction of 2 below would wrap around.
        if (rest.size() < 2 || rest.front() != '\'' || rest.back() != '\'')
            return false;
        std::string_view quoted = rest.substr(1, rest.size() - 2);
        // An inner quote means more than one literal. In device.os == 'a' || device.os == 'b' the
        // outer quotes match, and only this test refuses the term.
        if (quoted.find('\'') != std::string_view::npos)
            return false;
        subject = name;
        value = quoted;
        return true;
    }
    return false;
}

// For NUMBER the conversion is run only to see whether it throws, and its result is dropped. JSON
// accepts any valid document, a bare number included, and STRING falls through to true.
bool MatchesType(const std::string& text, const std::string& type) {
    try {
        if (type == "NUMBER")
            RemoteConfigValue(text, ValueSource::Remote).DoubleValue();
        else if (type == "BOOLEAN")
            return text == "true" || text == "false";
        else if (type == "JSON")
            return !nlohmann::json::parse(text, nullptr, false).is_discarded();
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

} // namespace

std::optional<RemoteConfigTemplate> RemoteConfigTemplate::Parse(const std::string& text, std::string& error) {
    nlohmann::json root = nlohmann::json::parse(text, nullptr, false);
    if (root.is_discarded()) {
        error = "the template is not valid JSON";
        return std::nullopt;
    }
    if (!root.is_object() || !root.contains("parameters") || !root["parameters"].is_object()) {
        error = "the template has no \"parameters\" object";
        return std::nullopt;
    }
    RemoteConfigTemplate result;
    // The list may be left out, but then any conditional value further down is refused as naming
    // an unknown condition.
    if (auto conditions = root.find("conditions"); conditions != root.end()) {
        if (!conditions->is_array()) {
            error = "\"conditions\" is not a list";
            return std::nullopt;
        }
        for (const auto& c : *conditions) {
            if (!c.is_object() || !c.contains("name") || !c["name"].is_string() || !c.contains("expression") ||
                !c["expression"].is_string()) {
                error = "a condition lacks a text \"name\" or \"expression\"";
                return std::nullopt;
            }
            Condition condition{c["name"].get<std::string>(), {}};
            std::string expression = c["expression"].get<std::string>();
            size_t start = 0;
            // The bound includes the end of the text, so an empty expression or one ending in &&
            // still yields an empty term, which ReadTerm refuses. For "true &&" the second round
            // starts at 7, equal to the size.
            while (start <= expression.size()) {
                size_t and_ = expression.find("&&", start);
                // The split happens before quotes are looked at, so a quoted value that contains
                // && is cut in two and refused.
                std::string term = expression.substr(start, and_ == std::string::npos ? std::string::npos : and_ - start);
                std::string subject;
                std::string value;
                if (ReadTerm(term, subject, value))
                    condition.terms.emplace_back(std::move(subject), std::move(value));
                else {
                    error = "condition '" + condition.name + "' has an expression this service cannot read: " +
                            expression;
                    return std::nullopt;
                }
                if (and_ == std::string::npos)
                    break;
                start = and_ + 2;
            }
            // The order of this list is the priority that Evaluate follows.
            result._conditions.push_back(std::move(condition));
        }
    }
    for (const auto& [key, node] : root["parameters"].items()) {
        const std::string where = "parameter '" + key + "'";
        if (!node.is_object() || !node.contains("defaultValue")) {
            error = where + " has no \"defaultValue\"";
            return std::nullopt;
        }
        // Read by hand: nlohmann's value() throws on a member of another kind, and this runs on
        // the fetch's worker thread, where an escaping exception ends the game.
        std::string type = "STRING";
        if (auto it = node.find("valueType"); it != node.end()) {
            if (!it->is_string()) {
                error = where + " has a valueType that is not a text";
                return std::nullopt;
            }
            type = it->get<std::string>();
        }
        if (type != "STRING" && type != "NUMBER" && type != "BOOLEAN" && type != "JSON") {
            error = where + " has the unknown valueType '" + type + "'";
            return std::nullopt;
        }
        Parameter parameter;
        if (!ReadValue(node["defaultValue"], where + "'s defaultValue", parameter.defaultValue, error))
            return std::nullopt;
        if (auto cv = node.find("conditionalValues"); cv != node.end()) {
            if (!cv->is_object()) {
                error = where + "'s conditionalValues is not an object";
                return std::nullopt;
            }
            for (const auto& [name, value] : cv->items()) {
                // A misspelt condition name is refused here; otherwise its value would silently
                // not be used.
                bool known = false;
                for (const Condition& c : result._conditions)
                    known = known || c.name == name;
                if (!known) {
                    error = where + " names the unknown condition '" + name + "'";
                    return std::nullopt;
                }
                std::optional<std::string> text;
                if (!ReadValue(value, where + "'s value for '" + name + "'", text, error))
                    return std::nullopt;
                parameter.conditional[name] = text;
            }
        }
        // An empty optional passes, since it holds no text to compare with the type.
        auto check = [&](const std::optional<std::string>& text) { return !text || MatchesType(*text, type); };
        bool typed = check(parameter.defaultValue);
        for (const auto& [name, text] : parameter.conditional)
            typed = typed && check(text);
        if (!typed) {
            error = where + " holds a value that is not a valid " + type;
            return std::nullopt;
        }
        result._parameters[key] = std::move(parameter);
    }
    return result;
}

// The terms are joined by "and": the first that fails decides, and "true" matches none of the
// tests and so passes. Values are compared as exact text, so '1.2' does not match version 1.2.0.
bool RemoteConfigTemplate::Holds(const Condition& condition, const ConditionContext& context) {
    for (const auto& [subject, value] : condition.terms) {
        if (subject == "false")
            return false;
        if (subject == "device.os" && value != context.platform)
            return false;
        if (subject == "app.version" && value != context.appVersion)
            return false;
    }
    return true;
}

std::map<std::string, std::string> RemoteConfigTemplate::Evaluate(const ConditionContext& context) const {
    std::map<std::string, std::string> values;
    for (const auto& [key, parameter] : _parameters) {
        std::optional<std::string> chosen = parameter.defaultValue;
        // Walks the template's list and not the parameter's own values, because the list's order
        // decides. If conditions A and B both hold, in that order, and the parameter has a value
        // for each, it gets A's.
        for (const Condition& condition : _conditions) {
            auto it = parameter.conditional.find(condition.name);
            if (it != parameter.conditional.end() && Holds(condition, context)) {
                // The match may carry an empty optional; it still replaces the template's default
                // and ends the search.
                chosen = it->second;
                break;
            }
        }
        // A key without a chosen text is left out of the result, which leaves room for the in-app
        // default.
        if (chosen)
            values[key] = *chosen;
    }
    return values;
}

} // namespace sdk
