#pragma once
// The server side of remote configuration: a template in the service's own JSON format,
// checked when read and evaluated for one app instance.

#include <map>
#include <optional>
#include <string>
#include <vector>

namespace sdk {

/// What a condition may look at.
struct ConditionContext {
    std::string platform = "linux"; ///< compared by `device.os == '...'`
    std::string appVersion;         ///< compared by `app.version == '...'`
};

/// {"conditions":[{"name":..,"expression":..}], "parameters":{"key":{"defaultValue":{"value":".."}
/// or {"useInAppDefault":true}, "conditionalValues":{"cond":{"value":".."}}, "valueType":
/// "STRING"|"NUMBER"|"BOOLEAN"|"JSON"}}}. Expressions: `true`, `false`, `device.os == 'x'`,
/// `app.version == 'x'`, joined by `&&`. The first condition in list order that holds and that
/// the parameter has decides its value.
class RemoteConfigTemplate {
public:
    /// The template, or nothing with `error` naming the first problem: not JSON, wrong shape,
    /// a value that does not match its type, an unknown condition or expression.
    static std::optional<RemoteConfigTemplate> Parse(const std::string& text, std::string& error);

    /// Every key's value for this app instance; keys left to the in-app default are absent.
    std::map<std::string, std::string> Evaluate(const ConditionContext& context) const;

private:
    struct Condition {
        std::string name;
        std::vector<std::pair<std::string, std::string>> terms; ///< (subject, value); subject "true"/"false" alone
    };
    struct Parameter {
        std::optional<std::string> defaultValue; ///< empty: use the in-app default
        std::map<std::string, std::optional<std::string>> conditional;
    };
    static bool Holds(const Condition& condition, const ConditionContext& context);

    std::vector<Condition> _conditions;
    std::map<std::string, Parameter> _parameters;
};

} // namespace sdk
