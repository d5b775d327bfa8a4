// The heads-up display over a running level: the Menu and Help buttons, the score panel, the clock,
// the bottom bar with the second-task panel, the row of nests, and the task popup that drops in at the
// start, tells the mission and the task, and flies into a small "?" button when closed. All of it is
// laid out inside the central 1920 design units of any window width.
#pragma once
#include <cstdint>
#include <vector>

#include "engine/constants.h"
#include "engine/sprites/animated_sprite.h"
#include "engine/sprites/texture_offset_sprite.h"
#include "engine/text_records.h"
#include "platform/graphics_types.h"
#include "shell/button_sprites.h"

namespace orvane {

class TPanelTask2Panel;

// ----- Layout -----

// The HUD's horizontal layout for a window: visible design width VW, left shift L, right inset R and
// usable width W (never above 1920).
struct THudLayout {
  int32_t VW = 1920;
  int32_t L = 0;
  int32_t R = 0;
  int32_t W = 1920;
};
// VW = round(clientWidth / scaleX); VW <= 1920: L 0, R (1920 - VW) / 2, W VW; wider: L (VW - 1920) / 2,
// R 0, W 1920. A scale of 0 or less reads as 1.
[[nodiscard]] THudLayout ComputeHudLayout(int32_t ClientWidth, float ScaleX);
// The layout of the current window (DisplaySize and ScreenScale).
[[nodiscard]] THudLayout CurrentHudLayout();

// The nest row: position and Z of nest `Index` (0-based) in a row of `Count` nests. Rows exist for
// 1..10 nests; a count outside that range is clamped into it, so no index leaves the table.
[[nodiscard]] TPoint NestPosition(int32_t Count, int32_t Index);
[[nodiscard]] int32_t NestZ(int32_t Count, int32_t Index);

// ----- Sprites -----

// The close button of the popup, which becomes the "?" button when the popup is parked.
class TPopupButtonSprite : public TSimpleButtonSprite {
 public:
  using TSimpleButtonSprite::TSimpleButtonSprite;
};

// Popup states: 0 created, 1 dropping, 2 settling, 3 closing, 4 flying to the corner, 5 parked,
// 6 reopening, 7 growing back, 8 shown.
class TPopupSprite : public TAnimatedSprite {
 public:
  explicit TPopupSprite(TSprite* AParent) : TAnimatedSprite(AParent) {}
  void DoMove(float MoveCount) override;
  void DoDraw() override;
  void DoInvisibleDraw() override;
  // Marks the button, the eggs and the popup dead.
  void Kill();

  [[nodiscard]] uint8_t Status() const { return FStatus; }
  void SetStatus(uint8_t Value) { FStatus = Value; }
  [[nodiscard]] bool SavedFirstCreation() const { return FSavedFirstCreation; }
  void SetSavedFirstCreation(bool Value) { FSavedFirstCreation = Value; }
  // The close request (the popup's button, a click anywhere, the win): state 3 with no delay left.
  void RequestClose();
  // Parks the popup in its corner at once (the rebuild after the options screen).
  void Park();

  TKMText FText1;
  TKMText FText2;
  double FTimeCounter = 0.0;
  TPoint FStartPos;
  float FSpeed = 0.0f;
  TPoint2 FTarget;
  int32_t FMoveAngle = 0;
  TPoint2 FButtonOffset;
  double FPreviousDistance = 0.0;
  double FStartDistance = 0.0;
  TPopupButtonSprite* FButtonSprite = nullptr;
  TAnimatedSprite* FEgg1 = nullptr;
  TAnimatedSprite* FEgg2 = nullptr;

