/*
 * Gives render tests a working scene: a runtime, a render system on a null backend, a camera at z
 * = -40, and one mesh and material to share. Tests add objects with Spawn, run frames on the
 * runtime, then read the result through Frame and Stats, which describe the latest frame.
 */
#pragma once
// A runtime with the null renderer and a camera looking down the road, for render tests.

#include <memory>

#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/MeshShapes.h"
#include "engine/render/NullRenderBackend.h"
#include "engine/render/RenderSystem.h"
#include "engine/core/Runtime.h"

namespace rendertest {

class RenderFixture : public ::testing::Test {
protected:
    RenderFixture() {
        auto backend = std::make_unique<engine::NullRenderBackend>();
        // Kept before ownership moves on, so tests can still ask the backend what it drew.
        null = backend.get();
        renders = rt.AddSystem(std::make_unique<engine::RenderSystem>(std::move(backend)));
        cameraObject = rt.GetWorld().CreateGameObject("Camera");
        camera = cameraObject->AddComponent<engine::Camera>();
        cameraObject->GetTransform().SetPosition({0, 5, -40});
        mesh = engine::shapes::Box();
        material = std::make_shared<engine::Material>("Crowd");
    }

    /// A renderer at `position` sharing the fixture's mesh and material unless told otherwise.
    engine::MeshRenderer* Spawn(glm::vec3 position, std::shared_ptr<engine::Mesh> m = nullptr,
                                std::shared_ptr<engine::Material> mat = nullptr) {
        auto* go = rt.GetWorld().CreateGameObject("Thing");
        go->GetTransform().SetPosition(position);
        // Null falls back to the shared mesh or material, so plain spawns end up in one batch.
        return go->AddComponent<engine::MeshRenderer>(m ? m : mesh, mat ? mat : material);
    }

    const engine::RenderFrame& Frame() const { return renders->LastFrame(); }
    const engine::FrameStats& Stats() const { return renders->LastStats(); }

    // Owns the render system, which owns the backend; the raw pointers to them below are borrowed
    // and must not be deleted.
    engine::Runtime rt;
    engine::NullRenderBackend* null = nullptr;
    engine::RenderSystem* renders = nullptr;
    engine::GameObject* cameraObject = nullptr;
    engine::Camera* camera = nullptr;
    std::shared_ptr<engine::Mesh> mesh;
    std::shared_ptr<engine::Material> material;
};

} // namespace rendertest
