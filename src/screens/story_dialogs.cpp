/*
 * Plays a level's story dialog line by line: a text panel slides in, and a figure assembled from
 * separate sprites speaks beside it. StartLevelDialog opens the dialog through DialogScene,
 * ShowDialogLine builds the panel and its parts, and NextDialogLine swaps in the next line or
 * closes the dialog. On each move the panel first slides, then poses the figure from the wobble of
 * its body. Panel and routines share DialogPanel and DialogParts, whose order must match the part
 * list in kCharacters, because both are read by the same index. KillDialog has to empty them
 * before another line is shown. The panel's FAnimStage drives the sequence: 0 while sliding, 1 on
 * arrival, higher as the speech proceeds and ends.
 */
#include "screens/story_dialogs.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/angle_tables.h"
#include "engine/font_list.h"
#include "engine/numbers.h"
#include "engine/sprites/sprite_engine.h"
#include "shell/button_sprites.h"
#include "shell/game_state.h"
#include "shell/input_routing.h"
#include "shell/log.h"
#include "shell/options.h"
#include "shell/profiles.h"
#include "shell/scene_table.h"
#include "shell/scene_transitions.h"
#include "shell/sound_service.h"
#include "shell/text_file.h"

namespace orvane {

// Zero-based, like Player.Level; LinesOf adds the 1 that leads to the slot in DialogTexts.
int32_t DialogLevel = 0;
// One-based number of the line on screen, so its text is at index DialogLine - 1.
int32_t DialogLine = 0;
int32_t DialogLineCount = 0;
TDialogPanel* DialogPanel = nullptr;
std::vector<TDialogTransformObject*> DialogParts;

namespace {

constexpr uint8_t kLevelState = 0;
// Lies outside 1..kVoiceCount and must never index sfx_dialog_voice_; VoiceEnded and Slide test
// for it first.
constexpr int32_t kSilentVoice = 99;
constexpr int32_t kVoiceCount = 8;
constexpr int32_t kPanelZ = 7000;
// Equals full alpha on purpose: Slide computes alpha as 255 minus the remaining distance, so a
// panel starting this far out begins fully transparent and is opaque on arrival.
constexpr float kSlideDistance = 255.0f;

// One corner: axes ("" none, "X", "Y", "XY"), radii, speed.
constexpr TTransformInfo C(const char* axes, double rx, double ry, double speed) {
  bool x = false, y = false;
  for (const char* p = axes; *p != '\0'; ++p) {
    x = x || *p == 'X';
    y = y || *p == 'Y';
  }
  return TTransformInfo{x, y, rx, ry, speed};
}
constexpr TTransformInfo N = TTransformInfo{};

}  // namespace

// Position is identity: the part lists name these rows by number, and MoveCharacter uses 22, 23,
// 26 and 27 directly, so add new rows at the end. The four entries of a row belong to corners
// 0..3.
const std::array<TTransformInfoClass, DialogTemplateCount> DialogTransformTemplates{{
    {C("Y", 0, 3, 26), C("Y", 0, 3, 26), C("Y", 0, 9, 26), C("Y", 0, 9, 26)},                  // 0
    {C("X", 15, 0, 125), N, N, C("X", 7, 0, 75)},                                              // 1
    {N, C("XY", 8, 4, 125), C("X", 5, 0, 125), N},                                             // 2
    {C("Y", 0, 2, 35), C("Y", 0, 3, 35), C("Y", 0, 4, 35), C("Y", 0, 2, 35)},                  // 3
    {C("Y", 0, 3, 35), C("Y", 0, 2, 35), C("Y", 0, 2, 35), C("Y", 0, 4, 35)},                  // 4
    {C("X", 5, 0, 13), C("X", 6, 0, 13), C("X", 7, 0, 11), C("X", 4, 0, 9)},                   // 5
    {C("X", -4, 0, 13), C("X", -7, 0, 13), C("X", -6, 0, 11), C("X", -5, 0, 9)},               // 6
    {C("XY", -2, -2, 25), C("XY", 2, -2, 25), C("XY", 2, 2, 25), C("XY", -2, 2, 25)},          // 7
    {C("X", 2, 0, 35), C("X", 2, 0, 35), C("X", 2, 0, 35), C("X", 2, 0, 35)},                  // 8
    {C("XY", 1, 7, 18), N, N, C("X", 2, 0, 7)},                                                // 9
    {C("Y", 0, 8, 15), N, N, C("Y", 0, 9, 15)},                                                // 10
    {C("Y", 0, 2, 15), C("Y", 0, 1, 22), C("Y", 0, 1, 15), C("Y", 0, 3, 22)},                  // 11
    {C("Y", 0, 1, 22), C("Y", 0, 2, 15), C("Y", 0, 3, 22), C("Y", 0, 1, 15)},                  // 12
    {C("X", 1, 0, 10), C("X", 2, 0, 10), C("X", 3, 0, 10), C("X", 1, 0, 10)},                  // 13
    {C("X", -1, 0, 9), C("X", -2, 0, 9), C("X", -1, 0, 9), C("X", -2, 0, 9)},                  // 14
    {C("Y", -1, -1, 25), C("Y", 1, -1, 25), C("Y", 1, 1, 25), C("Y", -1, 1, 25)},              // 15
    {C("XY", 1, 1, 45), C("XY", 1, 1, 25), C("XY", 1, 1, 35), C("XY", 1, 1, 58)},              // 16
    {C("Y", 0, 3, 9), N, C("X", 1, 0, 13), C("XY", -1, 5, 13)},                                // 17
    {C("Y", 0, 4, 9), N, N, C("Y", 0, 5, 9)},                                                  // 18
    {C("X", 3, 0, 7), C("X", 3, 0, 7), N, N},                                                  // 19
    {N, N, C("XY", 4, 2, 8), C("XY", 4, 2, 8)},                                                // 20
    {C("XY", 1.3, 1.3, 15), C("XY", 1.3, 1.3, 9), C("XY", 1.3, 1.3, 15), C("XY", 1.3, 1.3, 18)},  // 21
    {C("Y", 0, 4, 9), N, N, C("Y", 0, 4, 9)},                                                  // 22
    {C("Y", 0, -3, 9), N, N, C("Y", 0, -3, 9)},                                                // 23
    {C("X", 7, 0, 8), C("XY", 0, 7, 10), C("X", 5, 0, 5), N},                                  // 24
    {C("X", 9, 0, 8), C("X", 9, 0, 8), N, N},                                                  // 25
    {C("Y", 0, 8, 129), N, N, C("Y", 0, 8, 129)},                                              // 26
    {C("Y", 0, -6, 129), N, N, C("Y", 0, -6, 129)},                                            // 27
    {N, N, C("X", -7, 0, 12), C("X", 7, 0, 12)},                                               // 28
    {C("XY", 3, 4, 7), N, N, C("Y", 4, 3, 11)},                                                // 29
    {N, C("XY", 3, 3, 7), C("Y", 6, 6, 11), N},                                                // 30
    {C("Y", 0, 3, 8), C("Y", 0, 3, 8), C("Y", 0, 3, 8), C("Y", 0, 3, 8)},                      // 31
    {C("Y", 0, -3, 8), C("Y", 0, -3, 8), C("Y", 0, -3, 8), C("Y", 0, -3, 8)},                  // 32
    {N, C("Y", 0, 9, 7), C("XY", 9, 9, 7), N},                                                 // 33
    {N, C("Y", 0, -2, 12), C("Y", 0, -3, 12), N},                                              // 34
    {C("Y", 0, -2, 12), N, N, C("Y", 0, -3, 12)},                                              // 35
    {N, N, N, C("X", 4, 0, 8)},                                                                // 36
    {C("XY", 1.3, 1.3, 15), C("XY", 1.3, 1.3, 9), C("XY", 1.3, 1.3, 15), C("XY", 1.3, 1.3, 18)},  // 37
    {N, N, N, N},                                                                              // 38
}};

namespace {

// The figures: body first, then the parts in array order, each with the factor by which it follows
// the body's wobble (y for the birds, x for the boss).
const std::array<TDialogCharacterSpec, 5> kCharacters{{
    {"", {}},
    {"dialog_bird_1_1_",
     {{"body", -50, -50, 0, 0, 0.0f},
      {"foot1", 25, 161, 1, 5, 2.0f},
      {"foot2", 141, 185, 1, 6, 1.9f},
      {"wing1", 11, 39, 1, 1, 1.9f},
      {"wing2", 160, 131, -1, 2, 1.85f},
      {"eye1", 145, 88, 1, 7, 1.8f},
      {"eye2", 179, 101, 1, 7, 1.8f},
      {"pupil1", 158, 111, 2, 8, 1.8f},
      {"pupil2", 189, 120, 2, 8, 1.8f},
      {"brow1", 157, 61, 1, 3, 1.8f},
      {"brow2", 187, 78, 1, 4, 1.8f},
      {"mouth", 154, 132, 1, 38, 1.8f},
      {"beak1", 160, 121, 2, 38, 1.8f},
      {"beak2", 152, 128, 2, 38, 1.8f}}},
    {"dialog_bird_6_1_",
     {{"body", 463, -40, 0, 9, 0.0f},
      {"foot1", -15, 136, 1, 13, 0.2f},
      {"foot2", 40, 151, 1, 14, 0.2f},
      {"wing1", 68, 119, 1, 10, 0.2f},
      {"wing2", -20, 62, -1, 10, 0.2f},
      {"eye1", 101, 39, 1, 15, 0.25f},
      {"eye2", 79, 28, 1, 15, 0.25f},
      {"pupil1", 115, 57, 2, 16, 0.25f},
      {"pupil2", 91, 48, 2, 16, 0.25f},
      {"brow1", 125, 24, 1, 11, 0.25f},
      {"brow2", 84, 19, 1, 12, 0.25f},
      {"mouth", 81, 59, 1, 38, 0.25f},
      {"beak1", 73, 50, 2, 38, 0.25f},
      {"beak2", 76, 69, 2, 38, 0.25f}}},
    {"dialog_bird_2_1_",
     {{"body", 463, -50, 0, 17, 0.0f},
      {"foot1", -15, 172, 1, 24, 0.5f},
      {"foot2", 94, 168, 1, 25, 0.5f},
      {"wing", 128, 98, 1, 18, 0.2f},
      {"pupil", 142, 72, 2, 21, 0.2f},
      {"beak1", 59, 52, 4, 22, 0.25f},
      {"beak2", 68, 75, 2, 23, 0.25f},
      {"hat", 131, -34, 1, 19, 0.25f},
      {"pipe", 26, 85, 3, 20, 0.25f}}},
    {"dialog_boss_1_",
     {{"body1", 500, -85, 0, 28, 0.0f},
      {"hand1", -25, 99, -1, 29, 0.2f},
      {"hand2", 205, 105, 1, 30, -0.2f},
      {"foot1", -15, 225, 1, 31, 0.5f},
      {"foot2", 121, 216, 1, 32, -0.5f},
      {"eye1", 85, 44, 1, 36, 0.3f},
      {"eye2", 123, 53, 1, 36, 0.3f},
      {"pupil1", 90, 58, 2, 37, 0.3f},
      {"pupil2", 127, 67, 2, 37, 0.3f},
      {"brow1", 86, 33, 3, 34, 0.35f},
      {"brow2", 123, 52, 3, 35, 0.35f},
      {"tail", 156, 215, -1, 33, -0.5f},
      {"mouth2", 101, 92, 1, 38, 0.25f}}},
}};

// Index of "mouth2" in the part list of character 4; it has to follow any reordering of that list.
constexpr size_t kBossMouth = 12;

// When set, it answers instead of IsSoundFxPlaying; when empty, the sound service is asked.
std::function<bool(int32_t)> VoiceQuery;

bool VoicePlaying(int32_t index) { return VoiceQuery ? VoiceQuery(index) : IsSoundFxPlaying(index); }

TDialogTransformObject* Part(size_t i) { return i < DialogParts.size() ? DialogParts[i] : nullptr; }

// Corner 1 of the sprite lands at index 0 and corner 4 at index 3, the numbering MoveCharacter
// uses.
TPoint4 Corners(const TSpriteEx& s) {
  return TPoint4{TPoint2{s.X1(), s.Y1()}, TPoint2{s.X2(), s.Y2()}, TPoint2{s.X3(), s.Y3()}, TPoint2{s.X4(), s.Y4()}};
}

// A template with every corner's speed scaled (a copy: the stored template never changes).
TTransformInfoClass SpedUp(int32_t index, float speed) {
  TTransformInfoClass t = DialogTransformTemplates[static_cast<size_t>(index)];
  for (TTransformInfo& corner : t) corner.Speed *= speed;
  return t;
}

// Level 0 reads slot 1 of DialogTexts. A level outside 0..kDialogLevels - 1 gives null, which
// callers treat as having no dialog.
std::vector<TDialogKMText>* LinesOf(int32_t level) {
  if (level < 0 || level >= kDialogLevels) return nullptr;
  return &DialogTexts[static_cast<size_t>(level) + 1];
}

}  // namespace

const TDialogCharacterSpec* DialogCharacter(int32_t Character) {
  // Entry 0 of kCharacters has no parts, so character 0 is refused along with unknown numbers;
  // callers may then read Parts[0] of any result.
  if (Character < 1 || Character > 4) return nullptr;
  return &kCharacters[static_cast<size_t>(Character)];
}

// ----- The panel -----

TDialogPanel::TDialogPanel(TSprite* AParent) : TAnimatedSprite(AParent) {}

bool TDialogPanel::VoiceEnded() const {
  // A silent line counts as ended at once, and the short circuit keeps 99 from being used as an
  // index.
  return FVoice == kSilentVoice || !VoicePlaying(sfx_dialog_voice_[static_cast<size_t>(FVoice)]);
}

// Moves the panel one step towards FStartPos.x and carries the parts along. Once the panel stands
// exactly there, neither branch applies and the call returns early.
void TDialogPanel::Slide() {
  const bool fromLeft = FDirection != 1;
  if (fromLeft && X() < FStartPos.x) {
    // A tenth of the remaining way slows the approach, and the constant ensures it still arrives.
    // From 255 pixels out the first step is 28.5; with 20 left it is 5.
    FSpeed = (FStartPos.x - X()) / 10.0f + 3.0f;
    WriteX(X() + FSpeed);
  } else if (!fromLeft && X() > FStartPos.x) {
    FSpeed = 5.0f + (X() - FStartPos.x) / 10.0f;
    WriteX(X() - FSpeed);
  } else {
    return;
  }
  const bool arrived = fromLeft ? X() >= FStartPos.x : X() <= FStartPos.x;
  if (arrived) {
    // Removes the overshoot. Landing exactly on the target also makes later calls return above, so
    // the voice starts once and the stage is not set back to 1.
    WriteX(FStartPos.x);
    if (FVoice != kSilentVoice) PlayUiSound(sfx_dialog_voice_[static_cast<size_t>(FVoice)]);
    // Stage 1 lets the figure start speaking and lets NextDialogLine accept a click.
    FAnimStage = 1;
  }
  // At 100 pixels from the target alpha is 155. The clamp covers rounding at the far end.
  const int32_t alpha = std::clamp(RoundEven(255.0 - std::fabs(static_cast<double>(FStartPos.x) - X())), 0, 255);
  WriteAlpha(alpha);
  for (TDialogTransformObject* p : DialogParts) {
    p->WriteAlpha(alpha);
    // During the slide a part's StartPos().x is an offset from the panel, not a screen position.
    p->WriteX(X() + p->StartPos().x);
    // From here on StartPos().x is a screen position, which MoveCharacter relies on. The y value
    // was absolute from the start and stays.
    if (arrived) p->SetStartPos(TPoint2{p->X(), p->StartPos().y});
  }
}

// Poses the parts from how far one corner of the body has strayed from its rest position, then
// animates mouth or beak while the voice plays. Offsets are added to StartPos, so they do not
// accumulate from step to step.
void TDialogPanel::MoveCharacter() {
  const TDialogCharacterSpec* spec = DialogCharacter(FCharacter);
  TDialogTransformObject* body = Part(0);
  // Besides lines without a figure, this stops a part list of the wrong length, so the fixed
  // indexes used below are valid.
  if (spec == nullptr || body == nullptr || DialogParts.size() != spec->Parts.size()) return;
  const TPoint4 now = Corners(*body);
  const size_t n = DialogParts.size();

  if (FCharacter == 4) {
    if (FAnimStage == 1) {
      // FStartCoords was taken before the slide, when the body's x was still relative to the
      // panel. Without this new reference, d would include the panel's own position.
      body->FStartCoords[3].x = now[3].x;
      // The boss's parts are rebased in the same step, so that d and their start positions share
      // one moment.
      for (size_t i = 1; i < n; ++i) DialogParts[i]->SetStartPos(TPoint2{DialogParts[i]->X(), DialogParts[i]->Y()});
      FAnimStage = 2;
    }
    if (FAnimStage < 2) return;
    // If corner 3 moves 5 pixels right, hand1 with factor 0.2 goes 1 right and hand2 with -0.2
    // goes 1 left.
    const float d = now[3].x - body->FStartCoords[3].x;
    for (size_t i = 1; i < n; ++i)
      DialogParts[i]->WriteX(DialogParts[i]->StartPos().x + spec->Parts[i].Factor * d);
    TDialogTransformObject* mouth = Part(kBossMouth);
    if (FAnimStage == 2 && mouth != nullptr) {
      mouth->FMotionCounter += 0.1f;
      const double s = SinStep256(RoundEven64(static_cast<double>(mouth->FMotionCounter) * 100.0 * FSpeakSpeed));
      // The absolute value makes both halves of the sine open the mouth. The same number sets
      // opacity and height: 128 gives a vertical scale of 0.5.
      const int32_t alpha = std::abs(RoundEven(s * 255.0));
      mouth->WriteAlpha(alpha);
      mouth->SetScaleY(static_cast<float>(alpha) / 256.0f);
      // Shifting by half the scaled height lets the mouth open both ways instead of growing
      // downwards. An image 40 high at scale 0.5 is placed at start y - 10 + 12.
      mouth->WriteY(mouth->StartPos().y - static_cast<float>(mouth->ImageHeight()) * mouth->ScaleY() / 2.0f + 12.0f);
      // With a silent voice this holds on the first pass, so the mouth is hidden again in the same
      // step.
      if (VoiceEnded()) {
        FAnimStage = 3;
        mouth->WriteAlpha(0);
      }
    } else if (FAnimStage == 3) {
      FAnimStage = 4;
    }
    return;
  }

  // The birds follow the body's wobble in y.
  const size_t corner = FCharacter == 1 ? 1 : FCharacter == 2 ? 0 : 3;
  // Each figure is measured at a corner that its body template moves in y: template 9, for
  // example, does so at corner 0 alone. A drop of 3 pixels moves character 1's foot1, factor 2.0,
  // by 6.
  const float d = now[corner].y - body->FStartCoords[corner].y;
  for (size_t i = 1; i < n; ++i)
    DialogParts[i]->WriteY(DialogParts[i]->StartPos().y + spec->Parts[i].Factor * d);

  if (FCharacter == 3) {
    TDialogTransformObject* beak1 = Part(5);
    TDialogTransformObject* beak2 = Part(6);
    if (FAnimStage == 1) {
      // The two speaking templates have opposite y signs, so the beak halves move apart and
      // together. A speak speed of 0.5 turns their 129 into 64.5.
      beak1->FTransformInfo = SpedUp(26, FSpeakSpeed);
      beak2->FTransformInfo = SpedUp(27, FSpeakSpeed);
      if (VoiceEnded()) FAnimStage = 2;
    } else if (FAnimStage == 2) {
      // Back to the slow resting motion at speed 9. Stage 3 then keeps this from being repeated.
      beak1->FTransformInfo = DialogTransformTemplates[22];
      beak2->FTransformInfo = DialogTransformTemplates[23];
      FAnimStage = 3;
    }
    return;
  }

  // Characters 1 and 2 open and close their two beak halves.
  TDialogTransformObject* beak1 = Part(12);
  TDialogTransformObject* beak2 = Part(13);
  // One factor serves both halves because their two entries are equal in each of these figures;
  // changing only beak2's would have no effect while speaking or at rest.
  const float f = spec->Parts[12].Factor;
  const TPoint2 a1 = beak1->StartPos();
  const TPoint2 a2 = beak2->StartPos();
  if (FAnimStage == 1) {
    for (TDialogTransformObject* b : {beak1, beak2}) b->FMotionCounter += FSpeakSpeed * 0.1f;
    const double s1 = SinStep256(RoundEven64(static_cast<double>(beak1->FMotionCounter) * 200.0)) * 1.35;
    const double s2 = SinStep256(RoundEven64(static_cast<double>(beak2->FMotionCounter) * 200.0)) * 1.35;
    // These writes replace the y set by the general loop, so f * d is added again. For a sine
    // value of 1 the upper half goes 1.35 down and left, and the lower half the same amount up and
    // right.
    beak1->WriteY(static_cast<float>(a1.y + f * d + s1));
    beak1->WriteX(static_cast<float>(a1.x - s1));
    beak2->WriteY(static_cast<float>(a2.y + f * d - s2));
    beak2->WriteX(static_cast<float>(a2.x + s2));
    if (VoiceEnded()) FAnimStage = 2;
  }
  // Not an else: when the voice ends above, the resting pose is taken in the same step. It is
  // rewritten each step because d keeps changing.
  if (FAnimStage >= 2) {
    beak1->WriteX(FCharacter == 1 ? a1.x - 2.0f : a1.x);
    beak1->WriteY(a1.y + f * d + 2.0f);
    beak2->WriteX(a2.x + 2.0f);
    beak2->WriteY(a2.y + f * d - 2.0f);
  }
}

void TDialogPanel::DoMove(float MoveCount) {
  TAnimatedSprite::DoMove(MoveCount);
  // A killed panel must stop here, since DialogParts may already hold the figure of the next line.
  if (isDead()) return;
  FTimeCounter += 0.1;
  if (FTimeCounter > 31400.0) FTimeCounter = 0.0;
  // Slide goes before MoveCharacter so that an arrival is acted on in the same step, with the
  // parts already at their final x.
  Slide();
  MoveCharacter();
  // Computed from FStartPos.y each time, so the panel floats up to 3 pixels either way without
  // drifting.
  WriteY(static_cast<float>(FStartPos.y + CosStep256(RoundEven64(FTimeCounter * 10.0)) * 3.0));
}

void TDialogPanel::DoDraw() {
  if (isDead()) return;
  TSpriteEx::DoDraw();
  TAsphyreFont* font = FontList != nullptr ? FontList->Items(ToonFontIndex) : nullptr;
  if (font == nullptr || FText.Text.empty()) return;
  // Alpha fills the top byte and leaves the lower 24 bits zero, so adding a colour cannot carry:
  // alpha 128 with white gives 0x80FFFFFF.
  const uint32_t a = static_cast<uint32_t>(std::clamp(Alpha(), 0, 255)) << 24;
  const TColor2 colours{a + 0xFFFFFFu, a + 0xF3B3FFu};
  const float side = FDirection == 1 ? -56.0f : 80.0f;
  const float lines = static_cast<float>(FText.Text.size());
  // Half a leading is taken off for each line after the first, which keeps the block centred.
  // Three lines with a leading of 40 start 40 higher, leaving the middle one at Y() + 95 plus the
  // line's offset.
  const TPoint2 pos{X() + static_cast<float>(ImageWidth()) * ScaleX() / 2.0f + side + static_cast<float>(FText.OffSet.x),
                    Y() - (lines - 1.0f) * static_cast<float>(FText.Leading) / 2.0f + 95.0f +
                        static_cast<float>(FText.OffSet.y)};
  font->SetScale(FText.Scale);
  font->TextOut(pos, FText.Text, FText.Leading, colours, 1.0f, FText.Centered);
}

// ----- Routines -----

void AddDialogTransformObject(const std::string& Name, TPoint2 Pos, int32_t Z, int32_t Template, TPoint2 Scale) {
  if (SceneEngine == nullptr) return;
  auto* p = CreateSprite<TDialogTransformObject>(SceneEngine);
  // Read before the push_back below, so it equals the part's position in DialogParts.
  p->FIndex = static_cast<int32_t>(DialogParts.size());
  p->WriteImageName(Name);
  p->SetPos(Pos.x, Pos.y);
  p->SetStartPos(Pos);
  p->WriteZ(Z);
  p->SetScaleX(Scale.x);
  p->SetScaleY(Scale.y);
  p->WriteDrawMode(3);
  // A template number outside the table leaves the part's transform as it was created.
  if (Template >= 0 && Template < DialogTemplateCount)
    p->FTransformInfo = DialogTransformTemplates[static_cast<size_t>(Template)];
  // Needs image, position and scale to be set already; the corners stored next are the rest
  // position that MoveCharacter subtracts.
  p->Calculate4Coords();
  p->FStartCoords = Corners(*p);
  DialogParts.push_back(p);
}

// Appends to DialogParts and overwrites DialogPanel, so the previous line must have been removed
// with KillDialog. Leftover parts would make the count differ from the part list and freeze the
// figure's pose.
void ShowDialogLine(const TDialogKMText& Line) {
  if (SceneEngine == nullptr) return;
  auto* panel = CreateSprite<TDialogPanel>(SceneEngine);
  panel->FCharacter = Line.Character;
  // Values the game has no use for are mended here rather than trusted: a voice without a sound is
  // silent, and a direction other than "from the right" enters from the left, so the panel always
  // arrives and the dialog can always be clicked on.
  panel->FVoice = Line.Voice >= 1 && Line.Voice <= kVoiceCount ? Line.Voice : kSilentVoice;
  panel->FSpeakSpeed = Line.SpeakSpeed;
  panel->FDirection = Line.Direction == 1 ? 1 : 0;
  TAsphyreFont* wrapFont = FontList != nullptr ? FontList->Items(ShadowFontIndex) : nullptr;
  // Line breaks are measured with the ShadowFontIndex font, although DoDraw writes with the
  // ToonFontIndex one. Without a font or a positive width the text stays a single line.
  if (wrapFont != nullptr && Line.Width > 0) {
    wrapFont->SetScale(Line.Scale);
    panel->FText.Text = wrapFont->GetWordWrapedTextFromString(Line.Text, Line.Width);
  } else {
    panel->FText.Text = TKMTextArray{Line.Text};
  }
  panel->FText.Scale = Line.Scale;
  panel->FText.OffSet = Line.Offset;
  panel->FText.Leading = Line.Leading;
  panel->FText.Centered = Line.Centered;
  panel->WriteZ(kPanelZ);
  panel->WriteImageName("dialog_panel.image");
  panel->FStartPos = TPoint2{static_cast<float>(Line.Pos.x), static_cast<float>(Line.Pos.y)};
  panel->FAnimStage = 0;
  if (panel->FDirection == 0) {
    panel->WriteX(panel->FStartPos.x - kSlideDistance);
    PlayUiSound(sfx_dialog_left);
  } else {
    panel->WriteX(panel->FStartPos.x + kSlideDistance);
    PlayUiSound(sfx_dialog_right);
  }
  DialogPanel = panel;

  if (const TDialogCharacterSpec* spec = DialogCharacter(Line.Character)) {
    const TDialogPartSpec& b = spec->Parts[0];
    // Mixed on purpose: x is relative to the panel, because Slide adds the panel's x, while y is
    // already the screen position.
    const TPoint2 body{static_cast<float>(b.OffsetX), panel->FStartPos.y + static_cast<float>(b.OffsetY)};
    const int32_t bodyZ = kPanelZ + 10;
    for (size_t i = 0; i < spec->Parts.size(); ++i) {
      const TDialogPartSpec& s = spec->Parts[i];
      const TPoint2 pos = i == 0 ? body : TPoint2{body.x + static_cast<float>(s.OffsetX), body.y + static_cast<float>(s.OffsetY)};
      // Prefix and part give names such as "dialog_bird_1_1_foot1.image". A part with Z -1 gets
      // 7009, behind the body at 7010 but still above the panel's 7000.
      AddDialogTransformObject(std::string(spec->Prefix) + s.Part + ".image", pos, bodyZ + (i == 0 ? 0 : s.Z), s.Template,
                               TPoint2{1.0f, 1.0f});
    }
    if (Line.Character == 4 && DialogParts.size() > kBossMouth) DialogParts[kBossMouth]->WriteAlpha(0);
    for (TDialogTransformObject* p : DialogParts) p->WriteAlpha(0);
  }
  panel->FTimeCounter = 0.0;
  panel->WriteY(panel->FStartPos.y);
  panel->FSpeed = 5.0f;
  panel->WriteAlpha(0);
}

// Drops the pointers as soon as the sprites are marked dead, and does nothing harmful when no
// dialog is open. DialogLine and DialogActive stay untouched, so it can be used between two lines.
void KillDialog() {
  for (TDialogTransformObject* p : DialogParts) p->Dead();
  DialogParts.clear();
  if (DialogPanel != nullptr) DialogPanel->Dead();
  DialogPanel = nullptr;
}

void DialogScene(TKM_Message Msg, int32_t Level) {
  if (Msg == msg_Create) {
    DialogLevel = Level;
    DialogLine = 1;
    const std::vector<TDialogKMText>* lines = LinesOf(Level);
    DialogLineCount = lines != nullptr ? static_cast<int32_t>(lines->size()) : 0;
    // Leaves before DialogActive is set, so a level without lines does not count as having an open
    // dialog.
    if (DialogLineCount == 0) return;
    Log("Creating dialog of level " + std::to_string(Level + 1) + "...");
    ShowDialogLine((*lines)[0]);
    DialogActive = true;
  } else if (Msg == msg_Destroy) {
    SaveOptions();
    KillDialog();
    DialogActive = false;
    DialogReleaseLock = true;
  }
}

bool StartLevelDialog() {
  // Only over a level: after the last level the game stands on the map or the outro, where no click
  // would ever reach the dialog.
  if (GameState != kLevelState) return false;
  const std::vector<TDialogKMText>* lines = LinesOf(Player.Level);
  if (lines == nullptr || lines->empty()) return false;
  // DialogScene does not clear an old dialog on msg_Create, so it is done here. This also saves
  // the options and sets DialogReleaseLock, even if nothing was open.
  DialogScene(msg_Destroy);
  DialogScene(msg_Create, Player.Level);
  return true;
}

void NextDialogLine() {
  // Clicks during the slide are ignored, as the stage is still 0. After arrival a click moves on
  // without waiting for the voice to end.
  if (DialogPanel == nullptr || DialogPanel->AnimStage() <= 0) return;
  MouseClicked = false;
  const std::vector<TDialogKMText>* lines = LinesOf(DialogLevel);
  // The list is checked again besides the stored count, because it is looked up anew and may have
  // become shorter since the dialog opened.
  if (lines != nullptr && DialogLine < DialogLineCount && DialogLine < static_cast<int32_t>(lines->size())) {
    ++DialogLine;
    KillDialog();
    ShowDialogLine((*lines)[static_cast<size_t>(DialogLine - 1)]);
  } else {
    DialogScene(msg_Destroy);
  }
}

// The query receives the sound index taken from sfx_dialog_voice_, not the voice number of the
// line. An empty function restores the sound service.
void SetDialogVoiceQuery(std::function<bool(int32_t SoundIndex)> Query) { VoiceQuery = std::move(Query); }

void RegisterStoryDialogs() {
  SceneTable.NextDialogLine = [] { NextDialogLine(); };
  SceneChangeHooks.StartLevelDialog = [] { (void)StartLevelDialog(); };
}

// Forgets the sprites without marking them dead, so their engine must dispose of them.
// DialogActive and DialogReleaseLock are not reset here.
void ResetStoryDialogs() {
  DialogLevel = 0;
  DialogLine = 0;
  DialogLineCount = 0;
  DialogPanel = nullptr;
  DialogParts.clear();
  VoiceQuery = nullptr;
}

}  // namespace orvane
