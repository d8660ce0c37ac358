#pragma once
// Switches on one of several scene objects, one per remote value.

#include <cstdint>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"

namespace game {

/// One choice: the remote value it stands for and the object it shows.
struct RMCFData {
    int32_t Value = 0;
    engine::Ref<engine::GameObject> CoresspondingItem;
};

/// Created: activates the object of the entry at index 1 of `dataSet`; the other entries and
/// the values are not consulted (the choice is fixed). A set shorter than two entries logs a
/// warning and changes nothing.
class ObjectRemoteConfigChanger : public engine::Component {
public:
    static constexpr size_t CHOSEN_ENTRY = 1;
    std::vector<RMCFData> dataSet;

    void Awake() override;
};

} // namespace game
