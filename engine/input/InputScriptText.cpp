#include "engine/input/InputScriptText.h"

#include <iterator>
#include <sstream>
#include <vector>

#include "engine/input/InputEvent.h"
#include "engine/input/InputKey.h"

namespace engine {

namespace {

constexpr int64_t SCRIPT_FINGER = 1;

// The forms in the order of Verb, which the parser switches on.
enum class Verb { Down, Move, Up, Drag, Key };
constexpr InputScriptForm FORMS[] = {
    {"down", "X Y", "a finger touches (X, Y)"},
    {"move", "X Y", "the finger moves to (X, Y)"},
    {"up", "", "the finger lifts"},
    {"drag", "X0 Y0 X1 Y1 N", "down, N frames to (X1, Y1), up"},
    {"key", "NAME", "key NAME pressed for a frame"},
};
static_assert(std::size(FORMS) == static_cast<size_t>(Verb::Key) + 1);

constexpr InputKey KEYS[] = {InputKey::Back, InputKey::A, InputKey::B, InputKey::W, InputKey::S, InputKey::R};
static_assert(std::size(KEYS) == INPUT_KEY_COUNT);

bool VerbFromName(const std::string& name, Verb& out) {
    for (size_t i = 0; i < std::size(FORMS); ++i)
        if (name == FORMS[i].verb) {
            out = static_cast<Verb>(i);
            return true;
        }
    return false;
}

bool KeyFromName(const std::string& name, InputKey& out) {
    for (InputKey k : KEYS)
        if (name == InputKeyName(k)) {
            out = k;
            return true;
        }
    return false;
}

std::string KeyNames() {
    std::string names;
    for (InputKey k : KEYS)
        names += (names.empty() ? "" : ", ") + std::string(InputKeyName(k));
    return names;
}

} // namespace

std::span<const InputScriptForm> InputScriptForms() {
    return FORMS;
}

std::span<const InputKey> InputScriptKeys() {
    return KEYS;
}

bool ParseInputScript(std::string_view text, InputScript& out, std::string& error) {
    std::istringstream lines{std::string(text)};
    std::string line;
    int number = 0;
    while (std::getline(lines, line)) {
        ++number;
        if (auto hash = line.find('#'); hash != std::string::npos)
            line.erase(hash);
        std::istringstream words(line);
        long long frame = 0;
        std::string verb;
        if (!(words >> frame))
            continue; // blank or comment-only
        auto fail = [&](const std::string& why) {
            error = "line " + std::to_string(number) + ": " + why;
            return false;
        };
        if (frame < 1)
            return fail("frames count from 1");
        if (!(words >> verb))
            return fail("a frame number needs an event after it");
        glm::vec2 a{0.0f}, b{0.0f};
        Verb kind = Verb::Up;
        if (!VerbFromName(verb, kind))
            return fail("unknown event '" + verb + "'");
        switch (kind) {
        case Verb::Down:
        case Verb::Move:
            if (!(words >> a.x >> a.y))
                return fail(verb + " needs x and y in pixels");
            out.AtFrame(frame, kind == Verb::Down ? InputEvent::Down(SCRIPT_FINGER, a)
                                                  : InputEvent::Move(SCRIPT_FINGER, a));
            break;
        case Verb::Up:
            out.AtFrame(frame, InputEvent::Up(SCRIPT_FINGER));
            break;
        case Verb::Drag: {
            int frames = 0;
            if (!(words >> a.x >> a.y >> b.x >> b.y >> frames) || frames < 1)
                return fail("drag needs x0 y0 x1 y1 and a number of frames >= 1");
            out.Drag(SCRIPT_FINGER, a, b, frame, frames);
            break;
        }
        case Verb::Key: {
            std::string name;
            InputKey key;
            if (!(words >> name) || !KeyFromName(name, key))
                return fail("key needs one of " + KeyNames());
            out.KeyPress(key, frame, 1);
            break;
        }
        }
        std::string extra;
        if (words >> extra)
            return fail("unexpected '" + extra + "' at the end");
    }
    return true;
}

} // namespace engine
