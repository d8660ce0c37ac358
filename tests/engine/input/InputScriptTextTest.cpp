#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/input/InputScriptText.h"
#include "engine/input/TouchInput.h"
#include "engine/core/Runtime.h"

TEST(InputScriptText, ScriptedLinesReplayAsFingersAndKeys) {
    engine::Runtime rt;
    auto* touch = rt.AddSystem(std::make_unique<engine::TouchInput>());
    std::string error;
    ASSERT_TRUE(engine::ParseInputScript("# start the run\n"
                                         "2 down 270 300\n"
                                         "3 move 324 300   # steer right\n"
                                         "4 up\n"
                                         "5 key A\n",
                                         touch->Script(), error))
        << error;
    int downs = 0, keys = 0;
    float lastDelta = 0;
    touch->AddFingerDownListener([&](const engine::Finger&) { ++downs; });
    touch->AddFingerUpdateListener([&](const engine::Finger& f) { lastDelta = f.screenDelta.x; });
    touch->AddKeyDownListener([&](engine::InputKey k) { keys += k == engine::InputKey::A ? 1 : 0; });
    rt.RunFrames(3);
    EXPECT_EQ(downs, 1);
    EXPECT_FLOAT_EQ(lastDelta, 54.0f);
    rt.RunFrames(3);
    EXPECT_FALSE(touch->AnyFingerDown());
    EXPECT_EQ(keys, 1);
}

TEST(InputScriptText, BadLinesNameTheirLineAndReason) {
    struct Case {
        const char* text;
        const char* fragment;
    };
    const Case cases[] = {
        {"1 down 10\n", "line 1: down needs x and y"}, {"\n\n0 up\n", "line 3: frames count from 1"},
        {"4 jump\n", "line 1: unknown event 'jump'"},  {"2 key Q\n", "key needs one of"},
        {"2 drag 0 0 10 10 0\n", "drag needs"},        {"2 up now\n", "unexpected 'now'"},
        // bounds: no overflow, no huge allocation, nothing silently skipped
        {"1 drag 0 0 1 1 2000000000\n", "line 1: drag needs"},
        {"1 drag 0 0 1 1 99999999999999999999\n", "line 1: drag needs"},
        {"9223372036854775807 up\n", "line 1: frame 9223372036854775807 is past the last frame"},
        {"99999999999999999999 up\n", "line 1: '99999999999999999999' is not a frame number"},
        {"1 up\n12x down 1 1\n", "line 2: '12x' is not a frame number"},
        {"9999999 drag 0 0 1 1 5\n", "line 1: the drag ends past the last frame"},
        {"10000000 key Back\n", "line 1: the key is let go past the last frame"},
        {"1 down nan 5\n", "line 1: down needs x and y"},
        {"1 move 5 inf\n", "line 1: move needs x and y"},
    };
    for (const Case& c : cases) {
        engine::InputScript script;
        std::string error;
        EXPECT_FALSE(engine::ParseInputScript(c.text, script, error)) << c.text;
        EXPECT_NE(error.find(c.fragment), std::string::npos) << error;
    }
}

// A script larger than its bound is refused before a line is read, and so is one whose events
// pile up past the bound however short each line is.
TEST(InputScriptText, OversizedScriptsAreRefused) {
    engine::InputScript script;
    std::string error;
    EXPECT_FALSE(engine::ParseInputScript(std::string(engine::INPUT_SCRIPT_MAX_BYTES + 1, ' '), script, error));
    EXPECT_NE(error.find("larger than"), std::string::npos) << error;
    std::string many;
    for (int i = 0; i < 11; ++i)
        many += "1 drag 0 0 1 1 100000\n";
    EXPECT_FALSE(engine::ParseInputScript(many, script, error));
    EXPECT_NE(error.find("line 10: the script makes more than"), std::string::npos) << error;
}

// The table help texts are made from is the one the parser reads by: a line of every form,
// with every key name, parses.
TEST(InputScriptText, EveryListedFormAndKeyParses) {
    ASSERT_EQ(engine::InputScriptKeys().size(), engine::INPUT_KEY_COUNT);
    for (const engine::InputScriptForm& form : engine::InputScriptForms()) {
        std::vector<std::string> lines;
        std::string placeholder;
        std::istringstream arguments(form.arguments);
        std::string numbers;
        bool named = false;
        while (arguments >> placeholder) {
            named = named || placeholder == "NAME";
            numbers += " 2"; // every other placeholder is a number
        }
        if (named) {
            for (engine::InputKey key : engine::InputScriptKeys())
                lines.push_back(std::string("3 ") + form.verb + " " + engine::InputKeyName(key));
        } else {
            lines.push_back(std::string("3 ") + form.verb + numbers);
        }
        for (const std::string& line : lines) {
            engine::InputScript script;
            std::string error;
            EXPECT_TRUE(engine::ParseInputScript(line, script, error)) << line << ": " << error;
        }
    }
}
