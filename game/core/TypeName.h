#pragma once
// Readable class names for objects the game creates on its own (e.g. "SoundManager_AutoCreated").

#include <concepts>
#include <string>
#include <string_view>
#include <typeinfo>

namespace game {

/// The unqualified class name of `type` ("game::SoundManager" -> "SoundManager"); template
/// arguments are kept as the compiler spells them.
std::string ReadableTypeName(const std::type_info& type);

/// A class may name itself with `static constexpr const char* TYPE_NAME`.
template <class T>
concept NamesItsType = requires {
    { T::TYPE_NAME } -> std::convertible_to<std::string_view>;
};

/// T's own TYPE_NAME when it has one, else its demangled, unqualified class name.
template <class T>
std::string TypeName() {
    if constexpr (NamesItsType<T>)
        return std::string(std::string_view(T::TYPE_NAME));
    else
        return ReadableTypeName(typeid(T));
}

} // namespace game
