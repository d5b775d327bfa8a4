/*
 * Turns the loaded level map into sprites. A layout object visits the cells in the order set by
 * the location's kind and passes a callback that computes each place; from it the build makes a
 * cell sprite, a light sprite and the pieces of playable cells. Later a moving cell derives its
 * position from its stored start position and carries its light along. The grid of cell sprites
 * ties this together: the build fills only empty entries, and the teardown marks the sprites dead
 * and empties them, so it belongs before the next build.
 */
#include "board/board_build.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "board/bird_sprites.h"
#include "board/board_grid.h"
#include "board/board_hooks.h"
#include "board/location.h"
#include "engine/numbers.h"
#include "engine/random.h"
#include "engine/sprites/sprite_engine.h"
#include "shell/level_data.h"

namespace orvane {

namespace {

// Per-column shift of the hangar's curved floor, columns 1..16 (index 0 unused).
constexpr std::array<TCoord2, 17> kHangarColumns{{{0, 0},      {0, 0},      {64, -28},   {132, -52},  {203, -73},
                                                  {280, -86},  {357, -97},  {435, -101}, {514, -104}, {593, -103},
                                                  {673, -102}, {751, -97},  {828, -88},  {904, -73},  {978, -54},
                                                  {1050, -30}, {1118, -2}}};

// Where a layout puts one cell.
struct TCellPlace {
  float X = 0.0f;
  float Y = 0.0f;
  float P = 0.0f;
  bool HasArrows = false;
  bool Bobs = false;           // FStartPos and FTimecounter are the bobbing's base
  bool LightOnFloor = false;   // the modern roof's left part draws its light under everything
};

// Works out cell places for one build. It keeps a reference to the options, so it must not outlive
// them.
class TLayout {
 public:
  explicit TLayout(const TLocationOptions& o)
      : O(o),
        // Boards larger than the playable area would put pieces on the border or outside the grids.
        W(std::clamp(o.FMapSize.x, 0, BoardLastCell)),
        H(std::clamp(o.FMapSize.y, 0, BoardLastCell)),
        N(std::max(o.FMapElementsAnimCount, 0)),
        h(W / 2),
        half(N / 2),
        sx(o.FMapElementsScale.x),
        sy(o.FMapElementsScale.y) {}

  // Visits every cell of the layout in its order, calling place(x, y, where).
  template <class F>
  void Visit(F&& place) {
    // The place is handed over as a callable, so random patterns are drawn only for cells the
    // visitor accepts. The callable refers to the loop variables and has to be used before place
    // returns.
    switch (O.FKind) {
      case lockind_ClassicRoof:
        for (int32_t x = 1; x <= h; ++x)
          for (int32_t y = 1; y <= H; ++y) place(x, y, [&] { return ClassicLeft(x, y); });
        // The right half runs from the outer column inwards: with W = 16 the left half takes
        // columns 1 to 8 and this loop 16 down to 9.
        for (int32_t x = W; x >= h + 1; --x)
          for (int32_t y = 1; y <= H; ++y) place(x, y, [&] { return ClassicRight(x, y); });
        break;
      case lockind_ModernRoof:
        // This half starts at 0 on both axes, so border cells can get a sprite here; the right
        // half starts at row 1.
        for (int32_t x = 0; x <= h; ++x)
          for (int32_t y = 0; y <= H; ++y) place(x, y, [&] { return ModernLeft(x, y); });
        for (int32_t x = W; x >= h + 1; --x)
          for (int32_t y = 1; y <= H; ++y) place(x, y, [&] { return ModernRight(x, y); });
        break;
      case lockind_Hangar:
        for (int32_t x = 1; x <= W; ++x)
          for (int32_t y = 1; y <= H; ++y) place(x, y, [&] { return Hangar(x, y); });
        break;
      case lockind_River_1:
        for (int32_t x = 1; x <= W; ++x)
          for (int32_t y = 1; y <= H; ++y) place(x, y, [&] { return River(x, y); });
        break;
      default:
        for (int32_t x = 1; x <= W; ++x)
          for (int32_t y = 1; y <= H; ++y) place(x, y, [&] { return Default(x, y); });
        break;
    }
  }

