#pragma once
// The include directions between the project's folders, read from the table in
// docs/architecture.md, and the check of a source tree against them.

#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace architecture {

/// One folder's row: the folders its files may include (besides their own folder). An entry
/// "engine/*" allows every folder under "engine/".
struct FolderRule {
    std::string folder;
    std::vector<std::string> mayInclude;
};

/// One include that breaks the directions, named as a reader would look for it.
struct IncludeViolation {
    std::string file; ///< path relative to the tree's root
    int line = 0;
    std::string included;
    std::string why;
};

class IncludeRules {
public:
    /// Reads the rows of the "Include directions" table of a markdown text: lines
    /// "| `folder` | `a`, `b` |" after that heading, up to the next heading. Errors (no table,
    /// a row naming no folder) go to `error`; the result is then empty.
    static IncludeRules FromMarkdown(const std::string& text, std::string& error);

    const std::vector<FolderRule>& Rules() const { return _rules; }
    /// The row whose folder is the longest prefix of `path` ("game/crowd/X.h" -> "game/crowd",
    /// "game/GameBoot.cpp" -> "game"), or null.
    const FolderRule* RuleFor(const std::string& path) const;
    /// Whether `from`'s files may include files of `to` (both rows' folders).
    bool Allows(const FolderRule& from, const FolderRule& to) const;
    /// A cycle in the declared directions ("a -> b -> a"), or empty when they have none.
    std::string FindCycle() const;

    /// Every quoted include under `roots` (relative to `root`) of .h / .cpp files that names a
    /// file of the project (its first component is one of `roots`) and breaks the rules.
    std::vector<IncludeViolation> Check(const std::filesystem::path& root,
                                        const std::vector<std::string>& roots) const;

private:
    std::vector<FolderRule> _rules;
};

} // namespace architecture
