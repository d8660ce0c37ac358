#include "game/content/EndingTemplates.h"

#include <cmath>

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/camera/VirtualCamera.h"
#include "engine/core/GameObject.h"
#include "engine/json/JsonRecord.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/MeshShapes.h"
#include "engine/render/ParticleSystem.h"
#include "engine/core/Resources.h"
#include "engine/core/Runtime.h"
#include "engine/ui/WorldText.h"
#include "game/content/BossArt.h"
#include "game/content/GateTemplates.h"
#include "game/content/TrackObjectTemplates.h"
#include "game/core/GameConstants.h"
#include "game/enemies/BossController.h"
#include "game/enemies/BreakBoardController.h"
#include "game/enemies/EndLevelBoss.h"
#include "game/enemies/EnemyBossWeapon.h"
#include "game/enemies/EndLevelScript.h"
#include "game/enemies/EndLevelStair.h"
#include "game/enemies/HPBarVisual.h"
#include "game/enemies/RewardChestController.h"
#include "game/enemies/StairController.h"
#include "game/track/JumpPad.h"
#include "game/track/MultiplierGate.h"
#include "game/track/MultiplierGateSaveData.h"
#include "game/track/MusicGateSaveData.h"
#include "game/track/ScaleGate.h"

namespace game {

namespace {

constexpr float ROAD_WIDTH = 12.0f;
constexpr int CHECKER_COLUMNS = 12;
constexpr glm::vec3 STAIR_SIZE{12.0f, 1.6f, 2.7f};
// Local z of the first stair's front edge: room for the pyramid to line up before the climb.
constexpr float STAIRS_START = 6.0f;
// The endings' shots outrank the crowd's running shots.
constexpr int ENDING_CAMERA_PRIORITY = 30;
constexpr glm::vec3 BOSS_CAMERA_OFFSET{0.0f, 11.0f, -6.0f};
// The boss level's approach, in the ending's local z (its trigger is at 0).
constexpr float BOSS_BONUS_Z = -30.0f;
constexpr float BOSS_SCALE_GATE_Z = -18.0f;
constexpr float BOSS_JUMP_PAD_Z = -7.0f;
constexpr float BOSS_BONUS_STICKMEN = 10.0f;
// The boss: five times the crowd's figure; he waits this far behind his fight spot (his own
// local frame faces the crowd) and charges to it at this pace.
constexpr float BOSS_SCALE = 5.0f;
constexpr glm::vec3 BOSS_WAIT_OFFSET{0.0f, 0.0f, -8.0f};
constexpr float BOSS_RUN_SPEED = 6.0f;

std::shared_ptr<engine::Material> Flat(const char* name, engine::Color color) {
    auto m = std::make_shared<engine::Material>(name);
    m->SetColor(engine::ColorProperty::Main, color);
    m->SetColor(engine::ColorProperty::Highlight, engine::Color::White());
    m->SetColor(engine::ColorProperty::Shadow, engine::Color::Lerp(color, engine::Color::Black(), 0.4f));
    return m;
}

engine::GameObject* BuildEndLevelBase(engine::Runtime& rt) {
    auto& world = rt.GetWorld();
    engine::GameObject* root = world.CreateGameObject("EndLevelBase");
    root->AddComponent<EndLevelScript>();

    // The trigger spans the road a little above it, so only bodies on the road reach it.
    auto* trigger = root->AddComponent<engine::BoxCollider>();
    trigger->SetSize({ROAD_WIDTH, 4.0f, 1.0f});
    trigger->SetCenter({0.0f, 2.0f, 0.5f});
    trigger->SetTrigger(true);

    // Two rows of squares, alternating, make the finish line read at a glance.
    std::vector<engine::shapes::MeshPart> light, dark;
    auto tile = engine::shapes::Box({ROAD_WIDTH / CHECKER_COLUMNS, 0.02f, 0.5f});
    for (int row = 0; row < 2; ++row)
        for (int col = 0; col < CHECKER_COLUMNS; ++col) {
            float x = -ROAD_WIDTH * 0.5f + (col + 0.5f) * ROAD_WIDTH / CHECKER_COLUMNS;
            glm::mat4 at = glm::translate(glm::mat4(1.0f), {x, 0.01f, 0.25f + row * 0.5f});
            ((col + row) % 2 == 0 ? light : dark).push_back({tile, at});
        }
    auto* lightTiles = world.CreateGameObject("FinishLight");
    lightTiles->GetTransform().SetParent(&root->GetTransform(), false);
    lightTiles->AddComponent<engine::MeshRenderer>(engine::shapes::Combine(light),
                                                   Flat("FinishWhite", engine::Color(0.95f, 0.95f, 0.95f)));
    auto* darkTiles = world.CreateGameObject("FinishDark");
    darkTiles->GetTransform().SetParent(&root->GetTransform(), false);
    darkTiles->AddComponent<engine::MeshRenderer>(engine::shapes::Combine(dark),
                                                  Flat("FinishBlack", engine::Color(0.08f, 0.08f, 0.1f)));

    // Posts and a banner bar over the road.
    auto post = engine::shapes::Cylinder(0.25f, 5.0f, 12);
    auto bar = engine::shapes::Box({ROAD_WIDTH + 1.0f, 0.8f, 0.3f});
    auto frame = engine::shapes::Combine(
        {{post, glm::translate(glm::mat4(1.0f), {-ROAD_WIDTH * 0.5f - 0.4f, 2.5f, 0.5f})},
         {post, glm::translate(glm::mat4(1.0f), {ROAD_WIDTH * 0.5f + 0.4f, 2.5f, 0.5f})},
         {bar, glm::translate(glm::mat4(1.0f), {0.0f, 5.0f, 0.5f})}});
    auto* arch = world.CreateGameObject("FinishArch");
    arch->GetTransform().SetParent(&root->GetTransform(), false);
    arch->AddComponent<engine::MeshRenderer>(frame, Flat("FinishArch", engine::Color::FromHex(0xFFB020)));
    return root;
}

engine::GameObject* Child(engine::World& world, const char* name, engine::GameObject* parent,
                          const glm::vec3& local = glm::vec3(0.0f)) {
    engine::GameObject* child = world.CreateGameObject(name);
    child->GetTransform().SetParent(&parent->GetTransform(), false);
    child->GetTransform().SetLocalPosition(local);
    return child;
}

// A little cloud of paper squares in four colours, shown when a stair or the chest wins.
engine::GameObject* Confetti(engine::World& world, const char* name, engine::GameObject* parent,
                             const glm::vec3& local) {
    engine::GameObject* confetti = Child(world, name, parent, local);
    static constexpr engine::Color COLORS[] = {{1.0f, 0.25f, 0.3f}, {0.2f, 0.8f, 1.0f}, {1.0f, 0.9f, 0.2f},
                                               {0.4f, 1.0f, 0.4f}};
    auto piece = engine::shapes::Box({0.18f, 0.02f, 0.12f});
    for (int c = 0; c < 4; ++c) {
        std::vector<engine::shapes::MeshPart> parts;
        for (int k = 0; k < 6; ++k) {
            const float a = (c * 6 + k) * 2.39996f; // golden angle: an even, unordered spread
            const float r = 0.3f + 0.12f * static_cast<float>(k);
            glm::mat4 at = glm::translate(glm::mat4(1.0f), {std::cos(a) * r, 0.6f + 0.35f * k, std::sin(a) * r});
            at = glm::rotate(at, a, glm::normalize(glm::vec3(1.0f, 0.5f, 0.3f)));
            parts.push_back({piece, at});
        }
        auto* bits = Child(world, "Confetti", confetti);
        bits->AddComponent<engine::MeshRenderer>(engine::shapes::Combine(parts), Flat("Confetti", COLORS[c]));
    }
    return confetti;
}

// One stair: a block 12 wide, one rise above its place and one rise below it (so it meets the
// stair under it), one run deep; its multiplier on the riser.
engine::GameObject* BuildStair(engine::Runtime& rt) {
    auto& world = rt.GetWorld();
    engine::GameObject* root = world.CreateGameObject("Stair");
    auto* controller = root->AddComponent<StairController>();
    engine::GameObject* model = Child(world, "StairModel", root);
    model->GetTransform().SetLocalScale({STAIR_SIZE.x, 1.0f, STAIR_SIZE.z});
    auto* renderer = model->AddComponent<engine::MeshRenderer>(engine::shapes::Box({1.0f, STAIR_SIZE.y * 2.0f, 1.0f}),
                                                               Flat("Stair", engine::Color::White()));
    controller->_stairModel = renderer;
    engine::GameObject* label = Child(world, "StairText", root, {0.0f, STAIR_SIZE.y * 0.62f, -STAIR_SIZE.z * 0.5f - 0.3f});
    auto* text = label->AddComponent<engine::ui::WorldText>();
    text->size = 1.0f;
    text->color = engine::Color::White();
    // Flat on the riser: a label turned to a camera off to the side would sink into the stair.
    text->faceCamera = false;
    controller->_stairText = text;
    controller->_confetiEffectLeft = Confetti(world, "ConfetiLeft", root, {-5.0f, STAIR_SIZE.y, 0.0f});
    controller->_confetiEffectRight = Confetti(world, "ConfetiRight", root, {5.0f, STAIR_SIZE.y, 0.0f});
    root->SetActive(false); // kept inactive until the ending builds the flight
    return root;
}

// The platform after the last stair, with a chest whose lid swings open.
engine::GameObject* BuildChestRoad(engine::World& world, engine::GameObject* parent, EndLevelStair& ending) {
    engine::GameObject* road = Child(world, "ChestRoad", parent);
    auto* platform = Child(world, "ChestRoadModel", road, {0.0f, 1.75f, 5.0f});
    platform->AddComponent<engine::MeshRenderer>(engine::shapes::Box({ROAD_WIDTH * 0.6f, 0.5f, 10.0f}),
                                                 Flat("ChestRoad", ending._chestRoadColor));
    engine::GameObject* chestObject = Child(world, "Chest", road, {0.0f, 2.0f, 7.0f});
    auto* chest = chestObject->AddComponent<RewardChestController>();
    const engine::Color wood(0.55f, 0.3f, 0.12f), gold(1.0f, 0.78f, 0.15f);
    auto body = engine::shapes::Combine({{engine::shapes::Box({2.4f, 1.2f, 1.6f}),
                                          glm::translate(glm::mat4(1.0f), {0.0f, 0.6f, 0.0f})}});
    Child(world, "ChestBody", chestObject)->AddComponent<engine::MeshRenderer>(body, Flat("ChestWood", wood));
    auto bands = engine::shapes::Combine(
        {{engine::shapes::Box({0.2f, 1.25f, 1.65f}), glm::translate(glm::mat4(1.0f), {-0.8f, 0.6f, 0.0f})},
         {engine::shapes::Box({0.2f, 1.25f, 1.65f}), glm::translate(glm::mat4(1.0f), {0.8f, 0.6f, 0.0f})},
         {engine::shapes::Box({0.4f, 0.4f, 0.1f}), glm::translate(glm::mat4(1.0f), {0.0f, 1.05f, -0.82f})}});
    Child(world, "ChestBands", chestObject)->AddComponent<engine::MeshRenderer>(bands, Flat("ChestGold", gold));
    // The lid's origin is its hinge on the back edge, so a turn about x opens it backwards.
    engine::GameObject* lid = Child(world, "ChestLid", chestObject, {0.0f, 1.2f, 0.8f});
    auto lidMesh = engine::shapes::Combine(
        {{engine::shapes::Cylinder(0.8f, 2.4f, 16),
          glm::rotate(glm::translate(glm::mat4(1.0f), {0.0f, 0.0f, -0.8f}), glm::radians(90.0f), {0.0f, 0.0f, 1.0f})}});
    lid->AddComponent<engine::MeshRenderer>(lidMesh, Flat("ChestLid", wood));
    chest->_chestLid = lid;
    chest->_chestOpenEffect = Confetti(world, "ChestOpenEffect", chestObject, {0.0f, 1.0f, 0.0f});
    // Gold heaped in the open chest, shown with the opening's effect.
    auto coins = engine::shapes::Combine(
        {{engine::shapes::Sphere(0.75f, 16, 8), glm::scale(glm::translate(glm::mat4(1.0f), {0.0f, 0.2f, 0.0f}),
                                                          {1.35f, 0.45f, 0.9f})},
         {engine::shapes::Cylinder(0.22f, 0.06f, 12),
          glm::rotate(glm::translate(glm::mat4(1.0f), {0.5f, 0.45f, -0.1f}), glm::radians(35.0f), {1.0f, 0.0f, 0.2f})},
         {engine::shapes::Cylinder(0.22f, 0.06f, 12),
          glm::rotate(glm::translate(glm::mat4(1.0f), {-0.45f, 0.42f, 0.15f}), glm::radians(-28.0f), {0.3f, 0.0f, 1.0f})}});
    Child(world, "Treasure", chest->_chestOpenEffect.Get())
        ->AddComponent<engine::MeshRenderer>(coins, Flat("ChestTreasure", engine::Color(1.0f, 0.84f, 0.1f)));
    chest->_confetiChestEffect = Confetti(world, "ConfetiChestEffect", chestObject, {0.0f, 2.5f, 0.0f});
    ending._chestRoad = road;
    ending._chest = chest;
    return road;
}

// A virtual camera at `local` under `parent`, looking at the point `aim` of the parent's space.
engine::GameObject* StairShot(engine::World& world, const char* name, engine::GameObject& parent,
                              const glm::vec3& local, const glm::vec3& aim) {
    engine::GameObject* shot = Child(world, name, &parent, local);
    shot->GetTransform().SetLocalRotation(glm::quatLookAtLH(glm::normalize(aim - local), glm::vec3(0.0f, 1.0f, 0.0f)));
    shot->AddComponent<engine::VirtualCamera>()->priority = ENDING_CAMERA_PRIORITY;
    shot->SetActive(false);
    return shot;
}

// The two ending shots and their targets; the ending moves them onto the pyramid when it starts.
void BuildStairCameras(engine::World& world, engine::GameObject& root, EndLevelStair& ending) {
    ending._camActualTarget = Child(world, "CamActualTarget", &root);
    engine::GameObject* fake = Child(world, "CamFakeTarget", &root);
    ending._camFakeTarget = fake;
    // Looking down on the line-up from high above its back ...
    ending._verticalCam = StairShot(world, "VerticalCam", *fake, {0.0f, 22.0f, -7.0f}, {0.0f, 0.0f, 5.0f});
    // ... then from behind and beside the pyramid, the stairs' labels in view as it climbs.
    ending._stairRunningCam = StairShot(world, "StairRunningCam", *fake, {9.0f, 9.0f, -15.0f}, {0.0f, 3.0f, 8.0f});
}

// Shells of coloured sparks high on both sides of the flight; the ending bursts them in turn.
engine::GameObject* BuildFireworks(engine::World& world, engine::GameObject& root) {
    engine::GameObject* fireworks = Child(world, "FireWorkEffect", &root);
    struct Shell {
        glm::vec3 at;
        engine::Color a, b;
    };
    static constexpr Shell SHELLS[] = {
        {{-9.0f, 12.0f, 16.0f}, {1.0f, 0.3f, 0.35f}, {1.0f, 0.8f, 0.3f}},
        {{9.0f, 15.0f, 24.0f}, {0.3f, 0.7f, 1.0f}, {0.8f, 0.4f, 1.0f}},
        {{-8.0f, 19.0f, 34.0f}, {0.4f, 1.0f, 0.45f}, {1.0f, 1.0f, 0.4f}},
        {{8.0f, 23.0f, 44.0f}, {1.0f, 0.5f, 0.9f}, {1.0f, 0.95f, 0.9f}},
    };
    for (const Shell& shell : SHELLS) {
        engine::ParticleSettings s;
        s.burstCount = 70;
        s.playOnAwake = false;
        s.startColorA = shell.a;
        s.startColorB = shell.b;
        s.startSize = 0.45f;
        s.startSpeed = 7.0f;
        s.lifetime = 1.2f;
        s.gravityModifier = 0.35f;
        s.shape = engine::ParticleShape::Sphere;
        s.shapeRadius = 0.3f;
        s.fadeOutFraction = 0.5f;
        s.maxParticles = 140;
        Child(world, "FireworkShell", fireworks, shell.at)->AddComponent<engine::ParticleSystem>(s);
    }
    fireworks->SetActive(false); // the ending lights them when the crowd arrives
    return fireworks;
}

engine::GameObject* BuildEndLevelStair(engine::Runtime& rt, StairType type) {
    auto& world = rt.GetWorld();
    engine::GameObject* root = world.CreateGameObject(type == StairType::x10 ? "EndLevelStairX10" : "EndLevelStair");
    auto* ending = root->AddComponent<EndLevelStair>();
    ending->_stairType = type;
    ending->_stairPrefab = STAIR_TEMPLATE;
    ending->_stairSize = STAIR_SIZE;
    ending->_stairColors = {engine::Color(0.95f, 0.3f, 0.45f), engine::Color(0.3f, 0.6f, 0.98f),
                            engine::Color(0.45f, 0.85f, 0.4f), engine::Color(0.98f, 0.62f, 0.2f),
                            engine::Color(0.7f, 0.45f, 0.95f)};
    ending->_chestRoadColor = engine::Color(1.0f, 0.82f, 0.25f);

    auto* trigger = root->AddComponent<engine::BoxCollider>();
    trigger->SetSize({ROAD_WIDTH, 4.0f, 1.0f});
    trigger->SetCenter({0.0f, 2.0f, 0.5f});
    trigger->SetTrigger(true);

    // The road goes on under the line-up up to the first stair.
    auto* floor = Child(world, "EndFloor", root, {0.0f, -0.05f, STAIRS_START * 0.5f});
    floor->AddComponent<engine::MeshRenderer>(engine::shapes::Box({ROAD_WIDTH, 0.1f, STAIRS_START}),
                                              Flat("EndFloor", engine::Color(0.85f, 0.85f, 0.9f)));
    ending->_stickmansParent = Child(world, "StickmansParent", root);
    // The stairs' parent's origin is the middle of the first stair's tread.
    ending->_stairsParent = Child(world, "Stairs", root, {0.0f, 0.0f, STAIRS_START + STAIR_SIZE.z * 0.5f});
    BuildChestRoad(world, root, *ending);
    BuildStairCameras(world, *root, *ending);
    ending->_fireWorkEffect = BuildFireworks(world, *root);
    return root;
}

// A board across the road: two halves that swing apart when it breaks, its number above.
engine::GameObject* BuildBreakBoard(engine::Runtime& rt) {
    auto& world = rt.GetWorld();
    engine::GameObject* root = world.CreateGameObject("BreakBoard");
    auto* board = root->AddComponent<BreakBoardController>();
    auto* trigger = root->AddComponent<engine::BoxCollider>();
    trigger->SetSize({ROAD_WIDTH, 3.0f, 0.3f});
    trigger->SetCenter({0.0f, 1.5f, 0.0f});
    trigger->SetTrigger(true);
    board->boxCollider = trigger;
    auto half = engine::shapes::Box({ROAD_WIDTH * 0.5f, 2.0f, 0.2f});
    for (int side = 0; side < 2; ++side) {
        // Each half hinges at its outer edge.
        const float edge = side == 0 ? -ROAD_WIDTH * 0.5f : ROAD_WIDTH * 0.5f;
        engine::GameObject* hinge = Child(world, side == 0 ? "LeftBoard" : "RightBoard", root, {edge, 0.0f, 0.0f});
        auto mesh = engine::shapes::Combine(
            {{half, glm::translate(glm::mat4(1.0f), {side == 0 ? ROAD_WIDTH * 0.25f : -ROAD_WIDTH * 0.25f, 1.0f, 0.0f})}});
        auto* renderer = hinge->AddComponent<engine::MeshRenderer>(mesh, Flat("Board", engine::Color::White()));
        (side == 0 ? board->leftBoard : board->rightBoard) = renderer;
    }
    // Its number on the upper part of its face, which shows over the board in front of it:
    // labels turned to the camera would pile into one column down the row.
    engine::GameObject* label = Child(world, "BoardText", root, {0.0f, 1.5f, -0.16f});
    auto* text = label->AddComponent<engine::ui::WorldText>();
    text->size = 0.9f;
    text->faceCamera = false;
    board->text = text;
    root->SetActive(false);
    return root;
}

// The boss's health bar over his head: a dark frame and a red fill whose origin is its left end.
void BuildBossHealthBar(engine::World& world, engine::GameObject& boss, EndLevelBoss& ending) {
    constexpr float WIDTH = 6.0f;
    engine::GameObject* bar = Child(world, "BossHP", &boss, {0.0f, 5.9f, 0.0f});
    Child(world, "Frame", bar)->AddComponent<engine::MeshRenderer>(
        engine::shapes::Box({WIDTH + 0.3f, 0.9f, 0.2f}), Flat("BossHPFrame", engine::Color(0.12f, 0.1f, 0.12f)));
    // The boss faces down the road (turned half round): his bar's left end is at +x.
    engine::GameObject* fill = Child(world, "Fill", bar, {WIDTH * 0.5f, 0.0f, 0.0f});
    fill->GetTransform().SetLocalRotation(glm::angleAxis(glm::radians(180.0f), glm::vec3(0.0f, 1.0f, 0.0f)));
    auto fillMesh = engine::shapes::Combine(
        {{engine::shapes::Box({WIDTH, 0.6f, 0.3f}), glm::translate(glm::mat4(1.0f), {WIDTH * 0.5f, 0.0f, 0.0f})}});
    fill->AddComponent<engine::MeshRenderer>(fillMesh, Flat("BossHPFill", engine::Color(0.95f, 0.15f, 0.15f)));
    auto* visual = bar->AddComponent<HPBarVisual>();
    visual->_mainBar = fill;
    ending._bossHP = visual;
}

// What a boss level adds on the road before the ending, hidden on the other levels: a gate of
// extra stickmen for the fight, the scale gate, then the boss jump pad right before the trigger.
void BuildBossApproach(engine::Runtime& rt, engine::GameObject& root, EndLevelBoss& ending) {
    engine::Resources& resources = rt.GetResources();
    auto place = [&](const std::string& path, const char* name, float z) -> engine::GameObject* {
        engine::GameObject* object = resources.Instantiate(path, &root.GetTransform());
        if (object == nullptr)
            return nullptr;
        object->SetName(name);
        object->GetTransform().SetLocalPosition({0.0f, 0.0f, z});
        object->SetActive(false);
        return object;
    };
    // The ending is built at the origin, so the gates' records may name their local places.
    if (engine::GameObject* bonus = place(std::string(GameConstants::STAGEOBJECT_PATH) + GateTemplateIds::MULTIPLIER_GATE,
                                          "BossBonus", BOSS_BONUS_Z)) {
        MultiplierGateSaveData record;
        record.Position = {0.0f, 0.0f, BOSS_BONUS_Z};
        record.GateMultiplierType = GateType::Add;
        record.Value = BOSS_BONUS_STICKMEN;
        record.GateSize = 2.0f;
        if (auto* gate = bonus->GetComponent<MultiplierGate>())
            gate->ImportData(engine::WriteJsonText(record));
        ending._bonus = bonus;
    }
    if (engine::GameObject* gate = place(std::string(GameConstants::STAGEOBJECT_PATH) + GateTemplateIds::SCALE_GATE,
                                         "BossScaleGate", BOSS_SCALE_GATE_Z)) {
        MusicGateSaveData record;
        record.Position = {0.0f, 0.0f, BOSS_SCALE_GATE_Z};
        record.GateSize = 2.0f;
        if (auto* scale = gate->GetComponent<ScaleGate>())
            scale->ImportData(engine::WriteJsonText(record));
        ending._scaleGate = gate;
        ending._pointScaleGateAt = [](engine::GameObject& scaleGate, engine::GameObject& group) {
            if (auto* scale = scaleGate.GetComponent<ScaleGate>())
                scale->stickManGroup = &group;
        };
    }
    if (engine::GameObject* pad = place(JUMP_PAD_BOSS_TEMPLATE, "BossJumpPad", BOSS_JUMP_PAD_Z)) {
        if (auto* row = pad->GetComponent<JumpPad>())
            row->_customParameters.NumberOfPads = 4;
        ending._jumpad = pad;
    }
}

// The boss: a giant red stickman (the crowd's figure, five times its size) with a greatsword in
// his fist, posed live by his animator; the sword's trigger covers the road in front of him.
engine::GameObject* BuildEndLevelBoss(engine::Runtime& rt) {
    auto& world = rt.GetWorld();
    engine::GameObject* root = world.CreateGameObject("EndLevelBoss");
    auto* ending = root->AddComponent<EndLevelBoss>();
    ending->_boardPrefab = BREAK_BOARD_TEMPLATE;
    auto* trigger = root->AddComponent<engine::BoxCollider>();
    trigger->SetSize({ROAD_WIDTH, 4.0f, 1.0f});
    trigger->SetCenter({0.0f, 2.0f, 0.5f});
    trigger->SetTrigger(true);

    auto* floor = Child(world, "BossFloor", root, {0.0f, -0.05f, 25.0f});
    floor->AddComponent<engine::MeshRenderer>(engine::shapes::Box({ROAD_WIDTH, 0.1f, 50.0f}),
                                              Flat("BossFloor", engine::Color(0.8f, 0.78f, 0.85f)));
    ending->_fightPos = Child(world, "FightPos", root, {0.0f, 0.0f, 10.0f});
    ending->_regularPos = Child(world, "RegularPos", root, {0.0f, 0.0f, 45.0f});
    ending->_boardRow = Child(world, "BoardRow", root, {0.0f, 0.0f, 6.0f});

    engine::GameObject* boss = Child(world, "Boss", root, {0.0f, 0.0f, 31.0f});
    boss->GetTransform().SetLocalRotation(glm::angleAxis(glm::radians(180.0f), glm::vec3(0.0f, 1.0f, 0.0f)));
    auto* controller = boss->AddComponent<BossController>();
    ending->_boss = boss;
    ending->_bossController = controller;
    // His body and the ground at his feet, the nearer half of his reach: a stickman of the
    // crowd that gets there between two swings hits him (the crowd walks 6 units a second and
    // a swing comes every 1.2 s, so only those that enter the reach just after a stroke do).
    auto* bodyTrigger = boss->AddComponent<engine::BoxCollider>();
    bodyTrigger->SetSize({6.0f, 5.0f, 4.5f});
    bodyTrigger->SetCenter({0.0f, 2.5f, 2.25f});
    bodyTrigger->SetTrigger(true);
    // The figure waits a few strides back and charges to this spot when the crowd arrives.
    engine::GameObject* model = Child(world, "BossModel", boss, BOSS_WAIT_OFFSET);
    controller->_bossModel = model;
    controller->_runSpeed = BOSS_RUN_SPEED;
    controller->_waitOffset = BOSS_WAIT_OFFSET;
    engine::GameObject* figure = Child(world, "BossFigure", model);
    figure->GetTransform().SetLocalScale(glm::vec3(BOSS_SCALE));
    const engine::Color red(0.78f, 0.1f, 0.12f);
    BossAnimator* animator = BuildBossFigure(world, *figure, Flat("Boss", red),
                                             Flat("BossSword", engine::Color(0.85f, 0.88f, 0.95f)), 1.35f);
    controller->_animator = animator;
    // The strike's reach: the road in front of the boss, where the group arrives.
    engine::GameObject* reach = Child(world, "BossWeaponReach", boss, {0.0f, 1.0f, 4.5f});
    auto* reachTrigger = reach->AddComponent<engine::BoxCollider>();
    reachTrigger->SetSize({ROAD_WIDTH, 2.0f, 9.0f});
    reachTrigger->SetTrigger(true);
    auto* weapon = reach->AddComponent<EnemyBossWeapon>();
    ending->_weapon = weapon;
    controller->_weapon = weapon;
    // Where the blade lands: a burst of grey dust off the road.
    weapon->_effectPos = Child(world, "BossImpact", boss, {-0.6f, 0.2f, 6.0f});
    engine::ParticleSettings dust;
    dust.burstCount = 40;
    dust.playOnAwake = false;
    dust.startColorA = engine::Color(0.75f, 0.72f, 0.68f);
    dust.startColorB = engine::Color(0.95f, 0.93f, 0.9f);
    dust.startSize = 0.9f;
    dust.startSpeed = 6.0f;
    dust.lifetime = 0.6f;
    dust.gravityModifier = 0.6f;
    dust.shape = engine::ParticleShape::Sphere;
    dust.shapeRadius = 0.8f;
    dust.fadeOutFraction = 0.6f;
    weapon->_attackEffect = Child(world, "BossImpactDust", boss, {-0.6f, 0.2f, 6.0f})->AddComponent<engine::ParticleSystem>(dust);

    BuildBossHealthBar(world, *model, *ending);
    BuildBossApproach(rt, *root, *ending);

    // The ending's shot: high behind the marching group, looking at the boss.
    ending->_camTarget = Child(world, "BossCamTarget", root);
    engine::GameObject* camera = Child(world, "EndGameCamera", root);
    auto* shot = camera->AddComponent<engine::VirtualCamera>();
    shot->follow = ending->_camTarget;
    shot->followOffset = BOSS_CAMERA_OFFSET;
    shot->offsetInTargetSpace = true;
    shot->followDamping = 0.25f;
    shot->lookAt = boss;
    shot->lookAtOffset = {0.0f, 4.0f, 0.0f};
    shot->priority = ENDING_CAMERA_PRIORITY;
    camera->SetActive(false);
    ending->_endGameCamera = camera;
    return root;
}

} // namespace

void RegisterEndingTemplates(engine::Resources& resources) {
    resources.RegisterTemplate(END_LEVEL_BASE_TEMPLATE, BuildEndLevelBase);
    resources.RegisterTemplate(STAIR_TEMPLATE, BuildStair);
    resources.RegisterTemplate(BREAK_BOARD_TEMPLATE, BuildBreakBoard);
    resources.RegisterTemplate(END_LEVEL_BOSS_TEMPLATE, BuildEndLevelBoss);
    resources.RegisterTemplate(END_LEVEL_STAIR_TEMPLATE,
                               [](engine::Runtime& rt) { return BuildEndLevelStair(rt, StairType::x5); });
    resources.RegisterTemplate(END_LEVEL_STAIR_X10_TEMPLATE,
                               [](engine::Runtime& rt) { return BuildEndLevelStair(rt, StairType::x10); });
}

} // namespace game