 private:
  [[nodiscard]] int32_t Parity(int32_t x, int32_t y) const { return (x + y) % 2; }
  [[nodiscard]] float Fx(int32_t v) const { return static_cast<float>(v); }

  TCellPlace Flat(int32_t x, int32_t y) const {
    TCellPlace c;
    // The offsets skew the grid: each further row shifts X, and each further column shifts Y.
    c.X = Fx(O.FMapElementsSize.x * x + O.FMapElementsOffset.x * y + O.FMapPosition.x);
    c.Y = Fx(O.FMapElementsSize.y * y + O.FMapElementsOffset.y * x + O.FMapPosition.y + 188);
    return c;
  }

  TCellPlace Default(int32_t x, int32_t y) const {
    TCellPlace c = Flat(x, y);
    // In chess order with N = 8, cells with an even x + y draw from patterns 0..3 and odd ones
    // from 4..7, so direct neighbours differ.
    c.P = O.FMapElementsChessOrder ? Fx(Random(half) + Parity(x, y) * half) : Fx(Random(N));
    c.HasArrows = true;
    c.Bobs = true;
    return c;
  }

  TCellPlace ClassicLeft(int32_t x, int32_t y) const {
    TCellPlace c;
    c.X = Fx(O.FMapPosition.x - 3) + Fx(O.FMapElementsSize.x * x + O.FMapElementsOffset.x * y) * sx;
    c.Y = Fx(O.FMapElementsSize.y * y + O.FMapElementsOffset.y * x) * sy + Fx(O.FMapPosition.y) + 188.0f * sy;
    // The halving can leave a fraction: with N = 6 an odd cell gets 0 + 1.5, which truncates to
    // picture 1 but rounds to centre 2.
    c.P = Fx(Random(N / 4)) + Fx(Parity(x, y)) * (Fx(half) / 2.0f);
    return c;
  }

  TCellPlace ClassicRight(int32_t x, int32_t y) const {
    TCellPlace c;
    c.X = Fx(O.FMapPosition.x + 5) + Fx(O.FMapElementsSize.x * x + O.FMapElementsOffset.x * y) * sx;
    c.Y = Fx(O.FMapPosition.y + 2) +
          (Fx(O.FMapElementsSize.y) * (Fx(y) - O.FMapTag.y) - Fx(O.FMapElementsOffset.y * x)) * sy;
    // The right half uses the upper patterns: with N = 8, 4..5 for an even x + y and 6..7 for an
    // odd one.
    c.P = Fx(half) + Fx(Parity(x, y)) * (Fx(half) / 2.0f) + Fx(Random(N / 4));
    return c;
  }

  TCellPlace ModernLeft(int32_t x, int32_t y) const {
    TCellPlace c;
    c.X = Fx(O.FMapPosition.x) + Fx(O.FMapElementsSize.x * x + O.FMapElementsOffset.x * y) * sx;
    c.Y = Fx(O.FMapElementsSize.y * y + O.FMapElementsOffset.y * x) * sy + Fx(O.FMapPosition.y) + 188.0f * sy;
    c.P = Fx(Random(N / 4)) + Fx(Parity(x, y)) * (Fx(half) / 2.0f);
    c.LightOnFloor = true;
    return c;
  }

  TCellPlace ModernRight(int32_t x, int32_t y) const {
    TCellPlace c;
    // Unlike the left half, the spacing here ignores the map scale, which then affects only the
    // size of the sprites.
    c.X = Fx(O.FMapPosition.x + O.FMapElementsSize.x * x);
    c.Y = Fx(O.FMapPosition.y + 180 + O.FMapElementsSize.y * y) + Fx(O.FMapElementsOffset.y) * (Fx(W) / 2.0f);
    c.P = Fx(half) + Fx(Parity(x, y)) * (Fx(half) / 2.0f) + Fx(Random(N / 4));
    c.HasArrows = true;
    return c;
  }

  TCellPlace Hangar(int32_t x, int32_t y) const {
    TCellPlace c = Flat(x, y);
    // The index stays inside the table because W is clamped to 16, the table's last column.
    c.X += Fx(kHangarColumns[static_cast<size_t>(x)].x);
    c.Y += Fx(kHangarColumns[static_cast<size_t>(x)].y);
    c.P = Fx(x - 1);
    c.Bobs = true;
    return c;
  }

