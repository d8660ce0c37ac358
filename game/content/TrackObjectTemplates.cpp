/*
 * Builds the track's obstacles, pads, bridges and boxes in code and registers their builders under
 * template paths. RegisterTrackObjectTemplates makes one TrackArt and shares it with the builders,
 * so copies draw from the same meshes and materials. A builder creates a root object, sets the
 * ids, parameters and references its components need, and composes the rest from the helpers
 * Child, Drawn and Trigger. Obstacles add a model child that carries two looks by index, with the
 * same trigger serving both. Jump pads and the plain bridge also keep a factory for pieces made
 * later.
 */
#include "game/content/TrackObjectTemplates.h"

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/Resources.h"
#include "engine/core/Runtime.h"
#include "engine/core/World.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/ParticleSystem.h"
#include "engine/tween/Tweens.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/MeshShapes.h"
#include "engine/ui/WorldText.h"
#include "game/core/GameConstants.h"
#include "game/track/Bridge.h"
#include "game/track/EffectControllerOnImpact.h"
#include "game/track/FallDetector.h"
#include "game/track/JumpPad.h"
#include "game/track/JumpPadBoss.h"
#include "game/track/ObstacleAnimator.h"
#include "game/track/ObstacleColliderController.h"
#include "game/track/ObstacleController.h"
#include "game/track/ObstacleModelController.h"
#include "game/track/OnTriggerEvent.h"
#include "game/track/OpenableBridge.h"
#include "game/track/PlatformButton.h"
#include "game/track/RangerPad.h"
#include "game/track/RangerPadFinishDetector.h"
#include "game/track/WoodenBox.h"

namespace game {

namespace {

using engine::shapes::MeshPart;
using MeshPtr = std::shared_ptr<engine::Mesh>;
using MaterialPtr = std::shared_ptr<engine::Material>;

constexpr int DEFAULT_LAYER = 0;

MaterialPtr Paint(const char* name, const engine::Color& color) {
    auto m = std::make_shared<engine::Material>(name);
    m->SetColor(engine::ColorProperty::Main, color);
    return m;
}

glm::mat4 At(const glm::vec3& p) {
    return glm::translate(glm::mat4(1.0f), p);
}

// The mesh turns about its own origin and is then moved to `p`. In the other order it would swing
// around the parent's origin and land elsewhere.
glm::mat4 AtTurned(const glm::vec3& p, float degrees, const glm::vec3& axis) {
    return glm::rotate(At(p), glm::radians(degrees), axis);
}

// Every mesh and material the track objects share, made once per registration.
struct TrackArt {
    // These pointers are shared by every object built from this set, so recolouring a material on
    // one obstacle recolours its likes. A piece that needs its own colour needs its own material.
    MaterialPtr danger = Paint("ObstacleRed", engine::Color(0.92f, 0.16f, 0.14f));
    MaterialPtr stripe = Paint("ObstacleWhite", engine::Color(0.95f, 0.95f, 0.95f));
    MaterialPtr steel = Paint("ObstacleSteel", engine::Color(0.55f, 0.58f, 0.64f));
    MaterialPtr wood = Paint("Wood", engine::Color(0.62f, 0.4f, 0.2f));
    MaterialPtr darkWood = Paint("DarkWood", engine::Color(0.42f, 0.26f, 0.12f));
    MaterialPtr stone = Paint("Stone", engine::Color(0.5f, 0.5f, 0.48f));
    MaterialPtr spring = Paint("JumpPadYellow", engine::Color(1.0f, 0.8f, 0.1f));
    MaterialPtr springBase = Paint("JumpPadBase", engine::Color(0.2f, 0.2f, 0.25f));
    MaterialPtr deck = Paint("BridgeDeck", engine::Color(1.0f, 1.0f, 1.0f));
    MaterialPtr button = Paint("ButtonRed", engine::Color(0.95f, 0.1f, 0.1f));
    MaterialPtr rangeFloor = Paint("RangerFloor", engine::Color(0.25f, 0.75f, 0.35f));
    MaterialPtr bow = Paint("Bow", engine::Color(0.55f, 0.3f, 0.1f));
    MaterialPtr bowString = Paint("BowString", engine::Color(0.95f, 0.95f, 0.85f));

