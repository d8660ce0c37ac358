#pragma once
// One track object of a level as two texts: its template identifier and its own JSON record,
// so the level description never depends on the objects' types.

#include <string>

namespace game {

struct StageObjectData {
    /// Identifier of the object's template ("LevelObjects/" + ObjectID); the object reports the
    /// same text as the session's step when the crowd uses it.
    std::string ObjectID;
    /// The object's own record as compact JSON text (its members named as the record's fields).
    std::string ObjectData;

    template <class V>
    void Visit(V& v) {
        v("ObjectID", ObjectID);
        v("ObjectData", ObjectData);
    }

    friend bool operator==(const StageObjectData&, const StageObjectData&) = default;
};

} // namespace game
