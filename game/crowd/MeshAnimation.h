#pragma once
// One flip-book animation of the stickman body: its name, one shared mesh per frame, its speed.

#include <memory>
#include <vector>

#include "engine/render/Mesh.h"
#include "game/crowd/AnimationList.h"

namespace game {

struct MeshAnimation {
    AnimationList Name = AnimationList::Idle;
    std::vector<std::shared_ptr<engine::Mesh>> Meshes; ///< in play order, shared by every body
    float Speed = 1.0f;                                ///< 1 shows a new frame every 0.03 s
};

} // namespace game
