#pragma once
// The contract of every track object placed from a level's data: read its record from a JSON
// text and write itself back as an (identifier, record) pair.

#include <optional>
#include <string>

namespace game {

/// Implemented by a component of each track object template, next to engine::Component.
class IStageObject {
public:
    virtual ~IStageObject() = default;

    /// Replaces the object's record with the one parsed from `data` (members the text omits keep
    /// the record's defaults, unknown members are ignored), then applies it: placement, size,
    /// parameters. Called before the object's first frame.
    virtual void ImportData(const std::string& data) = 0;
    /// Refreshes the record from the object's live state (world position and rotation, current
    /// parameters), then gives `id` = the object's identifier and `data` = the record as compact
    /// JSON. An object marked to be ignored gives neither (both empty).
    virtual void ExportData(std::optional<std::string>& id, std::optional<std::string>& data) = 0;
};

} // namespace game