  TCellPlace River(int32_t x, int32_t y) const {
    TCellPlace c = Flat(x, y);
    const int32_t code = LevelData.Map[static_cast<size_t>(x)][static_cast<size_t>(y)];
    // The drop becomes part of the start position, so a floating cell bobs around the lowered
    // place.
    if (code == RiverFloatingCode) c.Y += 3.0f;
    if (code == RiverSolidCode) {
      c.P = Fx(Random(2) + 2 * Parity(x, y));
    } else if (code == RiverFloatingCode) {
      // Gives 4..6, the same range DoMove tests to decide which river cells bob; change the two
      // together.
      c.P = Fx(Random(3) + 4);
    }
    c.HasArrows = true;
    c.Bobs = true;
    return c;
  }

  const TLocationOptions& O;
  // Members are initialised in this order, and h and half are computed from W and N, which must
  // therefore stay ahead of them.
  int32_t W, H, N, h, half;
  float sx, sy;
};

void CreatePieces(int32_t x, int32_t y) {
  CreateBirdSprite(x, y);
  for (TCellPieceCreator creator : {BoardHooks.CreateCatSprite, BoardHooks.CreateNestlingSprite,
                                    BoardHooks.CreateKeySprite, BoardHooks.CreateBonusSprite,
                                    BoardHooks.CreateWallSprite, BoardHooks.CreateGateSprite}) {
    if (creator != nullptr) creator(x, y);
  }
}

}  // namespace

TPoint2 MapCentreOf(const TLocationOptions& options, int32_t pattern) {
  const std::vector<TPoint2>& centres = options.FMapCentres;
  if (centres.empty()) return TPoint2{};
  // Tested before the cast below, which would turn a negative pattern into a huge index and so
  // pick the last entry.
  if (pattern < 0) return centres.front();
  return centres[std::min(static_cast<size_t>(pattern), centres.size() - 1)];
}

void TLevelSprite::UpdateCenter() {
  const TPoint2 centre = MapCentreOf(LocationOptions, RoundEven(FPattern));
  FCenter = TPoint2{X() + centre.x * ScaleX(), Y() + centre.y * ScaleY()};
}

void TLevelSprite::DoMove(float MoveCount) {
  TAnimatedSprite::DoMove(MoveCount);
  if (isDead()) return;
  if (FLightSprite != nullptr && FLightSprite->Visible()) {
    // A fixed step per call, whatever MoveCount is: from 255 the light is hidden on the eleventh
    // call.
    FLightLevel -= 25.0f;
    if (FLightLevel <= 0.0f) FLightSprite->SetVisible(false);
  }
  FLightLevel = std::clamp(FLightLevel, 0.0f, 255.0f);
  if (FLightSprite != nullptr) FLightSprite->WriteAlpha(RoundEven(FLightLevel));

  const TLocationMapKind kind = LocationOptions.FKind;
  TPoint2 wagon;
  // The wagon is looked up only on a train location; when the lookup fails, the cell returns below
  // and keeps its position.
  const bool train = kind == lockind_Train && LocationObjectPosition(0, wagon);
  const bool bobs = kind == lockind_Water_1 || (kind == lockind_River_1 && FPattern >= 4.0f && FPattern <= 6.0f);
  if (!bobs && !train) return;

  // A reference, so the decrease carries over to the next call. An offset of 4 after the decrease
  // gives alpha 255 - 108 = 147 and takes 16 more calls to reach 0.
  float& sunk = FAnimPosOffset.y;
  if (sunk > 0.0f) sunk -= 0.25f;
  WriteAlpha(std::clamp(RoundEven(255.0 - 27.0 * sunk), 0, 255));
  FTimecounter += 0.07;
  if (FTimecounter > 31400.0) FTimecounter = 0.0;
  if (train) {
    WriteX(FStartPos.x + wagon.x);
    WriteY(FStartPos.y + wagon.y);
  } else {
    // Positions are set from FStartPos and not added to the current ones, so the sway of up to 1.5
    // in X and 0.5 in Y cannot drift.
    const double wave = std::sin(0.3 * FTimecounter);
    WriteX(static_cast<float>(FStartPos.x + 1.5 * wave));
    WriteY(static_cast<float>(FStartPos.y + 0.5 * wave + sunk));
  }
  // Has to follow the position writes, since the centre is derived from X and Y.
  UpdateCenter();
  if (FLightSprite != nullptr) {
    FLightSprite->WriteX(X());
    FLightSprite->WriteY(Y());
  }
}

void TLevelSprite::DoDraw() {
  TAnimatedSprite::DoDraw();
  if (FLightSprite != nullptr && FLightSprite->Visible()) FLightSprite->DoDraw();
}

void BuildBoard() {
  if (SceneEngine == nullptr) return;
  const TLocationOptions& o = LocationOptions;
  const int32_t N = std::max(o.FMapElementsAnimCount, 0);
  TLayout layout(o);
  layout.Visit([&](int32_t x, int32_t y, auto where) {
    const int32_t code = LevelData.Map[static_cast<size_t>(x)][static_cast<size_t>(y)];
    // An occupied entry is kept, so building over a grid that was not emptied leaves the old
    // sprites in place.
    if (!IsExistingCellCode(code) || LevelSprites[static_cast<size_t>(x)][static_cast<size_t>(y)] != nullptr) return;
    auto* cell = CreateSprite<TLevelSprite>(SceneEngine);
    // Stored before the pieces are created, because the bird's creation requires the cell sprite
    // to exist.
    LevelSprites[static_cast<size_t>(x)][static_cast<size_t>(y)] = cell;
    const TCellPlace place = where();
    cell->pX = x;
    cell->pY = y;
    cell->FKind = code;
    cell->FArrow = place.HasArrows && IsArrowCode(code) ? code - 20 : 0;
    cell->WriteImageName(o.FMapImage);
    cell->WriteAnimStart(0);
    cell->SetAnimCount(N);
    cell->SetScaleX(o.FMapElementsScale.x);
    cell->SetScaleY(o.FMapElementsScale.y);
    cell->WriteX(place.X);
    cell->WriteY(place.Y);
    // Arrow pictures follow the N ordinary ones: with N = 8, code 22 is arrow 2 and selects
    // pattern 9, overriding the layout's choice.
    cell->FPattern = cell->FArrow > 0 ? static_cast<float>(N + cell->FArrow - 1) : place.P;
    cell->WritePatternIndex(TruncSafe(cell->FPattern));
    cell->UpdateCenter();
    // Row 3 gets Z 15 and row 4 gets 20, which leaves 16 to 19 for the pieces standing on row 3.
    cell->WriteZ(CellZStep * y);
    cell->FStartPos = TPoint2{place.X, place.Y};
    // Cells with the same x + y start in step and the next diagonal slightly ahead, so the motion
    // runs across the board as a wave.
    if (place.Bobs) cell->FTimecounter = x + y;
    cell->SetVisible(true);
    cell->SetMoved(true);

    auto* light = CreateSprite<TAnimatedSprite>(SceneEngine);
    light->WriteImageName(o.FMapImage);
    light->WriteX(place.X);
    light->WriteY(place.Y);
    light->SetScaleX(o.FMapElementsScale.x);
    light->SetScaleY(o.FMapElementsScale.y);
    light->SetAnimCount(N);
    light->WriteAnimStart(0);
    light->WritePatternIndex(cell->PatternIndex());
    light->WriteAlpha(0);
    light->SetEffect(beAdd);
    light->SetVisible(false);
    light->SetManualRender(true);
    if (place.LightOnFloor) light->WriteZ(1);
    cell->FLightSprite = light;
    cell->FLightLevel = 0.0f;

    // Border cells may carry scenery, never pieces: the searches and queries cover 1..16 only.
    if (InPlayArea(x, y)) CreatePieces(x, y);
  });
}

void BuildLevel(std::string_view name, const platform::TArchive& levels) {
  LoadLevelFromArchive(name, levels, LevelData);
  BuildBoard();
}

void ClearLevelSprites() {
  for (auto& column : LevelSprites) {
    // Taken by reference so that the nullptr below lands in the grid itself and no dead sprite
    // stays reachable there.
    for (TLevelSprite*& cell : column) {
      if (cell == nullptr) continue;
      if (cell->FLightSprite != nullptr) cell->FLightSprite->Dead();
      cell->Dead();
      cell = nullptr;
    }
  }
}

}  // namespace orvane
