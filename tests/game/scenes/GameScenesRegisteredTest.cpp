// Every scene the game opens by name is one the game registers itself: the names are read from
// the game's own calls that open scenes, so a new screen opened before it exists fails here,
// not in front of a player.
#include <unistd.h>

#include <filesystem>
#include <map>
#include <fstream>
#include <regex>
#include <set>
#include <sstream>
#include <string>

#include <gtest/gtest.h>

#include "engine/core/Runtime.h"
#include "engine/core/SceneManager.h"
#include "game/GameBoot.h"
#include "game/GameSystems.h"

namespace fs = std::filesystem;

namespace {

std::string ReadFile(const fs::path& path) {
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// The first argument of the call whose '(' is at `open`: everything up to the first comma or
// closing parenthesis at the call's own depth.
std::string FirstArgument(const std::string& text, size_t open) {
    int depth = 0;
    for (size_t i = open; i < text.size(); ++i) {
        char c = text[i];
        if (c == '(') {
            if (depth++ == 0)
                open = i;
        } else if (c == ')' || (c == ',' && depth == 1)) {
            if (c == ')' && --depth > 0)
                continue;
            return text.substr(open + 1, i - open - 1);
        } else if (c == '"') {
            for (++i; i < text.size() && text[i] != '"'; ++i)
                if (text[i] == '\\')
                    ++i;
        }
    }
    return {};
}

struct OpenedScenes {
    std::set<std::string> names;      ///< scene names the game opens
    std::set<std::string> unresolved; ///< arguments that are run-time values (the --scene option)
};

// Reads every call of the screens stack (Load, LoadAsync, Add) and of the engine's LoadScene in
// game/, and turns its first argument into scene names: string literals as they are, and
// constants through their definitions ("GAMEPLAY_SCENE = \"GamePlayScene\"").
OpenedScenes FindOpenedScenes(const fs::path& gameDir) {
    std::map<std::string, std::string> constants;
    std::vector<std::pair<std::string, std::string>> calls; // file, argument
    static const std::regex constant(R"re(\b([A-Z][A-Z0-9_]*)\s*=\s*"([^"]+)")re");
    static const std::regex call(R"re(\b(Manager::(Load|LoadAsync|Add)|LoadScene)\s*\()re");
    for (const auto& entry : fs::recursive_directory_iterator(gameDir)) {
        if (!entry.is_regular_file())
            continue;
        std::string text = ReadFile(entry.path());
        for (auto it = std::sregex_iterator(text.begin(), text.end(), constant); it != std::sregex_iterator(); ++it)
            constants[(*it)[1].str()] = (*it)[2].str();
        std::string file = entry.path().filename().string();
        if (file == "Manager.cpp" || file == "Manager.h")
            continue; // the stack's own forwarding calls
        for (auto it = std::sregex_iterator(text.begin(), text.end(), call); it != std::sregex_iterator(); ++it) {
            size_t open = static_cast<size_t>(it->position(0) + it->length(0) - 1);
            calls.push_back({file, FirstArgument(text, open)});
        }
    }
    OpenedScenes out;
    static const std::regex literal(R"re("([^"]+)")re");
    static const std::regex name(R"re(\b([A-Z][A-Z0-9_]*)\b)re");
    for (const auto& [file, argument] : calls) {
        bool found = false;
        for (auto it = std::sregex_iterator(argument.begin(), argument.end(), literal); it != std::sregex_iterator(); ++it) {
            out.names.insert((*it)[1].str());
            found = true;
        }
        std::string withoutLiterals = std::regex_replace(argument, literal, "");
        for (auto it = std::sregex_iterator(withoutLiterals.begin(), withoutLiterals.end(), name);
             it != std::sregex_iterator(); ++it)
            if (auto c = constants.find((*it)[1].str()); c != constants.end()) {
                out.names.insert(c->second);
                found = true;
            }
        if (!found)
            out.unresolved.insert(file + ": " + argument);
    }
    return out;
}

} // namespace

TEST(GameScenes, EverySceneTheGameOpensByNameIsRegisteredByTheGameItself) {
    OpenedScenes opened = FindOpenedScenes(fs::path(CROWDRUN_SOURCE_DIR) / "game");
    // The scan itself must see the game's known ways on, or it checks nothing.
    for (const char* known : {"Loading", "GamePlayScene", "LoseScene", "WinClassicScene", "WinBossScene"})
        EXPECT_TRUE(opened.names.count(known)) << "the scan missed " << known;
    for (const std::string& value : opened.unresolved)
        RecordProperty("run_time_scene_argument", value);

    engine::Runtime rt{game::GameRuntimeOptions()};
    game::InstallGameSystems(rt);
    fs::path data = fs::temp_directory_path() / ("scenes_registered_" + std::to_string(::getpid()));
    // The game's own boot registers its scenes; nothing of the test's is added.
    game::GameBootOptions boot;
    boot.dataDir = data.string();
    ASSERT_TRUE(game::RegisterGame(rt, boot));
    for (const std::string& scene : opened.names)
        EXPECT_TRUE(rt.Scenes().IsRegistered(scene)) << "the game opens \"" << scene << "\" but never registers it";
    rt.RunFrames(2);
    fs::remove_all(data);
}
