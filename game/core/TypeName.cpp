/*
 * Turns a std::type_info into a short type name by demangling it and cutting the enclosing scopes.
 */
#include "game/core/TypeName.h"

#include <cstdlib>
#include <cxxabi.h>
#include <memory>

namespace game {

std::string ReadableTypeName(const std::type_info& type) {
    int status = 0;
    // __cxa_demangle returns a malloc'ed buffer, so it must be released with std::free.
    std::unique_ptr<char, void (*)(void*)> demangled(
        abi::__cxa_demangle(type.name(), nullptr, nullptr, &status), std::free);
    std::string full = status == 0 && demangled ? demangled.get() : type.name();
    // Drop every qualifier outside template arguments and parentheses, e.g. in
    // "(anonymous namespace)::Foo" or "game::Bar<game::Baz>".
    size_t start = 0;
    int depth = 0;
    for (size_t i = 0; i < full.size(); ++i) {
        char c = full[i];
        if (c == '<' || c == '(')
            ++depth;
        else if (c == '>' || c == ')')
            --depth;
        else if (depth == 0 && c == ':' && i + 1 < full.size() && full[i + 1] == ':') {
            // For "game::Bar<game::Baz>" start becomes 6; the inner "::" is at depth 1 and
            // ignored, leaving "Bar<game::Baz>".
            start = i + 2;
            ++i;
        }
    }
    return full.substr(start);
}

} // namespace game