 private:
  void ButtonFollows();
  [[nodiscard]] double ButtonDistance() const;
  // One step of the button's flight to FTarget; true while it still comes closer.
  bool FlyButton(double& d);
  void ApplyFlightScale(double scale);
  void ParkAtCorner();
  uint8_t FStatus = 0;
  bool FSavedFirstCreation = true;
};

// The clock at the bottom left; its arc shows the time left of a time task.
class TPanelTimeSprite : public TAnimatedSprite {
 public:
  explicit TPanelTimeSprite(TSprite* AParent) : TAnimatedSprite(AParent) {}
  void DoMove(float MoveCount) override;
  void DoDraw() override;
  void Kill();
  [[nodiscard]] int32_t Time() const { return FTimeCurrent; }
  // The elapsed seconds; for a time task the arrow turns with them.
  void WriteTime(int32_t Value);

  TAnimatedSprite* FGlassSprite = nullptr;
  TAnimatedSprite* FNumbersSprite = nullptr;
  TAnimatedSprite* FArrow1Sprite = nullptr;
  float FTimecounter = 0.0f;

 private:
  int32_t FTimeCurrent = 0;
};

// The score panel at the top right: level number and displayed score.
class TInterfaceScorePanel : public TTextureOffsetSprite {
 public:
  explicit TInterfaceScorePanel(TSprite* AParent) : TTextureOffsetSprite(AParent) {}
  void DoDraw() override;
};

// The bottom bar; draws its task panel, left part and notepad after itself.
class TInterfaceBottomPanel : public TTextureOffsetSprite {
 public:
  explicit TInterfaceBottomPanel(TSprite* AParent) : TTextureOffsetSprite(AParent) {}
  void DoDraw() override;
  int32_t FBorderWidth = 0;
  TAnimatedSprite* FLeftSprite = nullptr;
  TSimpleButtonSprite* FNotePadSprite = nullptr;
  TPanelTask2Panel* FTask2Panel = nullptr;
};

// A nest of the row, with the nestling shown in it once freed.
class TPanelNestSprite : public TAnimatedSprite {
 public:
  explicit TPanelNestSprite(TSprite* AParent) : TAnimatedSprite(AParent) {}
  void DoDraw() override;
  TAnimatedSprite* FNestlingSprite = nullptr;
  int32_t FNestIndex = 0;
};

// ----- Module state (every HUD global is nullptr when no level runs) -----

extern TButtonSprite2* GameMenuButton;
extern TButtonSprite2* GameHelpButton;
extern TPopupSprite* TaskPopup;
extern TPanelTimeSprite* TimePanel;
extern TInterfaceScorePanel* ScorePanel;
extern TInterfaceBottomPanel* BottomPanel;
extern std::vector<TPanelNestSprite*> NestPanels;
extern int32_t SavedTaskPanelStage;
extern bool SavedPopupFirstCreation;
extern std::vector<bool> SavedNestVisibility;

// ----- Operations -----

// msg_Create: result countdown off, the level clock on, the HUD built. msg_Destroy: the input block
// and the countdown cleared, the clock off, the HUD and the nest row removed. Others nothing.
void GameInterfaceScene(TKM_Message Msg);
void CreateGameInterface();
void DestroyGameInterface();
void CreateBottomPanel(int32_t VisibleWidth);
void DestroyBottomPanel();
void CreateNestPanels(int32_t Count);
void DestroyNestPanels();
// Hover and click of the HUD buttons (the cursor's collision in state 0).
void InterfaceButtonClick(TSprite* Sprite);
// A click anywhere while the popup shows closes it.
void ClosePopupOnClick();
// The popup exists and is dropping, settling, growing back or shown.
[[nodiscard]] bool IsPopupOpen();
// The win sends the popup to its corner at once (nothing when it is not showing or already leaving).
void ClosePopupForWin();
// The level clock's second: the elapsed seconds into the clock.
void SetPanelTime(int32_t Seconds);
void SaveInterfaceState();
void RestoreInterfaceState();
// Does nothing; the caught-cat animation calls it.
void InterfaceNoOp();

// Routines of later modules the HUD calls; empty entries do nothing.
struct TLevelPanelHooks {
  // The first close of the task popup in a level: the tutorial may begin.
  void (*CheckTutorialStart)() = nullptr;
};
extern TLevelPanelHooks LevelPanelHooks;

// Start values (tests; the sprites belong to their engine).
void ResetLevelPanels();

}  // namespace orvane
