/*
 * Turns a markdown table into folder rules, searches those rules for cycles and scans source files
 * for quoted includes that break them. FromMarkdown builds the rule list that the other methods
 * read. RuleFor maps a path to its most specific row and Allows judges one row against another;
 * the scan and the cycle search both ask Allows, so a wildcard means the same in each. Table
 * errors come back as a string, broken includes as a list.
 */
#include "architecture/IncludeRules.h"

#include <algorithm>
#include <fstream>
#include <functional>
#include <regex>
#include <sstream>

namespace architecture {

namespace {

// Text outside the backticks is ignored, so commas and prose may stand between names; a cell
// without any gives an empty list.
std::vector<std::string> BacktickedNames(const std::string& cell) {
    std::vector<std::string> names;
    static const std::regex name("`([^`]+)`");
    for (auto it = std::sregex_iterator(cell.begin(), cell.end(), name); it != std::sregex_iterator(); ++it)
        names.push_back((*it)[1].str());
    return names;
}

// The slash test keeps "game/levels" from counting as under "game/level".
bool IsUnder(const std::string& path, const std::string& folder) {
    return path == folder || (path.size() > folder.size() && path.compare(0, folder.size(), folder) == 0 &&
                              path[folder.size()] == '/');
}

} // namespace

// `error` is written only on failure, so the caller has to pass it in empty.
IncludeRules IncludeRules::FromMarkdown(const std::string& text, std::string& error) {
    IncludeRules rules;
    std::istringstream in(text);
    std::string line;
    bool inSection = false;
    while (std::getline(in, line)) {
        // A heading of any level ends the section, a subheading included.
        if (line.rfind("#", 0) == 0) {
            if (inSection)
                break;
            inSection = line.find("Include directions") != std::string::npos;
            continue;
        }
        if (!inSection || line.rfind("|", 0) != 0)
            continue;
        // "| `folder` | `a`, `b` | what it holds |": the first two cells.
        size_t second = line.find('|', 1);
        if (second == std::string::npos)
            continue;
        // The third bar may be missing; the second cell then runs to the end of the line. In "|
        // `a` | `b` |" the bars stand at 0, 6 and 12, giving " `a` " and " `b` ".
        size_t third = line.find('|', second + 1);
        std::string folderCell = line.substr(1, second - 1);
        std::string includeCell =
            line.substr(second + 1, third == std::string::npos ? std::string::npos : third - second - 1);
        std::vector<std::string> folder = BacktickedNames(folderCell);
        if (folder.empty()) {
            if (folderCell.find("---") == std::string::npos && folderCell.find("folder") == std::string::npos) {
                error = "a row names no folder: " + line;
                // Rows already read are dropped too, so a caller never gets half a table.
                return {};
            }
            continue; // the header and its rule
        }
        rules._rules.push_back({folder.front(), BacktickedNames(includeCell)});
    }
    if (rules._rules.empty())
        error = "no \"Include directions\" table with rows";
    return rules;
}

const FolderRule* IncludeRules::RuleFor(const std::string& path) const {
    const FolderRule* best = nullptr;
    // For "game/level/Maker.h" both `game` and `game/level` match and the longer wins; between
    // equal folders the first row stays.
    for (const FolderRule& rule : _rules)
        if (IsUnder(path, rule.folder) && (best == nullptr || rule.folder.size() > best->folder.size()))
            best = &rule;
    return best;
}

bool IncludeRules::Allows(const FolderRule& from, const FolderRule& to) const {
    if (from.folder == to.folder)
        return true;
    for (const std::string& allowed : from.mayInclude) {
        // The size test comes first because `size() - 2` would wrap round on a shorter entry.
        if (allowed.size() > 2 && allowed.compare(allowed.size() - 2, 2, "/*") == 0) {
            if (IsUnder(to.folder, allowed.substr(0, allowed.size() - 2)))
                return true;
        } else if (allowed == to.folder) {
            return true;
        }
    }
    return false;
}

std::string IncludeRules::FindCycle() const {
    // Depth-first over the declared rows; a row reached again while on the path closes a cycle.
    std::map<std::string, int> state; // 0 unseen, 1 on the path, 2 done
    std::vector<std::string> path;
    std::string cycle;
    std::function<bool(const FolderRule&)> visit = [&](const FolderRule& rule) {
        state[rule.folder] = 1;
        path.push_back(rule.folder);
        for (const FolderRule& next : _rules) {
            // Allows is true for a row against itself, which would otherwise make every row a
            // cycle.
            if (&next == &rule || !Allows(rule, next))
                continue;
            if (state[next.folder] == 1) {
                // Rows that only led to the cycle are left out: path x, a, b reaching a again
                // gives "a -> b -> a".
                for (auto it = std::find(path.begin(), path.end(), next.folder); it != path.end(); ++it)
                    cycle += *it + " -> ";
                cycle += next.folder;
                return true;
            }
            if (state[next.folder] == 0 && visit(next))
                return true;
        }
        path.pop_back();
        state[rule.folder] = 2;
        return false;
    };
    // Each unseen row is tried as a start, since a cycle need not be reachable from the first one.
    for (const FolderRule& rule : _rules)
        if (state[rule.folder] == 0 && visit(rule))
            return cycle;
    return {};
}

std::vector<IncludeViolation> IncludeRules::Check(const std::filesystem::path& root,
                                                  const std::vector<std::string>& roots) const {
    namespace fs = std::filesystem;
    std::vector<IncludeViolation> violations;
    static const std::regex include(R"re(^\s*#\s*include\s+"([^"]+)")re");
    for (const std::string& top : roots) {
        // The directory iterator would throw on a missing folder.
        if (!fs::exists(root / top))
            continue;
        for (const auto& entry : fs::recursive_directory_iterator(root / top)) {
            std::string ext = entry.path().extension().string();
            if (!entry.is_regular_file() || (ext != ".h" && ext != ".cpp"))
                continue;
            // Generic form uses forward slashes on every platform, as the table's folders do.
            std::string file = fs::relative(entry.path(), root).generic_string();
            const FolderRule* from = RuleFor(file);
            std::ifstream in(entry.path());
            std::string line;
            int number = 0;
            while (std::getline(in, line)) {
                ++number;
                std::smatch match;
                if (!std::regex_search(line, match, include))
                    continue;
                std::string included = match[1].str();
                std::string first = included.substr(0, included.find('/'));
                if (std::find(roots.begin(), roots.end(), first) == roots.end())
                    continue; // a file beside this one or a library's header
                const FolderRule* to = RuleFor(included);
                // The null cases come before Allows, which needs both rows, and each include
                // yields at most one violation. A file without a row is reported only when it
                // includes a project file.
                if (from == nullptr)
                    violations.push_back({file, number, included, "its folder has no row in the table"});
                else if (to == nullptr)
                    violations.push_back({file, number, included, "the included folder has no row in the table"});
                else if (!Allows(*from, *to))
                    violations.push_back(
                        {file, number, included, from->folder + " may not include " + to->folder});
            }
        }
    }
    return violations;
}

} // namespace architecture
