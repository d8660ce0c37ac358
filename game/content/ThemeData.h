#pragma once
// One theme's dress, read from "LevelThemeData/Theme_data_<n>": colours, the ground under the
// road, the scenery kinds and how they are scattered.

#include <string>
#include <vector>

namespace game {

/// Colours are "#RRGGBB" texts. Scenery kinds and the under-road ground name the meshes the
/// theme dresser makes in code ("Tree", "Pine", "Rock", "Building", "Cactus", "Crystal",
/// "Iceberg"; "Sea", "Lava", "Sand", "Ice"). The icons are picture resource paths (SVG sources);
/// the bosses and castles are template paths ("Bosses/...", "Castles/...", ThemeBossArt).
struct ThemeData {
    std::string _name;
    std::string _themeIcon;
    std::string _nextThemeIcon;
    std::string _roadColor = "#B8BCC8";
    std::string _roadPattern = "Plain"; ///< "Plain", "Planks", "Tiles", "Cracks"
    std::string _themeMainColor = "#FFFFFF";
    std::string _themeSubColor = "#87CEEB";
    std::string _objectDarkColor = "#3A5A2A";
    std::string _objectLightColor = "#7BC24A";
    std::vector<std::string> _themeObjects;
    std::string _underRoadObject;
    float _xOffsetDistance = 0.0f;
    float _xOffsetRandomDistance = 0.0f;
    float _yStartPos = 0.0f;
    float _yRandomPos = 0.0f;
    float _zDistance = 10.0f;
    float _zRandomDistance = 0.0f;
    float _randomScaleX = 0.0f;
    float _randomScaleY = 0.0f;
    std::string _firstBoss;
    std::string _firstBossCastle;
    std::string _secondBoss;
    std::string _secondBossCastle;

    template <class V>
    void Visit(V& v) {
        v("_name", _name);
        v("_themeIcon", _themeIcon);
        v("_nextThemeIcon", _nextThemeIcon);
        v("_roadColor", _roadColor);
        v("_roadPattern", _roadPattern);
        v("_themeMainColor", _themeMainColor);
        v("_themeSubColor", _themeSubColor);
        v("_objectDarkColor", _objectDarkColor);
        v("_objectLightColor", _objectLightColor);
        v("_themeObjects", _themeObjects);
        v("_underRoadObject", _underRoadObject);
        v("_xOffsetDistance", _xOffsetDistance);
        v("_xOffsetRandomDistance", _xOffsetRandomDistance);
        v("_yStartPos", _yStartPos);
        v("_yRandomPos", _yRandomPos);
        v("_zDistance", _zDistance);
        v("_zRandomDistance", _zRandomDistance);
        v("_randomScaleX", _randomScaleX);
        v("_randomScaleY", _randomScaleY);
        v("_firstBoss", _firstBoss);
        v("_firstBossCastle", _firstBossCastle);
        v("_secondBoss", _secondBoss);
        v("_secondBossCastle", _secondBossCastle);
    }
};

} // namespace game
