// Contact hooks that destroy, deactivate or disable things, and colliders that leave the world
// while inside a trigger: never a stale call, never a call into a destroyed object.

#include "PhysicsTestScene.h"

using namespace physics_test;

namespace {

// Self is the object that owns the Wrecker; Other is the object whose collider is handed to the
// hook.
enum class Action {
    DestroySelf,
    DestroyOther,
    DeactivateSelf,
    DeactivateOther,
    DisableOwnCollider,
    DisableOther
};

/// On its first trigger enter, does `action`; records every hook it receives.
struct Wrecker : Component {
    Action action = Action::DestroySelf;
    // Borrowed from the test and used without a null check, so it has to be set before the first
    // step that can bring a hook.
    std::vector<std::string>* log = nullptr;
    void OnTriggerEnter(Collider& other) override {
        // Written before the action runs, so both names are read while neither side has been
        // touched by this call.
        log->push_back(Owner().Name() + " enter " + other.Owner().Name());
        // The action runs on each enter received, so a gate with DestroyOther takes out one man
        // after another.
        switch (action) {
        case Action::DestroySelf:
            GetWorld().Destroy(&Owner());
            break;
        case Action::DestroyOther:
            GetWorld().Destroy(&other.Owner());
            break;
        case Action::DeactivateSelf:
            Owner().SetActive(false);
            break;
        case Action::DeactivateOther:
            other.Owner().SetActive(false);
            break;
        case Action::DisableOwnCollider:
            // Needs a collider on the Wrecker's own object, because the result is used unchecked.
            Owner().GetComponent<Collider>()->SetEnabled(false);
            break;
        case Action::DisableOther:
            other.SetEnabled(false);
            break;
        }
    }
    void OnTriggerExit(Collider& other) override {
        log->push_back(Owner().Name() + " exit " + other.Owner().Name());
    }
    void OnCollisionEnter(const Collision& c) override {
        log->push_back(Owner().Name() + " hit " + c.gameObject->Name());
    }
};

/// Fails the test if any hook reaches it after its object was destroyed.
struct Sentinel : Component {
    int* calls = nullptr;
    // Reads the state at the moment of the call, so a hook delivered after another component's
    // action in the same step is caught here. Needs calls to be set first.
    void Check() {
        ++*calls;
        EXPECT_FALSE(IsDestroyed()) << "hook into a destroyed component";
        EXPECT_FALSE(Owner().IsDestroyed()) << "hook into a destroyed object";
        EXPECT_TRUE(Owner().ActiveInHierarchy()) << "hook into an inactive object";
    }
    void OnTriggerEnter(Collider& other) override {
        Check();
        EXPECT_FALSE(other.IsDestroyed());
    }
    void OnTriggerExit(Collider& other) override {
        Check();
        EXPECT_FALSE(other.IsDestroyed());
    }
    void OnCollisionEnter(const Collision&) override { Check(); }
};

struct SafetyCase {
    const char* name;
    Action action;
    bool wreckerIsTheGate; // the hook runs on the trigger (else on the moving body)
};

class HookActions : public PhysicsScene, public ::testing::WithParamInterface<SafetyCase> {};

// Ten men walk into one gate in the same step; the hook wrecks one side at its first call.
TEST_P(HookActions, AreSafeForEveryPairInTheStep) {
    const SafetyCase& c = GetParam();
    int sentinelCalls = 0;
    GameObject* gate = Object("gate", {0, 0, 5});
    Box(gate, {12, 2, 1}, true);
    std::vector<Ref<GameObject>> men; // some are deleted on the way
    // The men stand 1 unit apart from x -4.5 to 4.5 with radius 0.25, so they do not touch each
    // other and all fit within the gate's 12-unit width.
    for (int i = 0; i < 10; ++i) {
        GameObject* m = Object("man" + std::to_string(i), {-4.5f + i, 0, 0});
        Sphere(m, 0.25f);
        Body(m, true);
        men.push_back(m);
    }
    // Puts both components on one object, so the Sentinel sees whether hooks still reach that
    // object after its Wrecker has acted.
    auto arm = [&](GameObject* go) {
        auto* w = go->AddComponent<Wrecker>();
        w->action = c.action;
        w->log = &log;
        auto* s = go->AddComponent<Sentinel>();
        s->calls = &sentinelCalls;
    };
    // Just one side is armed. The other side gets a Sentinel alone, so late calls are noticed on
    // whichever side is wrecked.
    if (c.wreckerIsTheGate)
        arm(gate);
    for (auto& m : men) {
        if (!c.wreckerIsTheGate)
            arm(m.Get());
        else
            m->AddComponent<Sentinel>()->calls = &sentinelCalls;
    }
    if (!c.wreckerIsTheGate)
        gate->AddComponent<Sentinel>()->calls = &sentinelCalls;

    Steps(1);
    // No null test is needed yet: in the first step the men stood at z 0, short of the gate's near
    // face at 4.5, so no action has run. This move puts them all inside it at once.
    for (auto& m : men)
        m->GetTransform().SetPosition(m->GetTransform().Position() + glm::vec3(0, 0, 5));
    Steps(3); // several steps per frame too
    rt->RunFrames(1, STEP * 3);
    // Moving the survivors out of the gate is what would bring an exit if a pair had been kept.
    // The Ref tests false for a destroyed man, and inactive men stay where they are.
    for (auto& m : men)
        if (m && m->ActiveInHierarchy())
            m->GetTransform().SetPosition({m->GetTransform().Position().x, 0, 20});
    Steps(3);

    int enters = 0;
    for (auto& e : log)
        enters += e.find(" enter ") != std::string::npos ? 1 : 0;
    // Shows that the hook really ran; with an empty log the check for missing exits below would
    // pass without proving anything.
    EXPECT_GT(enters, 0) << c.name;
    // The exact count holds for these actions because the gate itself stays intact and can go on
    // to meet the other men.
    if (c.wreckerIsTheGate && (c.action == Action::DestroyOther || c.action == Action::DeactivateOther ||
                               c.action == Action::DisableOther)) {
        EXPECT_EQ(enters, 10) << "the gate meets each man once";
    }
    EXPECT_EQ(Count(log, "gate exit gate"), 0);
    // The wrecked side never hears of the pair again.
    for (auto& e : log)
        EXPECT_EQ(e.find(" exit "), std::string::npos) << c.name << ": " << e << " after the wreck";
}

INSTANTIATE_TEST_SUITE_P(
    Physics, HookActions,
    ::testing::Values(SafetyCase{"gate destroys itself", Action::DestroySelf, true},
                      SafetyCase{"gate destroys the man", Action::DestroyOther, true},
                      SafetyCase{"gate deactivates itself", Action::DeactivateSelf, true},
                      SafetyCase{"gate deactivates the man", Action::DeactivateOther, true},
                      SafetyCase{"gate disables its collider", Action::DisableOwnCollider, true},
                      SafetyCase{"gate disables the man's collider", Action::DisableOther, true},
                      SafetyCase{"man destroys himself", Action::DestroySelf, false},
                      SafetyCase{"man destroys the gate", Action::DestroyOther, false},
                      SafetyCase{"man deactivates himself", Action::DeactivateSelf, false},
                      SafetyCase{"man deactivates the gate", Action::DeactivateOther, false}),
    [](const auto& info) {
        // GoogleTest accepts only letters, digits and underscores in these names, so "gate
        // disables the man's collider" becomes "gate_disables_the_man_s_collider".
        std::string n = info.param.name;
        for (char& ch : n)
            if (ch == ' ' || ch == '\'')
                ch = '_';
        return n;
    });

using ContactSafetyTest = PhysicsScene;

TEST_F(ContactSafetyTest, ManDestroyedByGateHookCountsOnceAndLeavesTheWorld) {
    // The gate destroys each man that enters; each man is counted once even over many steps.
    GameObject* gate = Object("gate", {0, 0, 0});
    Box(gate, {12, 2, 1}, true);
    auto* w = gate->AddComponent<Wrecker>();
    w->action = Action::DestroyOther;
    w->log = &log;
    for (int i = 0; i < 5; ++i) {
        GameObject* m = Object("man" + std::to_string(i), {-2.0f + i, 0, 0});
        Sphere(m, 0.25f);
        Body(m, false, false);
    }
    // Taken while all five men are still in the world, so the later drop of 5 is theirs alone.
    const size_t before = physics->BodyCount();
    Steps(5);
    // The Wrecker logs exits as well, so a repeated enter or an exit for a destroyed man would
    // push the size past 5.
    EXPECT_EQ(log.size(), 5u);
    EXPECT_EQ(physics->BodyCount(), before - 5) << "destroyed objects leave the world";
}

TEST_F(ContactSafetyTest, DisablingAColliderInsideGivesNoStaleExit) {
    GameObject* zone = Object("zone", {0, 0, 0});
    Box(zone, {4, 4, 4}, true);
    Listen(zone);
    GameObject* man = Object("man", {0, 0, 0});
    SphereCollider* col = Sphere(man, 0.25f);
    Body(man, true);
    Listen(man);
    Steps(2);
    // Both objects listen, so one overlap gives two lines. Comparing the whole vector also fixes
    // their order, zone first.
    EXPECT_EQ(log, (std::vector<std::string>{"zone enter man", "man enter zone"}));
    col->SetEnabled(false);
    Steps(1);
    // Leaves the zone while the collider is off; a pair still remembered from before would show up
    // as an exit in the next steps.
    man->GetTransform().SetPosition({10, 0, 0});
    Steps(3);
    EXPECT_EQ(log.size(), 2u) << "nothing after the disable: " << log.back();
    // Back on while outside, then walking in again: a fresh enter.
    col->SetEnabled(true);
    // One step with the collider on but outside, so the move that follows is a real entry.
    Steps(1);
    man->GetTransform().SetPosition({0, 0, 0});
    Steps(2);
    EXPECT_EQ(Count(log, "zone enter man"), 2);
    // Still zero, because the man's only way out of the zone was made with his collider disabled.
    EXPECT_EQ(Count(log, "zone exit man"), 0);
}

TEST_F(ContactSafetyTest, ReenablingWhileInsideStartsAFreshOverlap) {
    GameObject* zone = Object("zone", {0, 0, 0});
    BoxCollider* box = Box(zone, {4, 4, 4}, true);
    Listen(zone);
    GameObject* man = Object("man", {0, 0, 0});
    Sphere(man, 0.25f);
    Body(man, true);
    // Only the zone listens here, so each overlap adds a single line.
    Steps(2);
    box->SetEnabled(false);
    Steps(2);
    box->SetEnabled(true);
    Steps(2);
    // Two enters with no exit between them: disabling drops the overlap silently, and enabling
    // starts a new one although nothing has moved.
    EXPECT_EQ(log, (std::vector<std::string>{"zone enter man", "zone enter man"}));
}

TEST_F(ContactSafetyTest, DeactivatedAndReactivatedObjectsRejoinTheWorld) {
    GameObject* road = Object("road", {0, -0.5f, 0});
    Box(road, {12, 1, 12});
    GameObject* man = Object("man", {0, 0.25f, 0});
    Sphere(man, 0.25f);
    Rigidbody* rb = Body(man);
    Steps(10);
    const size_t inWorld = physics->BodyCount();
    man->SetActive(false);
    // Checked without a step in between: the body must leave during SetActive itself, and the same
    // goes for its return below.
    EXPECT_EQ(physics->BodyCount(), inWorld - 1);
    EXPECT_FALSE(rb->InWorld());
    man->GetTransform().SetPosition({3, 0.25f, 3}); // the pool places it, then activates it
    man->SetActive(true);
    EXPECT_EQ(physics->BodyCount(), inWorld);
    Steps(20);
    // The body has to take up the position set while it was inactive; one that kept its old place
    // would pull the man back to x 0.
    EXPECT_NEAR(man->GetTransform().Position().x, 3.0f, 1e-3f);
    EXPECT_NEAR(man->GetTransform().Position().y, 0.25f, 0.05f) << "standing on the road again";
    EXPECT_NEAR(glm::length(rb->Velocity()), 0.0f, 0.05f) << "a pooled body comes back at rest";
}

TEST_F(ContactSafetyTest, CollisionEnterOncePerNewContactPair) {
    GameObject* road = Object("road", {0, -0.5f, 0});
    Box(road, {12, 1, 12});
    Listen(road);
    // Two men pressed together on the road for two seconds.
    GameObject* a = Object("a", {-0.3f, 0.25f, 0});
    Sphere(a, 0.25f);
    Rigidbody* ra = Body(a);
    Listen(a);
    GameObject* b = Object("b", {0.3f, 0.25f, 0});
    Sphere(b, 0.25f);
    Rigidbody* rbB = Body(b);
    Listen(b);
    // The push is renewed before each step to keep the two pressed together, so a hook repeated
    // for a lasting contact would raise the counts below.
    for (int i = 0; i < 100; ++i) {
        ra->AddForce({5, 0, 0}, ForceMode::Acceleration);
        rbB->AddForce({-5, 0, 0}, ForceMode::Acceleration);
        Steps(1);
    }
    EXPECT_EQ(Count(log, "a hit b"), 1);
    EXPECT_EQ(Count(log, "b hit a"), 1);
    EXPECT_EQ(Count(log, "a hit road"), 1);
    EXPECT_EQ(Count(log, "road hit a"), 1);
    EXPECT_EQ(Count(log, "b hit road"), 1);
}

/// Records the contact data of its first collision.
struct ImpactProbe : Component {
    bool seen = false;
    glm::vec3 relativeVelocity{0.0f};
    glm::vec3 normal{0.0f};
    Collider* other = nullptr;
    Collider* self = nullptr;
    size_t points = 0;
    void OnCollisionEnter(const Collision& c) override {
        // Keeps the values of the first impact; a later contact, such as one after a bounce, must
        // not overwrite them.
        if (seen)
            return;
        seen = true;
        relativeVelocity = c.relativeVelocity;
        points = c.contacts.size();
        // Without contact points the normal stays zero and both collider pointers stay null.
        if (!c.contacts.empty()) {
            normal = c.contacts[0].normal;
            self = c.contacts[0].thisCollider;
            other = c.contacts[0].otherCollider;
        }
    }
};

TEST_F(ContactSafetyTest, CollisionCarriesPointsNormalsAndRelativeVelocity) {
    GameObject* road = Object("road", {0, -0.5f, 0});
    BoxCollider* roadBox = Box(road, {12, 1, 12});
    auto* roadProbe = road->AddComponent<ImpactProbe>();
    GameObject* ball = Object("ball", {0, 3, 0});
    SphereCollider* ballSphere = Sphere(ball, 0.25f);
    Body(ball);
    auto* ballProbe = ball->AddComponent<ImpactProbe>();
    Steps(60);
    // Stops the test here if no hook arrived, since the probes would then hold just their
    // defaults.
    ASSERT_TRUE(ballProbe->seen);
    ASSERT_TRUE(roadProbe->seen);
    EXPECT_GE(ballProbe->points, 1u);
    EXPECT_NEAR(ballProbe->normal.y, 1.0f, 1e-3f) << "points from the road up to the ball";
    EXPECT_NEAR(roadProbe->normal.y, -1.0f, 1e-3f);
    EXPECT_EQ(ballProbe->self, ballSphere);
    EXPECT_EQ(ballProbe->other, roadBox);
    // Each side gets the collision from its own point of view: the colliders swap places, and the
    // normal and the relative velocity change sign.
    EXPECT_EQ(roadProbe->self, roadBox);
    EXPECT_LT(ballProbe->relativeVelocity.y, -5.0f) << "fell about 2.75 units: about 7 units/s";
    EXPECT_NEAR(roadProbe->relativeVelocity.y, -ballProbe->relativeVelocity.y, 1e-5f);
}

} // namespace

