// Levels 11 and 12: their enemies come from the stage data, each through a registered template.
#include <gtest/gtest.h>

#include "../screens/ResultScreenTestKit.h"
#include "engine/core/Resources.h"
#include "game/enemies/EndLevelStair.h"
#include "game/enemies/EnemyController.h"
#include "game/enemies/TowerStickmanGroup.h"
#include "game/level/LevelMaker.h"
#include "game/level/StageDataLoader.h"

namespace {

class EnemyLevels : public resulttest::ResultScreens {};

TEST_F(EnemyLevels, LevelsElevenAndTwelvePlaceTheirEnemyGroupsAndEndOnTheStairs) {
    struct Expected {
        int level;
        std::vector<std::pair<std::string, int>> enemies; // identifier, size, in road order
    };
    for (const Expected& e : {Expected{11, {{"EnemyGroup", 12}, {"EnemyArcherGroup", 8}}},
                              Expected{12, {{"EnemyTower", 10}, {"EnemyGroup", 20}}}}) {
        game::StageData data;
        engine::LogCapture log;
        ASSERT_EQ(game::ReadStageData(rt.GetResources(), game::StageDataPath(e.level), data),
                  game::StageDataReadResult::Loaded);
        EXPECT_TRUE(log.Lines().empty()) << e.level;
        for (const auto& object : data.GetStageObjectsData())
            EXPECT_TRUE(rt.GetResources().HasTemplate("LevelObjects/" + object.ObjectID)) << object.ObjectID;

        game::SaveManager::PlayerProgressData().UnlockedLevel = e.level;
        game::PlaySceneController* session = StartGameplay();
        ASSERT_NE(session, nullptr);
        rt.RunFrames(3, FRAME);
        EXPECT_EQ(session->BuiltLevel(), e.level);
        EXPECT_NE(dynamic_cast<game::EndLevelStair*>(session->GetLevelMakerController()->GetEndLevel()), nullptr);
        auto groups = rt.GetWorld().FindObjectsOfType<game::EnemyController>();
        std::sort(groups.begin(), groups.end(), [](auto* a, auto* b) {
            return a->GetTransform().Position().z < b->GetTransform().Position().z;
        });
        ASSERT_EQ(groups.size(), e.enemies.size()) << e.level;
        for (size_t i = 0; i < groups.size(); ++i) {
            EXPECT_EQ(groups[i]->_objectID, e.enemies[i].first);
            EXPECT_EQ(groups[i]->GetNumberOfStickman(), e.enemies[i].second);
            const bool tower = groups[i]->Owner().GetComponent<game::TowerStickmanGroup>() != nullptr;
            EXPECT_EQ(tower, e.enemies[i].first == "EnemyTower");
            if (!tower) {
                EXPECT_EQ(groups[i]->GetLivingBodies(), e.enemies[i].second);
            }
        }
    }
}

} // namespace
