#pragma once
// What one record read had to skip: the paths of members whose stored value did not fit, so a
// read can name them in one warning instead of failing.

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class JsonReadReport {
public:
    /// Steps into a member ("coins") or a list element ("[2]") of the value being read.
    void EnterMember(std::string_view name);
    void EnterIndex(size_t index);
    void Leave();

    /// Records that the value at the current path was of the wrong kind and was skipped.
    void MarkIgnored();

    /// Paths such as "progress.level" or "items[2].name", in the order they were met.
    const std::vector<std::string>& Ignored() const { return _ignored; }

private:
    std::string _path;
    std::vector<size_t> _marks;
    std::vector<std::string> _ignored;
};

} // namespace engine
