#pragma once
// The keys the game reads: the device's back key and the development keyboard keys.

#include <cstddef>
#include <cstdint>

namespace engine {

/// Back is Escape on a desktop and the back button on Android. The letters are development
/// aids (adding stickmen, the level viewer's free camera, a banner size probe).
enum class InputKey : uint8_t { Back, A, B, W, S, R };

inline constexpr size_t INPUT_KEY_COUNT = 6;

/// "Back", "A", "B", "W", "S" or "R".
const char* InputKeyName(InputKey key);

} // namespace engine
