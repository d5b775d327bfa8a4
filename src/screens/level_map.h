// The level map (game state 1): the painted landscape with the way from level to level, one egg per
// level of the levels list showing its status, the running light along the way, the hovered level's
// number, and the Start and Menu buttons that leave it.
#pragma once
#include <array>
#include <cstdint>
#include <vector>

#include "engine/constants.h"
#include "engine/sprites/animated_sprite.h"
#include "engine/sprites/texture_offset_sprite.h"
#include "screens/level_map_way.h"
#include "shell/button_sprites.h"

namespace orvane {

class TXParticleSystem;

// A level's egg (or nest). Collidable with the nest picture's rectangle whatever egg it shows.
class TMapLevel : public TSimpleButtonSprite {
 public:
  using TSimpleButtonSprite::TSimpleButtonSprite;
  void DoDraw() override;

  int32_t FStatus = 0;  // the profile's status of the level: 0, 1 or 2
  TPoint2 FCenter;      // centre of the picture, where the hover measures from
  int32_t FLevelIndex = 0;
};

// One dot of the way. Lit by the running light to alpha 200, it fades back to 100 by 5 per step, its
// blue following its alpha (white when lit, yellow at rest).
class TMapWaySprite : public TAnimatedSprite {
 public:
  using TAnimatedSprite::TAnimatedSprite;
  void DoMove(float MoveCount) override;

  int32_t FIndex = 0;
  int32_t FTimeOffset = 0;
};

// The number of the hovered level, following the cursor.
class TMapLevelPanel : public TAnimatedSprite {
 public:
  using TAnimatedSprite::TAnimatedSprite;
  void DoDraw() override;

  int32_t FLevel = -1;  // -1: none
};

// The player's score in the top right corner.
class TMapScorePanel : public TTextureOffsetSprite {
 public:
  using TTextureOffsetSprite::TTextureOffsetSprite;
  void DoDraw() override;

  int32_t TValue = 0;
};

// The bar along the bottom, its picture repeated over the usable width, with its two ends drawn by it.
class TMapBottomPanel : public TTextureOffsetSprite {
 public:
  using TTextureOffsetSprite::TTextureOffsetSprite;
  void DoDraw() override;

  int32_t FBorderWidth = 0;
  TAnimatedSprite* FLeftSprite = nullptr;
  TAnimatedSprite* FRightSprite = nullptr;
};

// A particle effect of the landscape (smoke, snow, clouds); it advances and draws its system itself.
// The system is killed with the holder (KillMapFx), never by the holder's Dead() alone.
class TMap_Fx : public TAnimatedSprite {
 public:
  using TAnimatedSprite::TAnimatedSprite;
  void DoMove(float MoveCount) override;
  void DoDraw() override;

  TXParticleSystem* FFx = nullptr;
};

inline constexpr int32_t MapPoolWaterCount = 2;
inline constexpr int32_t MapWaterCount = 7;
inline constexpr int32_t MapFxCount = 6;

// The map's sprites, all in the scene engine; nullptr (or empty) while no map is built.
extern TMapScorePanel* MapScorePanel;
extern TMapBottomPanel* MapBottomPanel;
extern TAnimatedSprite* MapBackground;
extern TAnimatedSprite* MapAlphaLayer;
extern TTextureOffsetSprite* MapClouds;
extern std::array<TAnimatedSprite*, MapPoolWaterCount> MapPoolWater;
extern std::array<TAnimatedSprite*, MapWaterCount> MapWater;
extern std::array<TMap_Fx*, MapFxCount> MapFx;
extern std::array<TMapWaySprite*, MapWayDotCount> MapWay;
extern TButtonSprite2* MapMenuButton;
extern TButtonSprite2* MapStartButton;
extern std::vector<TMapLevel*> MapLevels;  // one per entry of the levels list
extern TMapLevelPanel* MapLevelPanel;
// The last level the hover may reach (the first unplayed one, within the level buttons); -1 for none.
extern int32_t MapCurrentLevel;
// The running light's place along the dots, 0 to below 279.
extern double MapLightPosition;
// The hovered level of this collision call and of the one before (-1 for none).
extern int32_t MapHoveredLevel;
extern int32_t MapPreviousHoveredLevel;

// msg_Create builds the map (the light at a random place, the reached level, the map ambience);
// msg_Destroy removes it and stops the ambience. The scene change sets the game state.
void MapScene(TKM_Message Msg);
void CreateMapScene();
void DestroyMapScene();
void CreateMapBottomPanel(int32_t VisibleWidth);
void DestroyMapBottomPanel();
// The map's tick: the running light.
void UpdateMap();
// The cursor handler of state 1: the two buttons, the hover of the eggs and a click on one.
void MapButtonClick(TSprite* Sprite);
// The hovered level: of the levels 0..MapCurrentLevel whose centre lies strictly within 25 units of
// the cursor on both axes, the nearest (the first on ties); -1 for none.
[[nodiscard]] int32_t FindMapLevelAtCursor();
// The hovered-level panel follows the cursor while it shows a level.
void MoveMapLevelPanel();

// The test key F6 ("-cht"): every level the player has not finished counts as finished (status 1); the
// map shows it when it is built next.
void FinishAllLevelsCheat();

// Puts the map into the shell's tables: state 1's tick, hit routing and Escape, the cursor extra, the
// F6 test key, and the scene-change hook.
void RegisterLevelMap();

// No map, start values (tests; the sprites belong to their engine).
void ResetLevelMap();

}  // namespace orvane
