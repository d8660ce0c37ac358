/*
 * Builds a small physics simulation for each test and records its contacts as text. The
 * PhysicsScene constructor creates a runtime and adds a PhysicsWorld to it; a test then makes
 * objects, attaches colliders, bodies and listeners to them, and advances time with Steps. Contact
 * hooks append to one log shared through the fixture, so a test can check both the number and the
 * order of events. Object names become part of the entries, so they should differ within a test.
 */
#pragma once
// Shared fixture of the physics tests: a runtime with a physics world and helpers that build
// bodies, colliders and a contact recorder.

#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/core/Runtime.h"

namespace physics_test {

using namespace engine;

/// Notes every contact hook as "enter:other", "exit:other" or "hit:other".
struct ContactLog : Component {
    // Must be set before the first contact, because the hooks use it unchecked; Listen does this
    // right after adding the component. Entries start with the owner's name, as in "gate enter
    // runner".
    std::vector<std::string>* log = nullptr;
    void OnTriggerEnter(Collider& other) override {
        log->push_back(Owner().Name() + " enter " + other.Owner().Name());
    }
    void OnTriggerExit(Collider& other) override {
        log->push_back(Owner().Name() + " exit " + other.Owner().Name());
    }
    void OnCollisionEnter(const Collision& c) override {
        log->push_back(Owner().Name() + " hit " + c.gameObject->Name());
    }
};

inline int Count(const std::vector<std::string>& log, const std::string& entry) {
    int n = 0;
    for (auto& e : log)
        n += e == entry ? 1 : 0;
    return n;
}

class PhysicsScene : public ::testing::Test {
protected:
    static constexpr float STEP = 0.02f;

    PhysicsScene() {
        RuntimeOptions options;
        // Steps passes the same STEP as the frame length. If the two differed, a frame could run
        // no physics step or several.
        options.fixedDeltaTime = STEP;
        rt = std::make_unique<Runtime>(options);
        physics = rt->AddSystem(std::make_unique<PhysicsWorld>());
    }

    /// Runs `steps` frames of one physics step each.
    void Steps(int steps) { rt->RunFrames(steps, STEP); }

    GameObject* Object(const std::string& name, const glm::vec3& position, int layer = 0) {
        GameObject* go = rt->GetWorld().CreateGameObject(name);
        go->GetTransform().SetPosition(position);
        go->SetLayer(layer);
        return go;
    }
    SphereCollider* Sphere(GameObject* go, float radius, bool trigger = false) {
        auto* c = go->AddComponent<SphereCollider>();
        c->SetRadius(radius);
        c->SetTrigger(trigger);
        return c;
    }
    BoxCollider* Box(GameObject* go, const glm::vec3& size, bool trigger = false) {
        auto* c = go->AddComponent<BoxCollider>();
        c->SetSize(size);
        c->SetTrigger(trigger);
        return c;
    }
    Rigidbody* Body(GameObject* go, bool kinematic = false, bool gravity = true) {
        auto* rb = go->AddComponent<Rigidbody>();
        rb->SetKinematic(kinematic);
        rb->SetUseGravity(gravity);
        return rb;
    }
    ContactLog* Listen(GameObject* go) {
        auto* l = go->AddComponent<ContactLog>();
        l->log = &log;
        return l;
    }

    // Members are destroyed in reverse order of declaration, so this has to stay above rt: the
    // ContactLog components hold a raw pointer to it.
    std::vector<std::string> log; // outlives the runtime and its components
    std::unique_ptr<Runtime> rt;
    PhysicsWorld* physics = nullptr;
};

} // namespace physics_test
