// The folders include each other in one direction only, as docs/architecture.md's table says;
// the check reads that table, so the document and the code cannot drift apart.
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>

#include <gtest/gtest.h>

#include "architecture/IncludeRules.h"

namespace fs = std::filesystem;
using architecture::IncludeRules;

namespace {

// Names both the top folders Check walks and the first path components that mark an include as the
// project's own, so a new top folder goes unchecked until it is listed here.
const std::vector<std::string> ROOTS = {"engine", "game", "sdk", "app"};

// A file that cannot be opened gives an empty string, which FromMarkdown then reports as a missing
// table.
std::string ReadFile(const fs::path& path) {
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// The parent folders come first because an ofstream does not create them. The temporary stream
// closes at the end of its statement, so the text is on disk before Check reads it.
void WriteFile(const fs::path& path, const std::string& text) {
    fs::create_directories(path.parent_path());
    std::ofstream(path) << text;
}

} // namespace

TEST(IncludeDirections, EveryIncludeOfTheProjectFollowsTheDocumentedDirections) {
    fs::path root = CROWDRUN_SOURCE_DIR;
    std::string error;
    IncludeRules rules = IncludeRules::FromMarkdown(ReadFile(root / "docs/architecture.md"), error);
    ASSERT_TRUE(error.empty()) << error;
    EXPECT_EQ(rules.FindCycle(), "") << "the documented directions themselves must not go round";
    // ADD_FAILURE does not stop the test, so one run lists every violation.
    for (const auto& v : rules.Check(root, ROOTS))
        ADD_FAILURE() << v.file << ":" << v.line << " includes \"" << v.included << "\": " << v.why;
}

TEST(IncludeDirections, AnIncludeAgainstTheDirectionOrIntoAnUnlistedFolderIsReported) {
    // The process id keeps runs going on at the same time out of each other's tree.
    fs::path root = fs::temp_directory_path() / ("include_rules_" + std::to_string(::getpid()));
    fs::remove_all(root);
    // `engine/extra` stands after the next heading, so it gets no row and an include into it
    // counts as unlisted.
    const std::string doc = "# Notes\n\n## Include directions\n\n"
                            "| folder | may include |\n|---|---|\n"
                            "| `engine/core` | |\n"
                            "| `engine/ui` | `engine/core` |\n"
                            "| `game` | `engine/*` |\n"
                            "| `game/level` | `engine/*` |\n\n## Next\n| `engine/extra` | |\n";
    WriteFile(root / "engine/ui/Button.h", "#include \"engine/core/Object.h\"\n#include <vector>\n");
    // "Local.h" has no folder part that matches a root, so it is passed over.
    WriteFile(root / "engine/core/Object.h", "#include \"Local.h\"\n");
    WriteFile(root / "engine/core/World.cpp", "  #  include \"engine/ui/Button.h\"\n");   // upwards
    WriteFile(root / "game/GameBoot.cpp", "#include \"game/level/Maker.h\"\n");        // root may not
    WriteFile(root / "game/level/Maker.h", "#include \"engine/ui/Button.h\"\n");       // any engine/
    WriteFile(root / "game/level/Other.cpp", "#include \"engine/extra/Thing.h\"\n");   // not listed
    std::string error;
    IncludeRules rules = IncludeRules::FromMarkdown(doc, error);
    ASSERT_TRUE(error.empty()) << error;
    ASSERT_EQ(rules.Rules().size(), 4u) << "rows after the next heading are not part of the table";
    auto violations = rules.Check(root, ROOTS);
    std::vector<std::string> seen;
    for (const auto& v : violations)
        seen.push_back(v.file + ":" + std::to_string(v.line) + " " + v.why);
    // Directory iteration has no fixed order, so the list is sorted before the exact comparison,
    // which also shows that the permitted includes report nothing.
    std::sort(seen.begin(), seen.end());
    EXPECT_EQ(seen, (std::vector<std::string>{
                        "engine/core/World.cpp:1 engine/core may not include engine/ui",
                        "game/GameBoot.cpp:1 game may not include game/level",
                        "game/level/Other.cpp:1 the included folder has no row in the table",
                    }));
    fs::remove_all(root);
}

TEST(IncludeDirections, ADeclaredCycleIsFoundAndAMissingTableIsAnError) {
    std::string error;
    IncludeRules cyclic = IncludeRules::FromMarkdown(
        "## Include directions\n| `a` | `b` |\n| `b` | `c` |\n| `c` | `a` |\n", error);
    ASSERT_TRUE(error.empty()) << error;
    // The search starts at the first row, which is why the cycle is told from `a`.
    EXPECT_EQ(cyclic.FindCycle(), "a -> b -> c -> a");
    // `error` is still empty here, as asserted above, so any text in it comes from this call.
    IncludeRules none = IncludeRules::FromMarkdown("# Architecture\nNo table here.\n", error);
    EXPECT_FALSE(error.empty());
    EXPECT_TRUE(none.Rules().empty());
}
