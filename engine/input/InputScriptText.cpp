/*
 * Parses a text timeline, one event per line, into an InputScript. Each line passes through the
 * same stages: strip the comment, read the frame number and the verb, check the arguments, check
 * the event total, and only then queue. The tables of forms and keys serve both the parser and the
 * functions that list them for callers, so the two agree. Parsing stops at the first bad line, and
 * the events of the lines before it stay in the output script.
 */
#include "engine/input/InputScriptText.h"

#include <charconv>
#include <cmath>
#include <iterator>
#include <sstream>
#include <vector>

#include "engine/input/InputEvent.h"
#include "engine/input/InputKey.h"

namespace engine {

namespace {

// Pointer lines all use this one id, so a script's down, move and up act on the same finger.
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
// Catches a missing or extra row, but not two swapped ones: VerbFromName casts the row index
// straight to Verb, so the order must be kept by hand.
static_assert(std::size(FORMS) == static_cast<size_t>(Verb::Key) + 1);

constexpr InputKey KEYS[] = {InputKey::Back, InputKey::A, InputKey::B, InputKey::W, InputKey::S, InputKey::R};
// A key absent from this table cannot be named in a script, as KeyFromName searches only here.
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

// A whole word as an integer: digits only (an optional sign), no overflow, nothing after them.
bool ParseWholeNumber(const std::string& word, long long& out) {
    const char* end = word.data() + word.size();
    // from_chars stops at the first character that does not fit, so "12x" leaves ptr short of the
    // end and is refused. It accepts a leading minus but no plus.
    auto [ptr, ec] = std::from_chars(word.data(), end, out);
    return ec == std::errc() && ptr == end && !word.empty();
}

bool ReadPoint(std::istringstream& words, glm::vec2& p) {
    return static_cast<bool>(words >> p.x >> p.y) && std::isfinite(p.x) && std::isfinite(p.y);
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
    // Checked before the text is copied into a stream.
    if (text.size() > INPUT_SCRIPT_MAX_BYTES) {
        error = "the script is larger than " + std::to_string(INPUT_SCRIPT_MAX_BYTES >> 20) + " MiB";
        return false;
    }
    const std::string MAX_FRAME_TEXT = std::to_string(INPUT_SCRIPT_MAX_FRAME);
    std::istringstream lines{std::string(text)};
    std::string line;
    int number = 0;
    // Starts from what the script already holds, so the event limit covers earlier entries as well
    // as this text.
    size_t events = out.PendingCount();
    while (std::getline(lines, line)) {
        ++number;
        if (auto hash = line.find('#'); hash != std::string::npos)
            line.erase(hash);
        std::istringstream words(line);
        std::string first;
        if (!(words >> first))
            continue; // blank or comment-only
        // Returns false so that each check can set the error and leave in one statement.
        auto fail = [&](const std::string& why) {
            error = "line " + std::to_string(number) + ": " + why;
            return false;
        };
        long long frame = 0;
        if (!ParseWholeNumber(first, frame))
            return fail("'" + first + "' is not a frame number from 1 to " + MAX_FRAME_TEXT);
        if (frame < 1)
            return fail("frames count from 1");
        if (frame > INPUT_SCRIPT_MAX_FRAME)
            return fail("frame " + first + " is past the last frame a script may use, " + MAX_FRAME_TEXT);
        std::string verb;
        if (!(words >> verb))
            return fail("a frame number needs an event after it");
        glm::vec2 a{0.0f}, b{0.0f};
        Verb kind = Verb::Up;
        if (!VerbFromName(verb, kind))
            return fail("unknown event '" + verb + "'");
        // How many events the line will queue; the cases that make more than one raise it.
        size_t adds = 1;
        InputKey key = InputKey::Back;
        switch (kind) {
        case Verb::Down:
        case Verb::Move:
            if (!ReadPoint(words, a))
                return fail(verb + " needs x and y in pixels, both finite");
            break;
        case Verb::Up:
            break;
        case Verb::Drag: {
            std::string count;
            long long frames = 0;
            if (!ReadPoint(words, a) || !ReadPoint(words, b) || !(words >> count) ||
                !ParseWholeNumber(count, frames) || frames < 1 || frames > INPUT_SCRIPT_MAX_DRAG_FRAMES)
                return fail("drag needs finite x0 y0 x1 y1 and a number of frames from 1 to " +
                            std::to_string(INPUT_SCRIPT_MAX_DRAG_FRAMES));
            // A drag of 5 frames from frame 10 presses at 10, moves in 11 to 15 and lifts at 16,
            // so the lift is what must fit. Both numbers are already bounded, so the sum cannot
            // overflow.
            if (frame + frames + 1 > INPUT_SCRIPT_MAX_FRAME)
                return fail("the drag ends past the last frame a script may use, " + MAX_FRAME_TEXT);
            // One move per frame plus the down and the up: 5 frames make 7 events.
            adds = static_cast<size_t>(frames) + 2;
            break;
        }
        case Verb::Key: {
            std::string name;
            // The name must match exactly, including case: "Back" is a key, "back" is not.
            if (!(words >> name) || !KeyFromName(name, key))
                return fail("key needs one of " + KeyNames());
            if (frame + 1 > INPUT_SCRIPT_MAX_FRAME)
                return fail("the key is let go past the last frame a script may use, " + MAX_FRAME_TEXT);
            adds = 2;
            break;
        }
        }
        // Whatever the arguments left unread is an error, so "up 5" is refused rather than half
        // understood.
        std::string extra;
        if (words >> extra)
            return fail("unexpected '" + extra + "' at the end");
        if (events + adds > INPUT_SCRIPT_MAX_EVENTS)
            return fail("the script makes more than " + std::to_string(INPUT_SCRIPT_MAX_EVENTS) + " events");
        events += adds;
        // A second switch, reached only once the whole line has passed, so a bad line queues
        // nothing.
        switch (kind) {
        case Verb::Down:
            out.AtFrame(frame, InputEvent::Down(SCRIPT_FINGER, a));
            break;
        case Verb::Move:
            out.AtFrame(frame, InputEvent::Move(SCRIPT_FINGER, a));
            break;
        case Verb::Up:
            out.AtFrame(frame, InputEvent::Up(SCRIPT_FINGER));
            break;
        case Verb::Drag:
            // Taking off the down and the up gives back the frame count, which was local to the
            // first switch.
            out.Drag(SCRIPT_FINGER, a, b, frame, static_cast<int>(adds - 2));
            break;
        case Verb::Key:
            out.KeyPress(key, frame, 1);
            break;
        }
    }
    return true;
}

} // namespace engine
