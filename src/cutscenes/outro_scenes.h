// The outro's four scenes as data: the birds spying from their roof, the cage and the sleeping boss seen
// through the binoculars, the birds' reaction and song, and the hamburgers that topple the boss and free
// the nestlings before the fade to the credits.
#pragma once
#include <span>

#include "cutscenes/cutscene_runtime.h"

namespace orvane {

inline constexpr int32_t kOutroSceneCount = 4;

// The four scene scripts, index = scene number. Static data; valid for the whole run.
[[nodiscard]] std::span<const TVideoSceneScript> OutroScenes();
// Hands the scripts to the runtime as video 1.
void RegisterOutroScenes();

// Object indices the tests and the rules share (creation order among the objects of one kind).
namespace o1 {
enum : int32_t { T_boss_body = 25, T_boss_foot2 = 30, T_eye_opened1 = 38, T_pupil1 = 40, T_mouth1 = 42,
                 T_mouth2 = 43, T_count = 44 };
enum : int32_t { S_bg, S_roof, S_cloud1, S_cloud2, S_cloud3, S_binoculars, S_cage_top, S_cage_back,
                 S_cage_front, S_alphalayer, S_count };
}  // namespace o1
namespace o2 {
enum : int32_t { T_b1beak2 = 2, T_b1mouth = 13, T_b2binoculars = 15, T_b2pupil1 = 22, T_b3beak2 = 30,
                 T_count = 41, T_singers_first = 41, T_singers_count = 75 };
}  // namespace o2
namespace o3 {
enum : int32_t { T_boss_body1 = 25, T_eye_opened1 = 38, T_bird2_body = 44, T_bird2_wing = 52, T_hamburger = 53,
                 T_mouth3 = 54, T_body2 = 55, T_body3 = 56, T_body4 = 57, T_body4_full = 58, T_fallen_first = 59,
                 T_fallen_last = 75, T_nestling1 = 76, T_nestling2 = 82, T_smile = 88, T_count = 89 };
enum : int32_t { S_bg, S_roof, S_cloud1, S_cloud2, S_cloud3, S_cage_top, S_cage_back, S_cage_front,
                 S_alphalayer, S_final, S_count };
}  // namespace o3

}  // namespace orvane
