#pragma once
// Reading a track object's record from a level over the values the object already has, so a
// level that leaves a member out keeps the template's value, and a member of the wrong kind or
// out of range (NaN and infinities cannot be stored; numbers beyond the float range can) is
// named once with the level and the object, and keeps its value too.

#include <string>
#include <string_view>
#include <vector>

#include "engine/json/JsonRecord.h"
#include "engine/log/Log.h"

namespace game {

/// The level being built ("?" outside a play session), for the lines below.
std::string TrackRecordLevelName();

/// One error line: "Level 4: object 'JumpPad' member NumberOfPads: <why>; kept its value".
void LogTrackRecordMember(std::string_view objectID, std::string_view member, std::string_view why);
/// One error line for a record that is not a JSON object at all; the object keeps every value.
void LogTrackRecordUnreadable(std::string_view objectID, std::string_view why);

/// Overwrites the members of `record` that `text` names with fitting values; every other member
/// keeps its current value. Returns false when the text is not a readable JSON object (the
/// record is then unchanged). Never throws.
template <class T>
bool ImportTrackRecord(std::string_view text, T& record, std::string_view objectID) {
    engine::Json parsed;
    std::string error;
    if (!engine::ParseJsonText(text, parsed, error)) {
        LogTrackRecordUnreadable(objectID, error);
        return false;
    }
    if (!parsed.is_object()) {
        LogTrackRecordUnreadable(objectID, std::string("it is a JSON ") + parsed.type_name());
        return false;
    }
    const engine::Json current = engine::WriteJson(record);
    engine::Json merged = current;
    for (auto it = parsed.begin(); it != parsed.end(); ++it)
        if (merged.contains(it.key()))
            merged[it.key()] = it.value();
    try {
        // A second pass only when a member did not fit: it gets its current value back.
        for (int pass = 0; pass < 2; ++pass) {
            T read{};
            engine::JsonReadReport report;
            if (!engine::JsonCodec<T>::Read(merged, read, report))
                return false;
            if (report.Ignored().empty()) {
                record = read;
                return true;
            }
            for (const std::string& path : report.Ignored()) {
                const std::string member = path.substr(0, path.find_first_of(".["));
                LogTrackRecordMember(objectID, path, "of the wrong kind or out of range");
                if (current.contains(member))
                    merged[member] = current[member];
            }
        }
    } catch (const std::exception& e) {
        LogTrackRecordUnreadable(objectID, e.what());
    }
    return false;
}

} // namespace game
