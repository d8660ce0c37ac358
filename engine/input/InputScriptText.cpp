#include "engine/input/InputScriptText.h"

#include <sstream>
#include <vector>

#include "engine/input/InputEvent.h"
#include "engine/input/InputKey.h"

namespace engine {

namespace {

constexpr int64_t SCRIPT_FINGER = 1;

bool KeyFromName(const std::string& name, InputKey& out) {
    for (InputKey k : {InputKey::Back, InputKey::A, InputKey::B, InputKey::W, InputKey::S, InputKey::R})
        if (name == InputKeyName(k)) {
            out = k;
            return true;
        }
    return false;
}

} // namespace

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
        if (verb == "down" || verb == "move") {
            if (!(words >> a.x >> a.y))
                return fail(verb + " needs x and y in pixels");
            out.AtFrame(frame, verb == "down" ? InputEvent::Down(SCRIPT_FINGER, a)
                                              : InputEvent::Move(SCRIPT_FINGER, a));
        } else if (verb == "up") {
            out.AtFrame(frame, InputEvent::Up(SCRIPT_FINGER));
        } else if (verb == "drag") {
            int frames = 0;
            if (!(words >> a.x >> a.y >> b.x >> b.y >> frames) || frames < 1)
                return fail("drag needs x0 y0 x1 y1 and a number of frames >= 1");
            out.Drag(SCRIPT_FINGER, a, b, frame, frames);
        } else if (verb == "key") {
            std::string name;
            InputKey key;
            if (!(words >> name) || !KeyFromName(name, key))
                return fail("key needs one of Back, A, B, W, S, R");
            out.KeyPress(key, frame, 1);
        } else {
            return fail("unknown event '" + verb + "'");
        }
        std::string extra;
        if (words >> extra)
            return fail("unexpected '" + extra + "' at the end");
    }
    return true;
}

} // namespace engine