namespace {

TEST(PhysicsWorldJoinsLate, BodiesMadeBeforeTheSystemJoinAtItsFirstStep) {
    Runtime rt;
    GameObject* road = rt.GetWorld().CreateGameObject("road");
    road->GetTransform().SetPosition({0, -0.5f, 0});
    road->AddComponent<BoxCollider>()->SetSize({12, 1, 12});
    GameObject* man = rt.GetWorld().CreateGameObject("man");
    man->GetTransform().SetPosition({0, 2, 0});
    man->AddComponent<SphereCollider>()->SetRadius(0.25f);
    man->AddComponent<Rigidbody>();
    auto* physics = rt.AddSystem(std::make_unique<PhysicsWorld>());
    // Adding the system does not take in the existing objects by itself; they join once frames
    // run.
    EXPECT_EQ(physics->BodyCount(), 0u);
    rt.RunFrames(120);
    // The road counts as a body too, although it has a collider and no Rigidbody.
    EXPECT_EQ(physics->BodyCount(), 2u);
    EXPECT_NEAR(man->GetTransform().Position().y, 0.25f, 0.05f) << "fell and landed on the road";
}

} // namespace

namespace {

using PoolChurnTest = PhysicsScene;

// Bodies leave and rejoin the world while packed together, as pooled stickmen do; the pairs
// they leave behind must all go with them (a stale pair would point at a freed body).
TEST_F(PoolChurnTest, PackedBodiesLeavingAndRejoiningKeepTheWorldConsistent) {
    GameObject* road = Object("road", {0, -0.5f, 0});
    Box(road, {60, 1, 60}); // wide enough that nobody is pushed off
    GameObject* zone = Object("zone", {0, 0.25f, 0});
    Box(zone, {60, 1, 60}, true);
    std::vector<Ref<GameObject>> men;
    for (int i = 0; i < 200; ++i) {
        // Fills a grid of 20 columns and 10 rows spaced 0.5 apart. Man 45, for example, is in
        // column 5 and row 2, at x -2.5 and z -4.
        GameObject* m = Object("man", {-5.0f + (i % 20) * 0.5f, 0.25f, -5.0f + (i / 20) * 0.5f});
        Sphere(m, 0.26f); // a little overlap: every neighbour is a pair
        Body(m);
        men.push_back(m);
    }
    int spawned = 0;
    for (int step = 0; step < 100; ++step) {
        for (int k = 0; k < 20; ++k) {
            // Takes the next 20 entries each step, so step 3 handles men 60 to 79, then wraps
            // around. The list grows as late men are added, so the modulus must use its current
            // size.
            GameObject* m = men[(step * 20 + k) % men.size()].Get();
            // Destroyed men keep their slot in the list, and their Ref then gives null.
            if (m == nullptr)
                continue;
            m->SetActive(false);
            // Drops the 20 men in two layers of ten, 1 unit apart: k 13 lands at x -2 and y 1.6.
            // Neighbouring columns do not overlap, but later batches come down on the same spots.
            m->GetTransform().SetPosition({-5.0f + (k % 10), 1.0f + (k / 10) * 0.6f, 0});
            m->SetActive(true);
        }
        // True at steps 0, 10 and so on up to 90, which destroys ten different men from the
        // original 200 and adds ten, so 200 remain alive.
        if (step % 10 == 0) { // some leave for good, others come
            rt->GetWorld().Destroy(men[static_cast<size_t>(step)].Get());
            GameObject* m = Object("late", {0, 2, static_cast<float>(spawned++)});
            Sphere(m, 0.26f);
            Body(m);
            // Joining the list puts the newcomer into the later rounds of leaving and rejoining,
            // and into the final count.
            men.push_back(m);
        }
        Steps(1);
    }
    // No more churn from here on, which gives the men dropped last time to fall and settle before
    // heights are read.
    Steps(100);
    int resting = 0;
    // Accepts heights between -0.35 and 0.85, so a man who has dropped far below the road is not
    // counted.
    for (auto& m : men)
        if (m && std::abs(m->GetTransform().Position().y - 0.25f) < 0.6f)
            ++resting;
    EXPECT_EQ(resting, 200) << "every body still stands on the road";
    // The 2 are the road and the zone.
    EXPECT_EQ(physics->BodyCount(), 2u + 200u) << "ten destroyed, ten created";
}

} // namespace
