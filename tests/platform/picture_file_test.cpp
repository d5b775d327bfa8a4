#include "platform/picture_file.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

namespace orvane::platform {
namespace {

std::filesystem::path Fixture(const char* name) {
  return std::filesystem::path(std::getenv("ORV_FIXTURES")) / "splash" / name;
}

TEST(PictureFile, DecodesEachTypeIntoStraightRgba) {
  const auto png = LoadPictureFile(Fixture("picture_4x4.png"), 64);
  ASSERT_TRUE(png.has_value());
  EXPECT_EQ(png->Width, 4);
  EXPECT_EQ(png->Height, 4);
  ASSERT_EQ(png->Rgba.size(), 4u * 4u * 4u);
  // Half-transparent green stays straight (not premultiplied).
  EXPECT_EQ(png->Rgba[0], 0);
  EXPECT_EQ(png->Rgba[1], 255);
  EXPECT_EQ(png->Rgba[3], 128);

  // TGA has no magic number: the extension picks the decoder.
  const auto tga = LoadPictureFile(Fixture("picture_2x3.tga"), 64);
  ASSERT_TRUE(tga.has_value());
  EXPECT_EQ(tga->Width, 2);
  EXPECT_EQ(tga->Height, 3);
}

TEST(PictureFile, RefusesWhatCannotBeShown) {
  EXPECT_FALSE(LoadPictureFile(Fixture("not_a_picture.jpg"), 64).has_value());
  EXPECT_FALSE(LoadPictureFile(Fixture("missing.png"), 64).has_value());
  EXPECT_FALSE(LoadPictureFile(Fixture(""), 64).has_value());  // the folder itself
  // Larger than the texture limit on one side.
  EXPECT_FALSE(LoadPictureFile(Fixture("picture_40x20.png"), 32).has_value());
  EXPECT_TRUE(LoadPictureFile(Fixture("picture_40x20.png"), 40).has_value());
  EXPECT_EQ(PictureFileType("a.JPEG"), "JPG");
  EXPECT_EQ(PictureFileType("a.gif"), "");
}

}  // namespace
}  // namespace orvane::platform
