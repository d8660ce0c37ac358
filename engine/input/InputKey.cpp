/*
 * Gives each key its fixed text, which script parsing also matches against, so renaming one
 * changes what scripts must say.
 */
#include "engine/input/InputKey.h"

namespace engine {

const char* InputKeyName(InputKey key) {
    switch (key) {
    case InputKey::Back:
        return "Back";
    case InputKey::A:
        return "A";
    case InputKey::B:
        return "B";
    case InputKey::W:
        return "W";
    case InputKey::S:
        return "S";
    case InputKey::R:
        return "R";
    }
    return "?";
}

} // namespace engine
