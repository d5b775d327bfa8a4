/*
 * Builds the level map, runs its moving light, and turns cursor contact into a highlighted or
 * started level. RegisterLevelMap hooks it into the shell: the scene hook builds or removes the
 * sprites, the state's tick moves the light, and collision calls reach MapButtonClick. There the
 * egg nearest the cursor is found, shown by the number panel and, on a click, started through
 * StartFromMap and a scene change. The sprites live in the scene engine, while the namespace-level
 * pointers, the egg list and the hover indices are what the routines share. MapCurrentLevel is set
 * only after the eggs exist, because it is limited by their number.
 */
#include "screens/level_map.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/font_list.h"
#include "engine/numbers.h"
#include "engine/particles/particle_manager.h"
#include "engine/particles/particle_system.h"
#include "engine/random.h"
#include "engine/screen_scale.h"
#include "engine/sprites/sprite_engine.h"
#include "shell/input_routing.h"
#include "shell/level_data.h"
#include "shell/log.h"
#include "shell/main_form.h"
#include "shell/profiles.h"
#include "shell/scene_table.h"
#include "shell/scene_transitions.h"
#include "shell/screen_mode.h"
#include "shell/sound_service.h"
#include "shell/text_file.h"

namespace orvane {

TMapScorePanel* MapScorePanel = nullptr;
TMapBottomPanel* MapBottomPanel = nullptr;
TAnimatedSprite* MapBackground = nullptr;
TAnimatedSprite* MapAlphaLayer = nullptr;
TTextureOffsetSprite* MapClouds = nullptr;
std::array<TAnimatedSprite*, MapPoolWaterCount> MapPoolWater{};
std::array<TAnimatedSprite*, MapWaterCount> MapWater{};
std::array<TMap_Fx*, MapFxCount> MapFx{};
std::array<TMapWaySprite*, MapWayDotCount> MapWay{};
TButtonSprite2* MapMenuButton = nullptr;
TButtonSprite2* MapStartButton = nullptr;
std::vector<TMapLevel*> MapLevels;
TMapLevelPanel* MapLevelPanel = nullptr;
int32_t MapCurrentLevel = -1;
double MapLightPosition = 0.0;
int32_t MapHoveredLevel = -1;
int32_t MapPreviousHoveredLevel = -1;

namespace {

constexpr uint8_t kMapState = 1;
// The light runs on past the last dot (index 178) up to 279, so for roughly a third of every lap
// no dot is lit and the way rests before the light starts again.
constexpr double kLightEnd = 279.0;
constexpr float kHoverReach = 25.0f;

// One landscape effect: its file, its place, the z of the holder sprite that draws it, and whether
// its emitters are parsed from the particle archive after the launch.
struct TMapFxPlace {
  const char* Effect;
  TPoint2 Pos;
  int32_t Z;
  bool EmittersFromRecord;
};
constexpr std::array<TMapFxPlace, MapFxCount> kMapFx{{
    {"Map_Train_Smoke_1.xml", {765.0f, 549.0f}, 5, false},
    {"Map_Train_Smoke_2.xml", {792.0f, 604.0f}, 4, false},
    {"Map_Snow_1.xml", {1280.0f, 275.0f}, 5, true},
    {"Map_House_Smoke_fx_1.xml", {1018.0f, 18.0f}, 4, false},
    {"Map_House_Smoke_fx_1.xml", {621.0f, 14.0f}, 4, false},
    {"Map_Cloud_fx.xml", {1340.0f, 295.0f}, 6, true},
}};
constexpr std::array<TPoint2, MapPoolWaterCount> kPoolWater{{{608.0f, 359.0f}, {680.0f, 359.0f}}};
constexpr std::array<TPoint2, MapWaterCount> kWater{{{416.0f, 882.0f},
                                                     {570.0f, 882.0f},
                                                     {633.0f, 653.0f},
                                                     {393.0f, 579.0f},
                                                     {42.0f, 294.0f},
                                                     {0.0f, 138.0f},
                                                     {0.0f, -50.0f}}};

// Gives nullptr while no font list is loaded; the panels then draw their picture and leave out the
// text.
TAsphyreFont* Font(int32_t index) { return FontList != nullptr ? FontList->Items(index) : nullptr; }

// The HUD layout rule: left shift L, right inset R and usable width W for the visible design width.
struct THudLayout {
  float L = 0.0f;
  float R = 0.0f;
  float W = 1920.0f;
};
// W + R is the right edge the HUD aligns to. A visible width of 1440 gives R = 240 and W = 1440,
// so the edge is at 1680; a width of 2560 gives L = 320 and W = 1920, so the edge stays at 1920.
// Without a usable scale or display size the width counts as 1920 and both shifts are 0.
THudLayout HudLayout() {
  int32_t vw = 1920;
  if (ScreenScale.x > 0.0f && DisplaySize.x > 0) vw = RoundEven(DisplaySize.x / static_cast<double>(ScreenScale.x));
  THudLayout h;
  if (vw <= 1920) {
    h.R = static_cast<float>(1920 - vw) / 2.0f;
    h.W = static_cast<float>(vw);
  } else {
    h.L = static_cast<float>(vw - 1920) / 2.0f;
  }
  return h;
}

// The sprite is created in SceneEngine, which must exist by then; CreateMapScene checks that
// before anything is built.
TAnimatedSprite* MakePicture(const char* picture, float x, float y, int32_t z) {
  auto* s = CreateSprite<TAnimatedSprite>(SceneEngine);
  s->WriteImageName(picture);
  s->SetPos(x, y);
  s->WriteZ(z);
  return s;
}

TButtonSprite2* MakeCaptionButton(TButtonName name, const TKMTextButton& caption) {
  auto* b = CreateSprite<TButtonSprite2>(SceneEngine);
  b->SetButtonName(name);
  b->WriteButtonImage("Button_1");
  b->WriteZ(2901);
  b->WriteParameters(caption);
  b->Text_Font_index = ToonFontIndex;
  b->Text_Color = TColor2{0xFFFFFA42u, 0xFFFCE021u};
  b->Text_Color_lighted = TColor2{0xFFFFFFFFu, 0xFFFFFFFFu};
  b->Text_Color_grayscale = TColor2{0xFFBCBCBCu, 0xFF848484u};
  b->WriteButtonShadow(true);
  b->SetLightFadeSpeed(7.0f);
  return b;
}

// The clamp keeps an unexpected status on an existing picture: 5 gives map_egg_2.image, -1 gives
// map_egg_0.image.
std::string EggPicture(int32_t status) {
  return "map_egg_" + std::to_string(std::clamp(status, 0, 2)) + ".image";
}

// A profile may hold fewer levels than the levels list; a level it does not know counts as status
// 0, unplayed.
int32_t LevelStatus(int32_t level) {
  if (level < 0 || static_cast<size_t>(level) >= Player.Levels.size()) return 0;
  return Player.Levels[static_cast<size_t>(level)].FStatus;
}

// Holders keep a plain pointer to their system, so the manager is asked whether it still lives
// before each move, draw or kill.
bool SystemAlive(const TXParticleSystem* ps) { return ps != nullptr && ParticleManager.IsPSAlive(ps); }

// Takes the pointer by reference and clears it, so the shared variable never keeps a removed
// sprite and a second call does nothing.
template <class T>
void KillPicture(T*& sprite) {
  if (sprite != nullptr) sprite->Dead();
  sprite = nullptr;
}

template <class T>
void KillButton(T*& button) {
  if (button != nullptr) button->Kill();
  button = nullptr;
}

// The system goes first, while the holder's pointer to it can still be read; it is left alone when
// the manager no longer counts it as alive.
void KillMapFx(TMap_Fx*& holder) {
  if (holder == nullptr) return;
  if (SystemAlive(holder->FFx)) holder->FFx->Kill();
  holder->FFx = nullptr;
  holder->Dead();
  holder = nullptr;
}

// A level is started from the map only when the list holds it and it can be played; anything else
// keeps the map (the levels list logged the broken entry at start-up).
bool StartFromMap(int32_t level) {
  if (level < 0 || static_cast<size_t>(level) >= LevelsList.size()) return false;
  if (!CanStartLevel(level)) {
    Log("Map: level " + std::to_string(level + 1) + " cannot be started");
    return false;
  }
  // Reached only after both checks, so a refused level leaves the player's current level and the
  // music as they were. The caller starts the scene change itself when this returns true.
  Player.Level = level;
  PlayMusic(MainMenuMusicNone, false, false, false);
  return true;
}

// Shared by the Menu button and Escape, so both leave in the same way.
void LeaveToMainMenu() {
  PlayMusic(MainMenu, true, false, false);
  StartChangeScene(fl_Map_MainMenu, 7.0);
}

// Expects -1 or a valid index into MapLevels, as FindMapLevelAtCursor returns it. It runs once per
// collision call, so the panel's fade advances with those calls and not with the map's tick.
void ShowHoveredLevel(int32_t h) {
  MapHoveredLevel = h;
  if (MapLevelPanel == nullptr) {
    MapPreviousHoveredLevel = h;
    return;
  }
  if (h == -1) {
    MapLevelPanel->SetVisible(false);
    MapLevelPanel->WriteAlpha(0);
    MapLevelPanel->FLevel = -1;
    MapPreviousHoveredLevel = -1;
    return;
  }
  // A newly hovered egg starts the panel at alpha 0, and each further call on the same egg adds
  // 15, so it is opaque after 17 more calls. Moving straight from one egg to another starts the
  // fade again.
  if (h == MapPreviousHoveredLevel)
    MapLevelPanel->WriteAlpha(std::min(MapLevelPanel->Alpha() + 15, 255));
  else
    MapLevelPanel->WriteAlpha(0);
  // Set before MoveMapLevelPanel below, which ignores a panel whose level is negative; otherwise
  // the panel would appear at its old place.
  MapLevelPanel->FLevel = h;
  MapLevelPanel->SetVisible(true);
  MapPreviousHoveredLevel = h;
  MoveMapLevelPanel();
  MapLevels[static_cast<size_t>(h)]->WriteLightLevel(100.0f);
}

}  // namespace

// ----- Sprites -----

void TMapLevel::DoDraw() { TSimpleButtonSprite::DoDraw(); }

void TMapWaySprite::DoMove(float MoveCount) {
  TAnimatedSprite::DoMove(MoveCount);
  // The fade comes before the blue is written, so blue matches the new alpha: 200 becomes 195 in
  // both. Steps of 5 from 200 land exactly on 100, so the alpha does not drop below the resting
  // value.
  if (Alpha() > 100) WriteAlpha(Alpha() - 5);
  WriteGreen(255);
  WriteBlue(Alpha());
}

void TMapLevelPanel::DoDraw() {
  TSpriteEx::DoDraw();
  if (FLevel == -1) return;
  TAsphyreFont* font = Font(1);
  if (font == nullptr) return;
  // Builds white with the panel's alpha in the top byte, so the number fades with its panel: alpha
  // 15 gives 0x0FFFFFFF. The clamp keeps the shifted value within that byte.
  const uint32_t colour = (static_cast<uint32_t>(std::clamp(Alpha(), 0, 255)) << 24) + 0xFFFFFFu;
  font->SetScale(TPoint2{1.0f, 1.0f});
  // Level indices count from 0 and the player sees them from 1, so index 0 is drawn as "1".
  font->TextOut(TPoint2{X() + 49.0f, Y() + 56.0f}, Utf8ToUtf16(std::to_string(FLevel + 1)), TColor2{colour, colour},
                1.0f, true);
}

void TMapScorePanel::DoDraw() {
  TTextureOffsetSprite::DoDraw();
  TAsphyreFont* font = Font(0);
  if (font == nullptr) return;
  // The font comes from the shared list, so the scale is set before each drawing and does not
  // depend on who used the font last.
  font->SetScale(TPoint2{0.8f, 0.8f});
  font->TextOut(TPoint2{X() + 231.0f, Y() + 34.0f}, Utf8ToUtf16(std::to_string(Player.Score)),
                TColor2{0xFFFFFFFFu, 0xFFF3B3FFu}, 1.0f, true);
}

void TMapBottomPanel::DoDraw() {
  TTextureOffsetSprite::DoDraw();
  // The ends are set to manual render and are drawn here after the bar, so they cover its two
  // edges whatever the order of sprites with the same z.
  if (FLeftSprite != nullptr) FLeftSprite->DoDraw();
  if (FRightSprite != nullptr) FRightSprite->DoDraw();
}

void TMap_Fx::DoMove(float MoveCount) {
  TAnimatedSprite::DoMove(MoveCount);
  // Advances the effect by a fixed amount per call, whatever MoveCount is.
  if (SystemAlive(FFx)) FFx->Update(0.0065f);
}

// The base drawing is left out because the holder has no picture; it only gives the particles a
// place in the z order.
void TMap_Fx::DoDraw() {
  if (SystemAlive(FFx)) FFx->Render(0.0f, 0.0f);
}

// ----- Building -----

void CreateMapBottomPanel(int32_t VisibleWidth) {
  (void)VisibleWidth;  // the layout reads the same visible width itself
  const THudLayout h = HudLayout();
  auto* bar = CreateSprite<TMapBottomPanel>(SceneEngine);
  bar->WriteImageName("Panel_Centre.image");
  bar->FBorderWidth = RoundEven(h.W);
  bar->SetRenderSize(TPoint{RoundEven(h.W), 0});
  bar->SetDoTextureMove(false);
  // The picture must be set before this, as its height fixes the position: the bar's bottom edge
  // lies at 1091, 11 units below the 1080 design height. The ends stop at 1085.
  bar->SetPos(ScreenOffset.x + h.L, 1091.0f - static_cast<float>(bar->ImageHeight()));
  bar->WriteZ(2900);
  bar->FLeftSprite = MakePicture("map_panel_left.image", 0.0f, 0.0f, 2900);
  bar->FLeftSprite->SetPos(ScreenOffset.x + h.L - 5.0f, 1085.0f - static_cast<float>(bar->FLeftSprite->ImageHeight()));
  bar->FRightSprite = MakePicture("map_panel_right.image", 0.0f, 0.0f, 2900);
  // Puts the right end 5 units past the visible right edge W + R, as the left end starts 5 units
  // before the left one.
  bar->FRightSprite->SetPos(h.W - static_cast<float>(bar->FRightSprite->ImageWidth()) + 5.0f + h.R,
                            1085.0f - static_cast<float>(bar->FRightSprite->ImageHeight()));
  for (TAnimatedSprite* end : {bar->FLeftSprite, bar->FRightSprite}) end->SetManualRender(true);
  MapBottomPanel = bar;
}

void DestroyMapBottomPanel() {
  if (MapBottomPanel == nullptr) return;
  // The ends are reachable only through the bar, so they are removed before it.
  KillPicture(MapBottomPanel->FLeftSprite);
  KillPicture(MapBottomPanel->FRightSprite);
  KillPicture(MapBottomPanel);
}

void CreateMapScene() {
  if (SceneEngine == nullptr) return;
  const THudLayout h = HudLayout();

  auto* score = CreateSprite<TMapScorePanel>(SceneEngine);
  score->WriteImageName("Panel_Score_map.image");
  score->SetDoTextureMove(false);
  // The panel's right edge lies 32 units beyond the visible edge: with a visible width of 1440 it
  // ends at 1712 while the edge is at 1680.
  score->SetPos(h.W - static_cast<float>(score->ImageWidth()) + 6.0f + h.R + 26.0f, -5.0f);
  score->WriteZ(2901);
  MapScorePanel = score;

  CreateMapBottomPanel(RoundEven(h.W));

  // Index of the last dot to show. Reached level 3 gives 5, so dots 0 to 5 are visible; level 0
  // gives -1 and none are. Visibility is set only here, so progress shows when the map is next
  // built.
  const int32_t shown = MapWayProgressOf(ReachedLevel());
  for (int32_t i = 0; i < MapWayDotCount; ++i) {
    auto* dot = CreateSprite<TMapWaySprite>(SceneEngine);
    dot->FIndex = i;
    dot->FTimeOffset = 5 * i;
    dot->WriteImageName("map_way_1.image");
    dot->SetPos(static_cast<float>(MapWayDots[i].x), static_cast<float>(MapWayDots[i].y));
    dot->SetAngle(MapWayDotAngles[i]);
    dot->WriteZ(2);
    dot->WriteDrawMode(1);
    dot->SetEffect(beAdd);
    dot->WriteAlpha(100);
    dot->SetVisible(shown >= i);
    MapWay[i] = dot;
  }

  MapMenuButton = MakeCaptionButton(button_Map_Menu, Map_Menu_button);
  MapMenuButton->WritePosition(TPoint2{ScreenOffset.x + 13.0f + h.L, 1003.0f});
  MapMenuButton->UpdateCollisionParameters();
  MapStartButton = MakeCaptionButton(button_Map_Start, Map_Start_button);
  // The button is aligned by its right edge, 84 units inside the visible edge, so its width is
  // taken as drawn, with the scale applied.
  const float startWidth = static_cast<float>(MapStartButton->ImageWidth()) * MapStartButton->ScaleX();
  MapStartButton->WritePosition(TPoint2{h.W - startWidth - 84.0f + h.R, 1003.0f});
  MapStartButton->UpdateCollisionParameters();

  MapBackground = MakePicture("map_bg.image", 0.0f, 0.0f, 0);
  MapAlphaLayer = MakePicture("map_alpha_layer_1.image", 678.0f, 495.0f, 10);

  auto* clouds = CreateSprite<TTextureOffsetSprite>(SceneEngine);
  clouds->WriteImageName("1Clouds1_256x256.image");
  clouds->SetPos(0.0f, 0.0f);
  clouds->WriteZ(1);
  clouds->SetSpeed(TPoint2{-0.00035f, 0.0002f});
  clouds->SetRenderSize(TPoint{1920, 1080});
  clouds->SetEffect(beAdd);
  clouds->WriteAlpha(90);
  MapClouds = clouds;

  // Water sits at z -2, beneath the background at z 0, so it can show only through openings in
  // that picture.
  auto water = [](const char* picture, TPoint2 pos) {
    TAnimatedSprite* s = MakePicture(picture, pos.x, pos.y, -2);
    s->SetAnim(picture, 0, 16, 0.2f, true, pmForward);
    s->SetDoAnimate(true);
    return s;
  };
  for (int32_t i = 0; i < MapPoolWaterCount; ++i) MapPoolWater[i] = water("map_poolwater_1.image", kPoolWater[i]);
  for (int32_t i = 0; i < MapWaterCount; ++i) MapWater[i] = water("map_water_1.image", kWater[i]);

  for (int32_t i = 0; i < MapFxCount; ++i) {
    const TMapFxPlace& place = kMapFx[i];
    auto* holder = CreateSprite<TMap_Fx>(SceneEngine);
    holder->SetPos(place.Pos.x, place.Pos.y);
    holder->WriteZ(place.Z);
    // The launch may give no system; the holder is stored all the same, and its move, draw and
    // removal skip the missing effect.
    holder->FFx = ParticleManager.Launch(place.Effect, place.Pos);
    if (holder->FFx != nullptr) {
      holder->FFx->SetManualRender(true);
      // Comes before the warm-up so that the 350 updates already run with the parsed emitters.
      if (place.EmittersFromRecord) holder->FFx->ParseEmittersRecord(place.Effect, Archives.Particles_1);
      // Runs the effect 3.5 time units ahead, about 538 ordinary steps of 0.0065, so smoke and
      // snow are already in the air when the map appears.
      for (int n = 0; n < 350; ++n) holder->FFx->Update(0.01f);
    }
    MapFx[i] = holder;
  }

  const int32_t firstUnplayed = FirstUnplayedLevel();
  MapLevels.clear();
  MapLevels.reserve(LevelsList.size());
  for (size_t i = 0; i < LevelsList.size(); ++i) {
    auto* egg = CreateSprite<TMapLevel>(SceneEngine);
    egg->WriteZ(3);
    egg->FLevelIndex = static_cast<int32_t>(i);
    egg->FStatus = LevelStatus(static_cast<int32_t>(i));
    egg->SetButtonName(button_Map_Level);
    // The nest picture is set first because the centre and the collision area are measured from
    // it; the status picture replaces it only after UpdateCollisionParameters.
    egg->WriteButtonImage("map_nest.image");
    egg->SetVisible(false);
    egg->SetLightFadeSpeed(7.0f);
    const TCoord2 at = LevelsList[i].MapCoord;
    // With map position (100, 200) the egg is drawn at (99, 193); a 40 by 48 picture at scale 1
    // then has its centre at (119, 217), the offset MapEggCentreOffset describes.
    egg->WritePosition(TPoint2{static_cast<float>(at.x - 1), static_cast<float>(at.y - 7)});
    egg->FCenter = TPoint2{egg->X() + static_cast<float>(egg->PatternWidth()) * egg->ScaleX() / 2.0f,
                           egg->Y() + static_cast<float>(egg->PatternHeight()) * egg->ScaleY() / 2.0f};
    egg->UpdateCollisionParameters();
    egg->WriteButtonImage(EggPicture(egg->FStatus));
    switch (egg->FStatus) {
      // Of the unplayed levels only the first shows its egg; later ones exist but stay hidden, so
      // MapLevels keeps the same indices as LevelsList.
      case 0: egg->SetVisible(static_cast<int32_t>(i) == firstUnplayed); break;
      default: egg->SetVisible(true); break;
    }
    MapLevels.push_back(egg);
  }

  auto* panel = CreateSprite<TMapLevelPanel>(SceneEngine);
  panel->WriteImageName("map_level_panel.image");
  panel->SetPos(0.0f, 0.0f);
  panel->WriteZ(3000);
  panel->WriteAlpha(0);
  panel->SetVisible(false);
  MapLevelPanel = panel;
  MapHoveredLevel = -1;
  MapPreviousHoveredLevel = -1;
}

void DestroyMapScene() {
  KillPicture(MapScorePanel);
  DestroyMapBottomPanel();
  for (TMapWaySprite*& dot : MapWay) KillPicture(dot);
  KillButton(MapMenuButton);
  KillButton(MapStartButton);
  KillPicture(MapBackground);
  KillPicture(MapAlphaLayer);
  KillPicture(MapClouds);
  for (TAnimatedSprite*& s : MapPoolWater) KillPicture(s);
  for (TAnimatedSprite*& s : MapWater) KillPicture(s);
  for (TMap_Fx*& fx : MapFx) KillMapFx(fx);
  // The list is walked before it is cleared, since it holds the only pointers to the eggs kept
  // here.
  for (TMapLevel* egg : MapLevels) egg->Kill();
  MapLevels.clear();
  KillPicture(MapLevelPanel);
  MapHoveredLevel = -1;
  MapPreviousHoveredLevel = -1;
}

void MapScene(TKM_Message Msg) {
  switch (Msg) {
    case msg_Create:
      // The light may begin in the stretch past the last dot, in which case the way stays dark at
      // first.
      MapLightPosition = Random(279);
      CreateMapScene();
      // The hover reaches the first unplayed level; a profile longer than the levels list (or one
      // with no levels at all) is held to the eggs that exist.
      MapCurrentLevel = std::min(FirstUnplayedLevel(), static_cast<int32_t>(MapLevels.size()) - 1);
      AmbienceCommand(msg_Start, ambience_map, false);
      break;
    case msg_Destroy:
      DestroyMapScene();
      AmbienceCommand(msg_Stop, ambience_map, false);
      break;
    default:
      break;
  }
}

// ----- Per step and input -----

void UpdateMap() {
  // At 0.4 per step a dot is picked for two or three steps in a row. A lit dot needs 20 steps to
  // fade, so a tail of about 8 dots follows the light.
  MapLightPosition += 0.4;
  if (MapLightPosition >= kLightEnd) MapLightPosition = 0.0;
  const int32_t lit = RoundEven(MapLightPosition);
  if (lit >= 0 && lit < MapWayDotCount && MapWay[lit] != nullptr) MapWay[lit]->WriteAlpha(200);
}

int32_t FindMapLevelAtCursor() {
  // Limited again by the eggs that exist: MapCurrentLevel keeps its value when the map is removed,
  // and the empty list then gives -1, so the loop does not run.
  const int32_t last = std::min(MapCurrentLevel, static_cast<int32_t>(MapLevels.size()) - 1);
  int32_t best = -1;
  double bestDistance = 0.0;
  for (int32_t i = 0; i <= last; ++i) {
    const TMapLevel* egg = MapLevels[static_cast<size_t>(i)];
    const double dx = CursorX - egg->FCenter.x;
    const double dy = CursorY - egg->FCenter.y;
    // The reach is a square, not a circle: a cursor 24 units off on both axes still counts, though
    // it is about 34 units away.
    if (!(std::fabs(dx) < kHoverReach && std::fabs(dy) < kHoverReach)) continue;
    const double distance = std::hypot(dx, dy);
    if (best == -1 || distance < bestDistance) {
      best = i;
      bestDistance = distance;
    }
  }
  return best;
}

void MoveMapLevelPanel() {
  if (MapLevelPanel == nullptr || MapLevelPanel->FLevel < 0) return;
  // Also called through MoveCursorExtras, so the panel keeps up with the cursor between collision
  // calls. It stands 8 units to the right of it.
  MapLevelPanel->SetPos(static_cast<float>(CursorX + 8.0), static_cast<float>(CursorY));
}

void MapButtonClick(TSprite* Sprite) {
  if (auto* button = dynamic_cast<TButtonSprite2*>(Sprite)) {
    if (HoverButton(*button, 100.0f, MouseClicked)) {
      if (button->ButtonName() == button_Map_Menu) {
        LeaveToMainMenu();
      } else if (button->ButtonName() == button_Map_Start) {
        if (StartFromMap(FirstOpenLevel())) StartChangeScene(fl_Map_Start, 7.0);
      }
    }
  }

  // Done for whatever sprite was hit, so the hover depends on the cursor's distance to the egg
  // centres and not on which sprite reported the contact.
  const int32_t h = FindMapLevelAtCursor();
  ShowHoveredLevel(h);
  if (h == -1) return;

  // Only an egg consumes the click: the cursor meets itself first in every collision test, and a
  // click spent there would never reach the egg under it.
  auto* egg = dynamic_cast<TMapLevel*>(Sprite);
  if (egg == nullptr || egg->ButtonName() != button_Map_Level || !MouseClicked) return;
  PlayButtonClickSound();
  // Consumed before the level is checked, so a level that cannot be started still uses up the
  // click, and no later sprite in the same pass acts on it. The level started is h, the nearest
  // egg, even if Sprite is a neighbour overlapping it.
  MouseClicked = false;
  if (!StartFromMap(h)) return;
  AmbienceCommand(msg_Start, ambience_map, false);
  StartChangeScene(fl_Map_Start, 7.0);
}

// Only status 0 is raised, so a level with status 2 keeps it. Levels the profile has no entry for
// are not added.
void FinishAllLevelsCheat() {
  for (TPlayerSavedLevel& level : Player.Levels)
    if (level.FStatus == 0) level.FStatus = 1;
}

// Fills only the entries of this state, along with the shared hooks; each one forwards to a
// routine above, which finds its sprites through the shared pointers.
void RegisterLevelMap() {
  SceneChangeHooks.MapScene = [](TKM_Message Msg) { MapScene(Msg); };
  SceneTable.CheatOpenAllLevels = [] { FinishAllLevelsCheat(); };
  SceneTable.Update[kMapState] = [] { UpdateMap(); };
  SceneTable.ButtonClick[kMapState] = [](TSprite* Sprite) { MapButtonClick(Sprite); };
  SceneTable.Escape[kMapState] = [] { LeaveToMainMenu(); };
  SceneTable.MoveCursorExtras = [] { MoveMapLevelPanel(); };
}

// Forgets the sprites without killing them, which suits an engine that has already removed its
// own. On a map still in use it would leave sprites that DestroyMapScene can no longer reach. It
// also resets MapCurrentLevel and MapLightPosition, which DestroyMapScene leaves alone.
void ResetLevelMap() {
  MapScorePanel = nullptr;
  MapBottomPanel = nullptr;
  MapBackground = nullptr;
  MapAlphaLayer = nullptr;
  MapClouds = nullptr;
  MapPoolWater.fill(nullptr);
  MapWater.fill(nullptr);
  MapFx.fill(nullptr);
  MapWay.fill(nullptr);
  MapMenuButton = nullptr;
  MapStartButton = nullptr;
  MapLevels.clear();
  MapLevelPanel = nullptr;
  MapCurrentLevel = -1;
  MapLightPosition = 0.0;
  MapHoveredLevel = -1;
  MapPreviousHoveredLevel = -1;
}

}  // namespace orvane
