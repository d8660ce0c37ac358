/*
 * Fills a runtime with the game's content in one pass: object templates go into its Resources, and
 * scenes are registered with the runtime or its scene manager. Templates and the clip loader come
 * first, scenes last. One result passes between steps: what the road registration returns is
 * handed straight to the theme dresser. The gameplay scene also takes a callback that adds the
 * overlay and then the extras to its parts.
 */
#include "game/content/GameContent.h"

#include "engine/audio/AudioClipLoader.h"
#include "engine/core/Runtime.h"
#include "game/content/AudioTemplates.h"
#include "game/content/CrowdTemplates.h"
#include "game/content/DiagnosticsTemplates.h"
#include "game/content/EndingTemplates.h"
#include "game/content/EnemyTemplates.h"
#include "game/content/GateTemplates.h"
#include "game/content/LevelEditorScene.h"
#include "game/content/PlaySceneExtras.h"
#include "game/content/PlaySceneTemplates.h"
#include "game/content/RenderTestScene.h"
#include "game/content/RoadSegmentTemplates.h"
#include "game/content/ThemeBossArt.h"
#include "game/content/SideScreenScenes.h"
#include "game/content/ThemeDresser.h"
#include "game/content/TrackObjectTemplates.h"
#include "game/level/GamePlayScene.h"
#include "game/scenes/LoadingScene.h"
#include "game/screens/LoseScene.h"
#include "game/screens/PlaySceneOverlay.h"
#include "game/screens/WinBossScene.h"
#include "game/screens/WinClassicScene.h"

namespace game {

void RegisterGameContent(engine::Runtime& runtime) {
    engine::Resources& resources = runtime.GetResources();
    // The themes tint the one material every road copy shares.
    RegisterThemeDresser(RegisterRoadSegmentTemplates(resources));
    RegisterEndingTemplates(resources);
    RegisterThemeBossTemplates(resources);
    RegisterCrowdTemplates(resources);
    RegisterGateTemplates(resources);
    RegisterTrackObjectTemplates(resources);
    RegisterEnemyTemplates(resources);
    RegisterPlaySceneTemplates(resources);
    // The clips are OGG files rendered by the build (tools/sound_gen) into its generated assets.
    engine::RegisterAudioClipLoader(resources, ".ogg");
    RegisterAudioTemplates(resources);
    RegisterDiagnosticsTemplates(resources);
    RegisterLoadingScene(runtime);
    // The lambda captures nothing and works only on the scene parts it is given, so it can be kept
    // and run after this function has returned.
    RegisterGamePlayScene(runtime, [](ScreenParts<PlaySceneController>& scene) {
        BuildPlaySceneOverlay(scene);
        BuildPlaySceneExtras(scene);
    });
    // This one takes the scene manager itself, while the other scenes take the whole runtime.
    RegisterRenderTestScene(runtime.Scenes());
    RegisterWinClassicScene(runtime);
    RegisterWinBossScene(runtime);
    RegisterLoseScene(runtime);
    RegisterSideScreenScenes(runtime);
    RegisterLevelEditorScene(runtime);
}

} // namespace game
