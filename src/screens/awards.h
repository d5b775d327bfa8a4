// Awards: ten awards of three medals each, earned when a counter of the profile reaches a threshold;
// the queue of newly earned medals and the pop-up that announces them one at a time, over any scene;
// and the awards screen over the main menu (game state 11).
#pragma once
#include <array>
#include <cstdint>
#include <functional>
#include <vector>

#include "engine/constants.h"
#include "engine/sprites/animated_sprite.h"
#include "engine/sprites/texture_offset_sprite.h"
#include "engine/text_records.h"
#include "shell/button_sprites.h"

namespace orvane {

class TXParticleSystem;

inline constexpr int32_t AwardMedalCount = 3;

// Bronze, silver and gold of award 1..10 (row 0 unused).
inline constexpr std::array<std::array<int32_t, AwardMedalCount>, 11> AwardThresholds{{
    {0, 0, 0},
    {20, 40, 56},
    {5000, 125000, 215000},
    {10, 90, 200},
    {25, 130, 400},
    {7, 12, 20},
    {20, 150, 400},
    {25, 70, 150},
    {50, 180, 250},
    {100, 600, 1000},
    {12, 25, 85},
}};

struct TNewAward {
  int32_t Award = 0;  // 1..10
  int32_t Medal = 0;  // 1..3
};

// ----- Checking -----

// Promotes award Index by at most one medal, queues it, then shows the next queued medal.
void CheckAward(int32_t Index);
// CheckAward for 1 to 10.
void CheckAllAwards();
// The award's counter has reached Threshold (false outside 1..10).
[[nodiscard]] bool AwardCounterReached(int32_t Index, int32_t Threshold);
// The award's counter (0 outside 1..10).
[[nodiscard]] int32_t GetAwardCounter(int32_t Index);

// ----- The pop-up -----

// The announcing panel with its medal icon, the award's name and a sparkle. Owned by the scene engine
// and drawn by the frame loop above the scene (ManualRender).
class TNewAwardSprite : public TAnimatedSprite {
 public:
  explicit TNewAwardSprite(TSprite* AParent);
  // One step of the stage machine (slide, fade in, hold, fade out, end).
  void DoMove(float MoveCount) override;
  void DoDraw() override;

  int32_t FShowStage = 1;
  double FTimeCounter = 0.0;
  TAnimatedSprite* FIconSprite = nullptr;
  TXParticleSystem* FFx = nullptr;
  int32_t FAwardIndex = 0;
  int32_t FMedal = 0;
  int32_t FValue = 0;
  TKMText FText;
};

extern std::vector<TNewAward> NewAwards;
extern TNewAwardSprite* NewAwardSprite;
extern int32_t NewAwardSpriteCount;

// Shows the oldest queued medal when no pop-up is on screen, and saves the profile.
void ShowNextNewAward();
void CreateNewAwardSprite(TPoint2 Pos, int32_t Award, int32_t Medal, int32_t Value);
// Removes the pop-up; nothing when none is on screen.
void KillNewAwardSprite();
// Drops the oldest queued medal.
void PopNewAward();
// Empties the queue and removes the pop-up (a profile was loaded, created or deleted).
void ClearNewAwards();
// The frame loop's draw of the pop-up, after the scene.
void DrawNewAward();

// ----- The awards screen -----

class TAwardsPanelSprite : public TAnimatedSprite {
 public:
  using TAnimatedSprite::TAnimatedSprite;
  void DoDraw() override;
};

class TAwardsButtonSprite : public TButtonSprite2 {
 public:
  using TButtonSprite2::TButtonSprite2;
};

class TMMAwardSprite : public TAnimatedSprite {
 public:
  explicit TMMAwardSprite(TSprite* AParent);
  void DoMove(float MoveCount) override;
  void DoDraw() override;

  int32_t FIndex = 0;
  TKMText FText;
  TAnimatedSprite* FLightSprite = nullptr;
  TAnimatedSprite* FIconSprite = nullptr;
  TAnimatedSprite* FBarSprite = nullptr;
  TTextureOffsetSprite* FProgressSprite = nullptr;
  std::array<TAnimatedSprite*, AwardMedalCount + 1> FMedals{};  // [1..3]
};

class TMMAwardsDescriptionPanel : public TAnimatedSprite {
 public:
  explicit TMMAwardsDescriptionPanel(TSprite* AParent);
  void DoDraw() override;

  int32_t FIndex = 0;
  int32_t FValue = 0;
  std::array<TKMText, 11> FTexts;                                       // [1..10]
  std::array<TAnimatedSprite*, AwardMedalCount + 1> FMedals{};         // [1..3]
  std::array<TAnimatedSprite*, AwardMedalCount + 1> FCompleteIcons{};  // [1..3]
  float FMedalsOffsetX = 0.0f;
};

extern TAwardsPanelSprite* AwardsPanel;
extern TAnimatedSprite* AwardsBackdrop;
extern TAwardsButtonSprite* AwardsBackButton;
extern std::array<TMMAwardSprite*, 11> AwardSlots;  // [1..10]
extern TMMAwardsDescriptionPanel* AwardsDescription;
extern int32_t AwardsHoveredSlot;
extern int32_t AwardsShownSlot;

// msg_Create opens the screen (state 11) over the main menu, msg_Destroy closes it.
void AwardsScene(TKM_Message Msg);
// The screen's per-step routine.
void UpdateAwards();
void ShowAwardDescription(int32_t Index);
void UpdateAwardProgressBars();
// The screen's cursor handler.
void AwardsButtonClick(TSprite* Sprite);
// The render width of award Index's strip for a picture `pictureWidth` wide (0: the whole picture).
[[nodiscard]] int32_t AwardProgressWidth(int32_t Index, int32_t pictureWidth);

// What the screen asks of the main menu below it, registered by the menu.
struct TAwardsHooks {
  // The main menu's logo: hidden while the screen is open, shown again when it closes by day.
  std::function<void(bool Visible)> ShowMainMenuLogo;
  std::function<bool()> MainMenuIsDay;
};
extern TAwardsHooks AwardsHooks;

// Puts the awards into the shell's tables: state 11's step, hit routing, after-collision routine and
// Escape, and the frame loop's draw of the pop-up.
void RegisterAwards();

// Empty queue, no pop-up, no screen, empty hooks (tests; the sprites belong to their engine).
void ResetAwards();

}  // namespace orvane
