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
    };
    for (const Case& c : cases) {
        engine::InputScript script;
        std::string error;
        EXPECT_FALSE(engine::ParseInputScript(c.text, script, error)) << c.text;
        EXPECT_NE(error.find(c.fragment), std::string::npos) << error;
    }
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