    MeshPtr unitBox = engine::shapes::Box({1.0f, 1.0f, 1.0f});
    // Slide block, painted steel: a red block with white bands.
    MeshPtr blockBody = engine::shapes::Box({2.0f, 1.6f, 1.6f});
    // The bands are 1.7 against the body's 1.6, so they stand 0.05 proud of its sides and do not
    // flicker against its faces. Combining them makes one mesh for one renderer.
    MeshPtr blockBands = engine::shapes::Combine({
        {engine::shapes::Box({0.3f, 1.7f, 1.7f}), At({-0.55f, 0.0f, 0.0f})},
        {engine::shapes::Box({0.3f, 1.7f, 1.7f}), At({0.55f, 0.0f, 0.0f})},
    });
    // Slide block, wood and stone: a rough stone slab in a wooden frame.
    MeshPtr slab = engine::shapes::Box({2.1f, 1.5f, 1.5f});
    MeshPtr slabFrame = engine::shapes::Combine({
        {engine::shapes::Box({2.3f, 0.25f, 1.7f}), At({0.0f, 0.8f, 0.0f})},
        {engine::shapes::Box({2.3f, 0.25f, 1.7f}), At({0.0f, -0.8f, 0.0f})},
    });
    // Spin bar: a post and the bar at knee height.
    MeshPtr post = engine::shapes::Cylinder(0.4f, 1.6f, 16);
    MeshPtr bar = engine::shapes::Box({10.0f, 0.45f, 0.45f});
    // The cylinder stands along y, so a quarter turn about z lays it along x, 10 long like the bar
    // it replaces in the other look.
    MeshPtr log = engine::shapes::Combine({{engine::shapes::Cylinder(0.28f, 10.0f, 12),
                                            AtTurned({0.0f, 0.0f, 0.0f}, 90.0f, {0.0f, 0.0f, 1.0f})}});
    // Spin hammer: an arm reaching out from the post and a heavy head at its end.
    MeshPtr arm = engine::shapes::Box({4.0f, 0.3f, 0.3f});
    MeshPtr hammerHead = engine::shapes::Combine({{engine::shapes::Cylinder(0.7f, 1.6f, 16),
                                                   AtTurned({0.0f, 0.0f, 0.0f}, 90.0f, {1.0f, 0.0f, 0.0f})}});
    MeshPtr hammerHeadStone = engine::shapes::Box({1.4f, 1.4f, 1.6f});
    // Crusher: two posts and a beam over the road, a head that slams down.
    MeshPtr gantryPost = engine::shapes::Box({0.6f, 5.0f, 0.6f});
    MeshPtr gantryBeam = engine::shapes::Box({9.0f, 0.6f, 0.8f});
    MeshPtr crusherHead = engine::shapes::Box({7.0f, 1.2f, 2.0f});
    MeshPtr crusherTeeth = engine::shapes::Combine({
        {engine::shapes::Cone(0.3f, 0.5f, 8), AtTurned({-2.5f, -0.6f, 0.0f}, 180.0f, {1.0f, 0.0f, 0.0f})},
        {engine::shapes::Cone(0.3f, 0.5f, 8), AtTurned({-1.25f, -0.6f, 0.0f}, 180.0f, {1.0f, 0.0f, 0.0f})},
        {engine::shapes::Cone(0.3f, 0.5f, 8), AtTurned({0.0f, -0.6f, 0.0f}, 180.0f, {1.0f, 0.0f, 0.0f})},
        {engine::shapes::Cone(0.3f, 0.5f, 8), AtTurned({1.25f, -0.6f, 0.0f}, 180.0f, {1.0f, 0.0f, 0.0f})},
        {engine::shapes::Cone(0.3f, 0.5f, 8), AtTurned({2.5f, -0.6f, 0.0f}, 180.0f, {1.0f, 0.0f, 0.0f})},
    });
    // Jump pad: a dark base and a yellow board tilted up towards the run, with a chevron.
    MeshPtr padBase = engine::shapes::Box({2.3f, 0.2f, 2.0f});
    // The tilt is baked into the mesh, with its origin on the road, so the Board object keeps a
    // scale of 1 and AddBoardFlex can stretch it upwards from the ground. Turning -12 degrees
    // about x lifts the far end: 0.95 * sin 12 is about 0.2, so the board rises from about 0.15 at
    // the near end to 0.55 at the far one.
    MeshPtr padBoard = engine::shapes::Combine({
        {engine::shapes::Box({2.1f, 0.12f, 1.9f}), AtTurned({0.0f, 0.35f, 0.0f}, -12.0f, {1.0f, 0.0f, 0.0f})},
    });
    MeshPtr padChevron = engine::shapes::Combine({
        {engine::shapes::Box({0.9f, 0.05f, 0.2f}), AtTurned({-0.3f, 0.5f, 0.1f}, 35.0f, {0.0f, 1.0f, 0.0f})},
        {engine::shapes::Box({0.9f, 0.05f, 0.2f}), AtTurned({0.3f, 0.5f, 0.1f}, -35.0f, {0.0f, 1.0f, 0.0f})},
    });
    // Bridges: a unit deck scaled by the bridge, and the drawbridge's half deck (road width).
    MeshPtr deckUnit = engine::shapes::Combine({{engine::shapes::Box({1.0f, 0.5f, 1.0f}), At({0.0f, -0.25f, 0.0f})}});
    // The deck is lowered by half its 0.5 thickness so that its top is y = 0, level with the road.
    // It is 1 long, so a scale along z is its length; the chain is 1 long too and, as the deck's
    // child, spans the same stretch.
    MeshPtr halfDeck = engine::shapes::Combine({{engine::shapes::Box({12.0f, 0.5f, 1.0f}), At({0.0f, -0.25f, 0.0f})}});
    MeshPtr chain = engine::shapes::Box({0.12f, 0.12f, 1.0f});
    MeshPtr buttonBase = engine::shapes::Cylinder(1.4f, 0.2f, 24);
    MeshPtr buttonCap = engine::shapes::Cylinder(1.1f, 0.3f, 24);
    // Ranger pad: a green floor, a big bow standing at the entrance, the stretch's end line.
    MeshPtr rangeFloorMesh = engine::shapes::Box({12.0f, 0.04f, 3.0f});
    MeshPtr bowArc = BowArc();
    MeshPtr bowStringMesh = engine::shapes::Box({0.06f, 3.0f, 0.06f});
    MeshPtr endLine = engine::shapes::Box({12.0f, 0.06f, 0.5f});
    // Wooden box: four quarters that fly apart, and dark bands.
    MeshPtr boxQuarter = engine::shapes::Box({1.2f, 2.4f, 1.2f});

