// The level map's way: the 179 glowing dots from the first level to the last, their angles, how far
// the way is shown for each reached level, and where each level's egg sits on it. Header-only, so the
// build-time level check measures the shipped positions against the same tables the map draws.
#pragma once
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/coords.h"
#include "shell/level_data.h"

namespace orvane {

inline constexpr int32_t MapWayDotCount = 179;
inline constexpr int32_t MapLevelCount = 56;

inline constexpr std::array<TPoint, MapWayDotCount> MapWayDots{{
    {606, 41}, {553, 42}, {513, 78}, {517, 100}, {521, 121}, {515, 142}, {468, 165}, {448, 176},
    {424, 211}, {440, 264}, {456, 280}, {491, 315}, {504, 332}, {543, 368}, {563, 381}, {584, 390},
    {629, 399}, {650, 400}, {672, 401}, {714, 406}, {736, 408}, {788, 413}, {809, 416}, {829, 418},
    {871, 420}, {893, 416}, {913, 410}, {954, 396}, {973, 385}, {1009, 360}, {1025, 347}, {1033, 307},
    {996, 283}, {946, 263}, {920, 222}, {918, 200}, {918, 178}, {918, 156}, {917, 133}, {902, 130},
    {879, 135}, {839, 106}, {843, 72}, {883, 47}, {926, 41}, {973, 48}, {1020, 59}, {1031, 74},
    {1031, 96}, {1034, 118}, {1045, 136}, {1043, 157}, {1036, 179}, {1036, 200}, {1050, 212}, {1071, 205},
    {1092, 199}, {1113, 194}, {1133, 189}, {1155, 184}, {1175, 181}, {1210, 172}, {1227, 162}, {1238, 142},
    {1237, 121}, {1237, 101}, {1248, 87}, {1270, 85}, {1320, 85}, {1341, 107}, {1331, 126}, {1326, 148},
    {1326, 173}, {1326, 199}, {1332, 221}, {1360, 259}, {1361, 283}, {1174, 410}, {1152, 418}, {1131, 426},
    {1111, 435}, {1074, 448}, {1052, 456}, {1030, 464}, {1008, 472}, {986, 480}, {944, 496}, {921, 505},
    {898, 513}, {890, 535}, {892, 557}, {898, 580}, {904, 600}, {898, 620}, {893, 641}, {895, 664},
    {900, 684}, {903, 705}, {875, 734}, {857, 749}, {840, 764}, {819, 802}, {819, 825}, {820, 850},
    {821, 873}, {801, 913}, {781, 923}, {760, 933}, {754, 965}, {797, 984}, {817, 976}, {860, 959},
    {880, 949}, {922, 936}, {942, 930}, {982, 911}, {998, 898}, {1044, 873}, {1063, 830}, {1065, 775},
    {1106, 750}, {1161, 737}, {1175, 724}, {1174, 703}, {1175, 685}, {1195, 686}, {1243, 684}, {1258, 671},
    {1270, 653}, {1305, 613}, {1310, 591}, {1305, 570}, {1290, 553}, {1276, 536}, {1271, 514}, {1266, 494},
    {1255, 475}, {1247, 456}, {1251, 438}, {1271, 434}, {1292, 434}, {1331, 424}, {1347, 410}, {1362, 393},
    {1377, 379}, {1416, 365}, {1437, 360}, {1453, 346}, {1463, 327}, {1478, 317}, {1497, 315}, {1536, 322},
    {1548, 338}, {1556, 358}, {1565, 376}, {1554, 420}, {1540, 438}, {1527, 457}, {1514, 476}, {1486, 511},
    {1472, 529}, {1459, 548}, {1419, 578}, {1404, 597}, {1399, 622}, {1397, 650}, {1395, 676}, {1393, 702},
    {1391, 728}, {1389, 754}, {1387, 777}, {1388, 819}, {1394, 842}, {1419, 866}, {1442, 862}, {1463, 856},
    {1507, 840}, {1525, 828}, {1540, 814},
}};

inline constexpr std::array<float, MapWayDotCount> MapWayDotAngles{{
    -1.2f, 1.1f, 0.02f, -0.32f, 0.02f, 0.58f, 1.2f, 0.94f, 0.0f, -0.74f, -0.86f, -0.64f,
    -0.66f, -0.9f, -1.1f, 1.8f, 1.6f, 1.6f, 1.6f, 1.7f, 1.6f, 1.7f, 1.7f, 1.6f,
    1.5f, 1.3f, 1.2f, 1.2f, 0.92f, 0.94f, 0.76f, -0.28f, 1.7f, -1.0f, -0.2f, 0.0f,
    0.0f, 0.0f, 0.0f, 1.1f, 1.6f, -0.66f, 0.92f, 1.1f, 1.7f, 1.7f, 2.1f, -0.2f,
    0.08f, -0.18f, -0.76f, 0.66f, 0.0f, 0.0f, 1.3f, 1.2f, 1.3f, 1.3f, 1.3f, 1.3f,
    1.8f, 1.2f, 0.82f, 0.0f, 0.0f, 0.0f, 1.4f, 1.5f, 1.5f, 0.44f, 0.62f, 0.0f,
    0.0f, 0.04f, -0.76f, -0.34f, 0.08f, 1.2f, 1.2f, 1.2f, 1.1f, 1.2f, 1.2f, 1.2f,
    1.2f, 1.2f, 1.2f, 1.3f, 1.2f, -0.08f, -0.12f, -0.6f, 0.08f, 0.44f, 0.0f, -0.16f,
    -0.28f, 0.16f, 0.82f, 0.9f, 0.82f, 0.0f, 0.0f, -0.06f, -0.08f, 1.1f, 1.1f, 1.1f,
    -0.66f, 1.3f, 1.1f, 1.2f, 1.1f, 1.4f, 1.2f, 1.0f, 0.74f, 1.2f, -0.36f, 0.48f,
    1.3f, 1.2f, 0.28f, 2.6f, -2.1f, 1.9f, 1.3f, 0.52f, 0.76f, 0.46f, 0.0f, -0.54f,
    -0.9f, -0.4f, 0.0f, -0.44f, -0.76f, -0.2f, 0.94f, 1.6f, 1.4f, 1.0f, 0.7f, 0.78f,
    0.94f, 1.5f, 1.3f, 0.46f, 0.6f, 1.3f, 1.5f, -1.0f, -0.32f, -0.5f, -0.36f, 0.68f,
    0.66f, 0.64f, 0.58f, 0.62f, 0.68f, 0.58f, 0.94f, 0.42f, 0.06f, 0.06f, 0.06f, 0.06f,
    0.06f, 0.06f, 0.06f, -0.18f, -0.3f, 1.5f, 1.4f, 1.3f, 1.0f, 0.98f, 0.66f,
}};

// By reached level: the last dot shown when that level is the next to play (-1: none yet).
inline constexpr std::array<int32_t, MapLevelCount> MapWayProgress{{
    -1, 0, 1, 5, 7, 8, 10, 12, 15, 18, 20, 23, 26, 28,
    30, 31, 32, 33, 40, 41, 42, 43, 44, 45, 60, 67, 68, 74,
    80, 85, 88, 97, 100, 104, 107, 108, 110, 112, 114, 116, 117, 118,
    119, 120, 125, 128, 140, 144, 150, 154, 158, 161, 170, 172, 175, 178,
}};

// The way shown for a reached level. The table covers the 56 levels of the campaign only: a reached
// level past its end (a longer levels list) shows the whole way, and -1 (no levels) shows none.
[[nodiscard]] constexpr int32_t MapWayProgressOf(int32_t ReachedLevel) {
  if (ReachedLevel < 0) return -1;
  if (ReachedLevel >= MapLevelCount) return MapWayProgress[MapLevelCount - 1];
  return MapWayProgress[ReachedLevel];
}

// The egg pictures ("map_nest", "map_egg_0..2") are this large; the map draws an egg at the level's
// map position + (-1, -7), so its centre lies MapEggCentreOffset from that position.
inline constexpr int32_t MapEggWidth = 40;
inline constexpr int32_t MapEggHeight = 48;
inline constexpr TPoint MapEggCentreOffset{-1 + MapEggWidth / 2, -7 + MapEggHeight / 2};

// Where the egg of level `Level` belongs: on the way just past the last dot shown while it is the next
// level to play, i.e. halfway to the dot after it. Before the first dot (level 0) and past the last
// one the way is continued by the step of its end.
struct TMapPointF {
  double x = 0.0;
  double y = 0.0;
};
[[nodiscard]] inline TMapPointF MapEggAnchor(int32_t Level) {
  const int32_t p = MapWayProgressOf(Level);
  auto dot = [](int32_t i) { return TMapPointF{static_cast<double>(MapWayDots[i].x), static_cast<double>(MapWayDots[i].y)}; };
  if (p < 0) {
    const TMapPointF a = dot(0), b = dot(1);
    return TMapPointF{a.x - (b.x - a.x) / 2.0, a.y - (b.y - a.y) / 2.0};
  }
  if (p >= MapWayDotCount - 1) {
    const TMapPointF a = dot(MapWayDotCount - 1), b = dot(MapWayDotCount - 2);
    return TMapPointF{a.x + (a.x - b.x) / 2.0, a.y + (a.y - b.y) / 2.0};
  }
  const TMapPointF a = dot(p), b = dot(p + 1);
  return TMapPointF{(a.x + b.x) / 2.0, (a.y + b.y) / 2.0};
}

// How far an egg's centre may lie from its anchor, in design units.
inline constexpr double MapEggTolerance = 6.0;

// The rule the shipped levels list keeps: exactly one entry per level of the way, each egg centred on
// its anchor. One line per entry that breaks it.
[[nodiscard]] inline std::vector<std::string> CheckMapPositions(const TLevelsList& Levels) {
  std::vector<std::string> problems;
  if (static_cast<int32_t>(Levels.size()) != MapLevelCount)
    problems.push_back("the levels list holds " + std::to_string(Levels.size()) + " levels; the map's way has places for " +
                       std::to_string(MapLevelCount));
  const int32_t n = std::min<int32_t>(static_cast<int32_t>(Levels.size()), MapLevelCount);
  for (int32_t i = 0; i < n; ++i) {
    const TMapPointF a = MapEggAnchor(i);
    const double dx = Levels[i].MapCoord.x + MapEggCentreOffset.x - a.x;
    const double dy = Levels[i].MapCoord.y + MapEggCentreOffset.y - a.y;
    if (std::hypot(dx, dy) > MapEggTolerance) {
      const int32_t x = static_cast<int32_t>(std::lround(a.x)) - MapEggCentreOffset.x;
      const int32_t y = static_cast<int32_t>(std::lround(a.y)) - MapEggCentreOffset.y;
      problems.push_back("level " + std::to_string(i) + " at map (" + std::to_string(Levels[i].MapCoord.x) + ", " +
                         std::to_string(Levels[i].MapCoord.y) + ") is off its place on the way; expected about (" +
                         std::to_string(x) + ", " + std::to_string(y) + ")");
    }
  }
  return problems;
}

}  // namespace orvane
