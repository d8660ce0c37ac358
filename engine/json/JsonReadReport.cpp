/*
 * Tracks the current position as one path text; each Enter stacks the old length, to which its
 * matching Leave cuts the text back.
 */
#include "engine/json/JsonReadReport.h"

namespace engine {

void JsonReadReport::EnterMember(std::string_view name) {
    _marks.push_back(_path.size());
    if (!_path.empty())
        _path += '.';
    _path += name;
}

void JsonReadReport::EnterIndex(size_t index) {
    _marks.push_back(_path.size());
    _path += '[';
    _path += std::to_string(index);
    _path += ']';
}

void JsonReadReport::Leave() {
    if (_marks.empty())
        return;
    // From "items[2]" with mark 5, "items" remains.
    _path.resize(_marks.back());
    _marks.pop_back();
}

void JsonReadReport::MarkIgnored() {
    _ignored.push_back(_path.empty() ? std::string("(top level)") : _path);
}

} // namespace engine