    static MeshPtr BowArc() {
        // Short staves along a half circle of radius 1.6 in the x-y plane, opening towards -x.
        std::vector<MeshPart> parts;
        constexpr int STAVES = 9;
        for (int i = 0; i < STAVES; ++i) {
            // Dividing by STAVES - 1 puts a stave on both ends: the angles run from -80 to 80 in
            // steps of 20. The tips come to x = 1.6 * cos 80 - 1, about -0.72, and y about 1.58 up
            // and down. BuildRangerPad hangs the string at that x, so a new radius or offset must
            // change both.
            const float a = glm::radians(-80.0f + 160.0f * static_cast<float>(i) / (STAVES - 1));
            const glm::vec3 p(1.6f * std::cos(a) - 1.0f, 1.6f * std::sin(a), 0.0f);
            parts.push_back({engine::shapes::Box({0.18f, 0.45f, 0.18f}), AtTurned(p, glm::degrees(a), {0, 0, 1})});
        }
        return engine::shapes::Combine(parts);
    }
};

engine::GameObject* Child(engine::World& world, engine::GameObject& parent, const char* name,
                          const glm::vec3& localPosition = glm::vec3(0.0f)) {
    engine::GameObject* go = world.CreateGameObject(name);
    go->GetTransform().SetParent(&parent.GetTransform(), false);
    go->GetTransform().SetLocalPosition(localPosition);
    return go;
}

engine::GameObject* Drawn(engine::World& world, engine::GameObject& parent, const char* name,
                          const MeshPtr& mesh, const MaterialPtr& material,
                          const glm::vec3& localPosition = glm::vec3(0.0f)) {
    engine::GameObject* go = Child(world, parent, name, localPosition);
    go->AddComponent<engine::MeshRenderer>(mesh, material);
    return go;
}

// Size and centre are in the object's local space, so the volume moves and turns with it. The
// pointer is returned for the objects that keep their trigger.
engine::BoxCollider* Trigger(engine::GameObject& go, const glm::vec3& size, const glm::vec3& center) {
    auto* box = go.AddComponent<engine::BoxCollider>();
    box->SetSize(size);
    box->SetCenter(center);
    box->SetTrigger(true);
    return box;
}

std::string Path(const char* id) {
    return std::string(GameConstants::STAGEOBJECT_PATH) + id;
}

// --- Obstacles ---------------------------------------------------------------------------

struct ObstacleParts {
    // Borrowed pointers for use while an obstacle is being put together. The model is a child of
    // the root, so pieces hung on the root stay put when the model moves.
    engine::GameObject* root;
    ObstacleController* controller;
    engine::GameObject* model;
    ObstacleModelController* sets;
};

ObstacleParts ObstacleRoot(engine::World& world, const char* id) {
    engine::GameObject* root = world.CreateGameObject(id);
    auto* controller = root->AddComponent<ObstacleController>();
    controller->_objectID = id;
    engine::GameObject* model = Child(world, *root, "Model");
    controller->_model = model;
    auto* sets = model->AddComponent<ObstacleModelController>();
    return {root, controller, model, sets};
}

// Index 1 is steel, 2 is wood and stone. `under` may be the model or a moving part of it, and an
// index may be registered more than once: the crusher does so for its frame and its head, which
// then belong to the same look.
engine::GameObject* ModelSet(engine::World& world, ObstacleParts& o, engine::GameObject& under, int index) {
    engine::GameObject* set = Child(world, under, index == 1 ? "SetSteel" : "SetWoodStone");
    o.sets->_obstacleSets.push_back({index, set});
    return set;
}

engine::GameObject* BuildSlideBlock(engine::Runtime& rt, const TrackArt& art) {
    engine::World& world = rt.GetWorld();
    ObstacleParts o = ObstacleRoot(world, TrackObjectIds::SLIDE_BLOCK);
    ObstacleSaveData& r = o.controller->_customParameters;
    r.StartMoveTarget = {-4.0f, 0.0f, 0.0f};
    r.EndMoveTarget = {4.0f, 0.0f, 0.0f};
    r.MoveTime = 1.5f;
    r.StopTime = 0.5f;
    // One trigger serves both looks. It matches the red body, and its centre at half the 1.6
    // height puts the bottom on the road; the bands and the wooden frame stick out of it a little.
    Trigger(*o.model, {2.0f, 1.6f, 1.6f}, {0.0f, 0.8f, 0.0f});
    o.model->AddComponent<ObstacleColliderController>();
    engine::GameObject* steel = ModelSet(world, o, *o.model, 1);
    Drawn(world, *steel, "Body", art.blockBody, art.danger, {0.0f, 0.8f, 0.0f});
    Drawn(world, *steel, "Bands", art.blockBands, art.stripe, {0.0f, 0.8f, 0.0f});
    engine::GameObject* stone = ModelSet(world, o, *o.model, 2);
    Drawn(world, *stone, "Slab", art.slab, art.stone, {0.0f, 0.8f, 0.0f});
    Drawn(world, *stone, "Frame", art.slabFrame, art.darkWood, {0.0f, 0.8f, 0.0f});
    return o.root;
}

engine::GameObject* BuildSpinBar(engine::Runtime& rt, const TrackArt& art) {
    engine::World& world = rt.GetWorld();
    ObstacleParts o = ObstacleRoot(world, TrackObjectIds::SPIN_BAR);
    o.controller->_customParameters.RotationSpeed = 1.0f;
    // The post does not spin and does not kill: it stands on the root.
    Drawn(world, *o.root, "Post", art.post, art.steel, {0.0f, 0.8f, 0.0f});
    // It spans y 0.35 to 0.85, around the bar's 0.375 to 0.825, and sits on the model so that it
    // spins with it.
    Trigger(*o.model, {10.0f, 0.5f, 0.5f}, {0.0f, 0.6f, 0.0f});
    o.model->AddComponent<ObstacleColliderController>();
    engine::GameObject* steel = ModelSet(world, o, *o.model, 1);
    Drawn(world, *steel, "Bar", art.bar, art.danger, {0.0f, 0.6f, 0.0f});
    engine::GameObject* wood = ModelSet(world, o, *o.model, 2);
    Drawn(world, *wood, "Log", art.log, art.wood, {0.0f, 0.6f, 0.0f});
    return o.root;
}

engine::GameObject* BuildSpinHammer(engine::Runtime& rt, const TrackArt& art) {
    engine::World& world = rt.GetWorld();
    ObstacleParts o = ObstacleRoot(world, TrackObjectIds::SPIN_HAMMER);
    o.controller->_customParameters.RotationSpeed = 1.5f;
    Drawn(world, *o.root, "Post", art.post, art.steel, {0.0f, 0.8f, 0.0f});
    // Only the head kills; it sits on its own object at the arm's end.
    engine::GameObject* head = Child(world, *o.model, "Head", {4.0f, 0.8f, 0.0f});
    // The trigger's object stands at (4, 0.8, 0) under the model, the same spot where both looks
    // draw their heads below. Move one and the hit no longer matches the picture. The 4 long arms
    // are centred at x = 2 to reach from the post to that spot.
    Trigger(*head, {1.4f, 1.4f, 1.6f}, glm::vec3(0.0f));
    head->AddComponent<ObstacleColliderController>();
    engine::GameObject* steel = ModelSet(world, o, *o.model, 1);
    Drawn(world, *steel, "Arm", art.arm, art.steel, {2.0f, 0.8f, 0.0f});
    Drawn(world, *steel, "Head", art.hammerHead, art.danger, {4.0f, 0.8f, 0.0f});
    engine::GameObject* stone = ModelSet(world, o, *o.model, 2);
    Drawn(world, *stone, "Arm", art.arm, art.darkWood, {2.0f, 0.8f, 0.0f});
    Drawn(world, *stone, "Head", art.hammerHeadStone, art.stone, {4.0f, 0.8f, 0.0f});
    return o.root;
}

// A puff of dust where the crusher's head meets the road: a thin trigger under the head, on a
// kinematic body so that it meets the road's (static) colliders as the head slams down.
engine::GameObject* CrusherDust(engine::World& world, engine::GameObject& head) {
    // The trigger is centred on the head's underside, half of its 1.2 height down, and is 0.3
    // thick. With the head down at 0.6 it spans y -0.15 to 0.15 and cuts the road's top at 0; with
    // the head up at 4 it hangs clear at about 3.4.
    engine::GameObject* dust = Child(world, head, "ImpactDust", {0.0f, -0.6f, 0.0f});
    dust->SetLayer(DEFAULT_LAYER);
    Trigger(*dust, {7.0f, 0.3f, 2.0f}, glm::vec3(0.0f));
    dust->AddComponent<engine::Rigidbody>()->SetKinematic(true);
    engine::ParticleSettings s;
    s.burstCount = 28;
    // Nothing bursts when the object is made; the puff waits to be started. The cap of 120 holds
    // four bursts of 28 at once.
    s.playOnAwake = false;
    s.startColorA = engine::Color(0.78f, 0.72f, 0.62f);
    s.startColorB = engine::Color(0.55f, 0.5f, 0.45f);
    s.startSize = 0.7f;
    s.startSpeed = 4.5f;
    s.lifetime = 0.55f;
    s.gravityModifier = 0.3f;
    s.shape = engine::ParticleShape::Sphere;
    s.shapeRadius = 2.5f;
    s.fadeOutFraction = 0.6f;
    s.maxParticles = 120;
    dust->AddComponent<engine::ParticleSystem>(s);
    dust->AddComponent<EffectControllerOnImpact>();
    return dust;
}

engine::GameObject* BuildCrusher(engine::Runtime& rt, const TrackArt& art) {
    constexpr float REST_HEIGHT = 4.0f;   // head's centre while up
    // Half the head's 1.2 height, so its underside comes down to y = 0. A head of another height
    // needs a new value here and in CrusherDust's offset.
    constexpr float ACTIVE_HEIGHT = 0.6f; // on the road
    engine::World& world = rt.GetWorld();
    ObstacleParts o = ObstacleRoot(world, TrackObjectIds::CRUSHER);
    ObstacleSaveData& r = o.controller->_customParameters;
    r.TimeWaitAfterAction = 0.5f;
    r.TimeBetweenAction = 1.0f;
    auto* animator = o.model->AddComponent<ObstacleAnimator>();
    engine::GameObject* head = Child(world, *o.model, "Head", {0.0f, REST_HEIGHT, 0.0f});
    animator->_movingPart = head;
    animator->_restLocalPosition = {0.0f, REST_HEIGHT, 0.0f};
    animator->_activeLocalPosition = {0.0f, ACTIVE_HEIGHT, 0.0f};
    Trigger(*head, {7.0f, 1.2f, 2.0f}, glm::vec3(0.0f));
    head->AddComponent<ObstacleColliderController>();
    CrusherDust(world, *head);
    engine::GameObject* steel = ModelSet(world, o, *o.model, 1);
    // The inner faces of the posts are at 3.9, which leaves the 7 wide head 0.4 on either side.
    // The beam spans 4.9 to 5.5: it overlaps the 5 high posts and clears the raised head, whose
    // top is at 4.6.
    Drawn(world, *steel, "LeftPost", art.gantryPost, art.steel, {-4.2f, 2.5f, 0.0f});
    Drawn(world, *steel, "RightPost", art.gantryPost, art.steel, {4.2f, 2.5f, 0.0f});
    Drawn(world, *steel, "Beam", art.gantryBeam, art.danger, {0.0f, 5.2f, 0.0f});
    // A second set with the same index, hung on the head so that this part of the look travels
    // with it while the frame stays.
    engine::GameObject* steelHead = ModelSet(world, o, *head, 1);
    Drawn(world, *steelHead, "Head", art.crusherHead, art.danger);
    Drawn(world, *steelHead, "Teeth", art.crusherTeeth, art.stripe);
    engine::GameObject* stone = ModelSet(world, o, *o.model, 2);
    Drawn(world, *stone, "LeftPost", art.gantryPost, art.darkWood, {-4.2f, 2.5f, 0.0f});
    Drawn(world, *stone, "RightPost", art.gantryPost, art.darkWood, {4.2f, 2.5f, 0.0f});
    Drawn(world, *stone, "Beam", art.gantryBeam, art.wood, {0.0f, 5.2f, 0.0f});
    engine::GameObject* stoneHead = ModelSet(world, o, *head, 2);
    Drawn(world, *stoneHead, "Head", art.crusherHead, art.stone);
    return o.root;
}

// --- Jump pad ----------------------------------------------------------------------------

// The springboards flex under the first stickmen that land on them: a reaction of the pad's
// own trigger, throttled to one flex at a time.
void AddBoardFlex(engine::GameObject& root, JumpPad& pad) {
    auto* flex = root.AddComponent<OnTriggerEvent>();
    // The callback holds a Ref and not the bare pointer, and looks it up again on each hit, so a
    // destroyed pad is noticed.
    engine::Ref<JumpPad> padRef(&pad);
    auto ready = std::make_shared<bool>(true);
    flex->triggerEvent.push_back([padRef, ready] {
        JumpPad* p = padRef.Get();
        if (p == nullptr || !*ready)
            return;
        *ready = false;
        // One tween stands for the whole row: the boards start together and take 0.3 each, so when
        // the last one ends the others are done.
        engine::TweenHandle last;
        for (const auto& one : p->GetPads()) {
            engine::GameObject* padObject = one.Get();
            if (padObject == nullptr || !padObject->ActiveSelf())
                continue;
            for (engine::Transform* part : padObject->GetTransform().Children())
                if (part->Owner().Name() == "Board") {
                    part->SetLocalScale(glm::vec3(1.0f));
                    last = engine::Tweens::DOPunchScale(*part, {0.0f, 0.6f, 0.0f}, 0.3f, 2, 0.5f);
                }
        }
        // With no active pad there is no tween to wait for, and the flag must be put back here or
        // the row would stop flexing for good.
        if (last.Valid())
            last.OnComplete([ready] { *ready = true; });
        else
            *ready = true;
    });
}

// Pad is JumpPad or a class derived from it, since AddBoardFlex takes a JumpPad. The plain and the
// boss rows differ here in the component and the id alone.
template <class Pad>
engine::GameObject* BuildPadRow(engine::Runtime& rt, const std::shared_ptr<TrackArt>& art, const char* id) {
    engine::World& world = rt.GetWorld();
    engine::GameObject* root = world.CreateGameObject(id);
    auto* pad = root->AddComponent<Pad>();
    pad->_objectID = id;
    pad->_trigger = Trigger(*root, {10.0f, 1.0f, 2.0f}, {0.0f, 0.5f, 0.0f});
    // The factory is kept by the component and may run long after this builder, so it holds its
    // own share of the art; that is why this builder takes the shared pointer and not a plain
    // reference.
    pad->_padPrefab = [art](engine::GameObject& parent) {
        engine::World& w = parent.GetWorld();
        engine::GameObject* one = Child(w, parent, "Pad");
        Drawn(w, *one, "Base", art->padBase, art->springBase, {0.0f, 0.1f, 0.0f});
        Drawn(w, *one, "Board", art->padBoard, art->spring);
        Drawn(w, *one, "Chevron", art->padChevron, art->springBase);
        return one;
    };
    AddBoardFlex(*root, *pad);
    return root;
}

// --- Bridges -----------------------------------------------------------------------------

engine::GameObject* FallVolume(engine::World& world, engine::GameObject& parent, engine::Ref<engine::BoxCollider>& out) {
    engine::GameObject* fall = Child(world, parent, "FallVolume");
    fall->SetLayer(DEFAULT_LAYER);
    // Covers y -1.5 to 0.5 and z 0 to 10 from the bridge's origin. The collider is handed back
    // through `out`, so the bridge can reach it later.
    out = Trigger(*fall, {16.0f, 2.0f, 10.0f}, {0.0f, -0.5f, 5.0f});
    fall->AddComponent<FallDetector>();
    return fall;
}

engine::GameObject* BuildBridge(engine::Runtime& rt, const std::shared_ptr<TrackArt>& art) {
    engine::World& world = rt.GetWorld();
    engine::GameObject* root = world.CreateGameObject(TrackObjectIds::BRIDGE);
    auto* bridge = root->AddComponent<Bridge>();
    bridge->_objectID = TrackObjectIds::BRIDGE;
    FallVolume(world, *root, bridge->_fallVolume);
    bridge->_bridgePrefab = [art](engine::GameObject& parent) {
        engine::World& w = parent.GetWorld();
        engine::GameObject* segment = Child(w, parent, "Segment");
        segment->SetLayer(GameConstants::GROUND_LAYER);
        auto* deck = segment->AddComponent<engine::BoxCollider>();
        // A solid collider, not a trigger, since the crowd walks on it. Its centre lies half the
        // thickness down, which puts its top at y = 0 like the drawn deck's.
        deck->SetSize({7.0f, 0.5f, 3.0f});
        deck->SetCenter({0.0f, -0.25f, 0.0f});
        Drawn(w, *segment, "Deck", art->deckUnit, art->deck);
        return segment;
    };
    return root;
}

engine::GameObject* BuildOpenableBridge(engine::Runtime& rt, const TrackArt& art) {
    engine::World& world = rt.GetWorld();
    engine::GameObject* root = world.CreateGameObject(TrackObjectIds::OPENABLE_BRIDGE);
    auto* bridge = root->AddComponent<OpenableBridge>();
    bridge->_objectID = TrackObjectIds::OPENABLE_BRIDGE;
    FallVolume(world, *root, bridge->_fallVolume);
    // Builds one leaf as a hinge with the deck below it, so turning the hinge swings the deck and
    // its chains. The references passed in receive the two objects, which the bridge keeps.
    auto leaf = [&](const char* doorName, engine::Ref<engine::GameObject>& door, engine::Ref<engine::GameObject>& model) {
        engine::GameObject* hinge = Child(world, *root, doorName);
        door = hinge;
        engine::GameObject* half = Drawn(world, *hinge, "Deck", art.halfDeck, art.wood);
        half->SetLayer(GameConstants::GROUND_LAYER);
        half->AddComponent<engine::BoxCollider>();
        model = half;
        // Chains from the hinge towards the leaf's far edge, drawn on the leaf.
        Drawn(world, *half, "ChainLeft", art.chain, art.steel, {-5.8f, 0.05f, 0.0f});
        Drawn(world, *half, "ChainRight", art.chain, art.steel, {5.8f, 0.05f, 0.0f});
        return hinge;
    };
    leaf("FrontDoor", bridge->_frontBridgeDoor, bridge->_frontBridgeModel);
    engine::GameObject* back = leaf("BackDoor", bridge->_backBridgeDoor, bridge->_backBridgeModel);
    back->GetTransform().SetLocalRotation(glm::angleAxis(glm::radians(180.0f), glm::vec3(0.0f, 1.0f, 0.0f)));

    engine::GameObject* button = Child(world, *root, "Button", {0.0f, 0.0f, -10.0f});
    Drawn(world, *button, "Base", art.buttonBase, art.steel, {0.0f, 0.1f, 0.0f});
    engine::GameObject* cap = Drawn(world, *button, "Cap", art.buttonCap, art.button, {0.0f, 0.3f, 0.0f});
    Trigger(*button, {3.0f, 1.0f, 3.0f}, {0.0f, 0.5f, 0.0f});
    auto* press = button->AddComponent<PlatformButton>();
    // The two objects know each other: the button gets the root as the thing to open, and the
    // bridge keeps the button.
    press->_ObjectToOpen = root;
    press->_cap = cap;
    bridge->_button = button;
    return root;
}

// --- Ranger pad and boxes ----------------------------------------------------------------

engine::GameObject* BuildWoodenBox(engine::World& world, engine::GameObject& parent, const char* name, float x,
                                   const TrackArt& art, RangerPad& pad) {
    engine::GameObject* boxObject = Child(world, parent, name, {x, 0.0f, 0.0f});
    auto* box = boxObject->AddComponent<WoodenBox>();
    box->_collider = Trigger(*boxObject, {2.6f, 2.6f, 2.6f}, {0.0f, 1.3f, 0.0f});
    box->_pad = &pad;
    engine::GameObject* model = Child(world, *boxObject, "Model");
    box->_model = model;
    int i = 0;
    // Quarters 1.2 wide at 0.62 from the middle leave a seam of 0.04 between them. The counter
    // makes the first and fourth dark, which lie on opposite corners.
    for (float qx : {-0.62f, 0.62f})
        for (float qz : {-0.62f, 0.62f})
            Drawn(world, *model, "Plank", art.boxQuarter, (i++ % 3 == 0) ? art.darkWood : art.wood,
                  {qx, 1.2f, qz});
    engine::GameObject* label = Child(world, *boxObject, "HPText", {0.0f, 3.3f, 0.0f});
    auto* text = label->AddComponent<engine::ui::WorldText>();
    text->size = 1.4f;
    text->color = engine::Color::White();
    box->_HPText = text;
    return boxObject;
}

engine::GameObject* BuildRangerPad(engine::Runtime& rt, const TrackArt& art) {
    engine::World& world = rt.GetWorld();
    engine::GameObject* root = world.CreateGameObject(TrackObjectIds::RANGER_PAD);
    // Centred at z = 15 with a depth of 30, it runs from the pad to the end line, so these two
    // numbers and the end part's z = 30 belong together.
    Trigger(*root, {15.0f, 15.0f, 30.0f}, {0.0f, 0.0f, 15.0f});
    auto* pad = root->AddComponent<RangerPad>();
    pad->_objectID = TrackObjectIds::RANGER_PAD;
    Drawn(world, *root, "Floor", art.rangeFloorMesh, art.rangeFloor, {0.0f, 0.02f, 1.5f});
    // The bow stands at the road's edge, facing down the road.
    engine::GameObject* bow = Child(world, *root, "Bow", {-6.6f, 0.2f, 1.5f});
    // The arc is modelled bulging towards +x; the quarter turn brings that side to +z, down the
    // road, and the string to the near side.
    bow->GetTransform().SetLocalRotation(glm::angleAxis(glm::radians(-90.0f), glm::vec3(0.0f, 1.0f, 0.0f)));
    Drawn(world, *bow, "Arc", art.bowArc, art.bow, {0.0f, 1.6f, 0.0f});
    Drawn(world, *bow, "String", art.bowStringMesh, art.bowString, {-0.72f, 1.6f, 0.0f});
    // The line, the detector and the boxes are children of this part, so moving it shifts them
    // together.
    engine::GameObject* end = Child(world, *root, "EndPart", {0.0f, 0.0f, 30.0f});
    Drawn(world, *end, "Line", art.endLine, art.darkWood, {0.0f, 0.03f, 0.0f});
    pad->_rangerEndPart = end;
    // Past the boxes: whatever the stretch's own trigger missed, the crowd fights again here.
    engine::GameObject* finish = Child(world, *end, "FinishDetector", {0.0f, 0.0f, RangerPad::FINISH_DETECTOR_Z});
    Trigger(*finish, {15.0f, 6.0f, 1.0f}, {0.0f, 3.0f, 0.0f});
    finish->AddComponent<RangerPadFinishDetector>();
    // The boxes mirror each other about the road's middle and take the pad by address, so the
    // component has to exist first.
    pad->_leftWoodenBox = BuildWoodenBox(world, *end, "LeftBox", -RangerPad::BOX_X, art, *pad);
    pad->_rightWoodenBox = BuildWoodenBox(world, *end, "RightBox", RangerPad::BOX_X, art, *pad);
    return root;
}

} // namespace

void RegisterTrackObjectTemplates(engine::Resources& resources) {
    // The lambdas below hold shares of this pointer, so the art lives at least as long as one of
    // them is registered or a pad row or bridge still has its factory.
    auto art = std::make_shared<TrackArt>();
    resources.RegisterTemplate(Path(TrackObjectIds::SLIDE_BLOCK),
                               [art](engine::Runtime& rt) { return BuildSlideBlock(rt, *art); });
    resources.RegisterTemplate(Path(TrackObjectIds::SPIN_BAR),
                               [art](engine::Runtime& rt) { return BuildSpinBar(rt, *art); });
    resources.RegisterTemplate(Path(TrackObjectIds::SPIN_HAMMER),
                               [art](engine::Runtime& rt) { return BuildSpinHammer(rt, *art); });
    resources.RegisterTemplate(Path(TrackObjectIds::CRUSHER),
                               [art](engine::Runtime& rt) { return BuildCrusher(rt, *art); });
    // Pad rows get the pointer itself, as does the plain bridge, because their factories keep it;
    // the other builders need the art just while they run.
    resources.RegisterTemplate(Path(TrackObjectIds::JUMP_PAD),
                               [art](engine::Runtime& rt) { return BuildPadRow<JumpPad>(rt, art, TrackObjectIds::JUMP_PAD); });
    resources.RegisterTemplate(JUMP_PAD_BOSS_TEMPLATE, [art](engine::Runtime& rt) {
        return BuildPadRow<JumpPadBoss>(rt, art, JUMP_PAD_BOSS_ID);
    });
    resources.RegisterTemplate(Path(TrackObjectIds::BRIDGE),
                               [art](engine::Runtime& rt) { return BuildBridge(rt, art); });
    resources.RegisterTemplate(Path(TrackObjectIds::OPENABLE_BRIDGE),
                               [art](engine::Runtime& rt) { return BuildOpenableBridge(rt, *art); });
    resources.RegisterTemplate(Path(TrackObjectIds::RANGER_PAD),
                               [art](engine::Runtime& rt) { return BuildRangerPad(rt, *art); });
}

} // namespace game
