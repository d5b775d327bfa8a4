/*
 * Checks how attribute text from XML becomes booleans, blend modes and points, mostly through
 * tables of input and expected result. Text the readers do not recognise gives a default instead
 * of an error, and the point reader settles that for x and y separately.
 */
#include "engine/xml_values.h"

#include <gtest/gtest.h>

#include <string_view>

namespace orvane {
namespace {

TEST(TextToBooleanTest, OnlyTrueAndYesInAnyCase) {
  const struct {
    const char* text;
    bool out;
  } cases[] = {{"true", true}, {"TRUE", true}, {"True", true}, {"yes", true}, {"YeS", true},
               {"1", false},   {"", false},    {" true", false}, {"y", false}, {"false", false},
               {"on", false},  {"truex", false}};
  for (const auto& c : cases) EXPECT_EQ(TextToBoolean(c.text), c.out) << c.text;
  // The second argument is the result for text that is not recognised: "no" has no meaning of its
  // own, so the true passed here comes back.
  EXPECT_TRUE(TextToBoolean("no", true));
}

TEST(BlendModeTextTest, ReadAndWriteTables) {
  const struct {
    const char* text;
    uint8_t mode;
  } reads[] = {{"fxuAdd", 3},      {"FXUADD", 3},   {"fxushadow", 2}, {"fxuMultiply", 4}, {"fxuNoBlend", 1},
               {"fxuBlend", 1},    {"", 1},         {"add", 1},       {" fxuAdd", 1}};
  for (const auto& c : reads) EXPECT_EQ(TextToBlendMode(c.text), c.mode) << c.text;

  const std::string_view writes[] = {"fxuNoBlend", "fxuBlend", "fxuShadow", "fxuAdd", "fxuMultiply"};
  for (uint8_t m = 0; m < 5; ++m) EXPECT_EQ(BlendModeToText(m), writes[m]);
  // 7 and 255 lie past the five modes and are written like mode 0.
  EXPECT_EQ(BlendModeToText(7), "fxuNoBlend");
  EXPECT_EQ(BlendModeToText(255), "fxuNoBlend");
  // Written modes 1..4 read back as themselves; 0 reads back as 1.
  for (uint8_t m = 1; m < 5; ++m) EXPECT_EQ(TextToBlendMode(BlendModeToText(m)), m);
  EXPECT_EQ(TextToBlendMode(BlendModeToText(0)), 1);
}

class ReadXMLPoint2Test : public ::testing::Test {
 protected:
  platform::TXMLNode Node(std::string_view xml) {
    EXPECT_TRUE(FDoc.LoadFromMemory(xml.data(), xml.size())) << FDoc.Error();
    return FDoc.Root();
  }
  platform::TXMLDocument FDoc;
};

// A component that is missing, empty, malformed or not finite takes its value from def without
// disturbing the other one. '1e39' exceeds the float range of about 3.4e38, so y stays 9 while
// '2e1' reads as 20; a comma is no decimal point, so '1,5' leaves x at 7.
TEST_F(ReadXMLPoint2Test, ComponentsFallBackOneByOne) {
  const TPoint2 def{7.0f, 9.0f};
  const struct {
    const char* xml;
    TPoint2 out;
  } cases[] = {
      {"<p x='1.5' y='-2'/>", {1.5f, -2.0f}},
      {"<p X='3' Y='.25'/>", {3.0f, 0.25f}},  // location files write capitals
      {"<p x='4'/>", {4.0f, 9.0f}},
      {"<p y=' 5 '/>", {7.0f, 5.0f}},
      {"<p x='1,5' y='nan'/>", {7.0f, 9.0f}},
      {"<p x='' y='inf'/>", {7.0f, 9.0f}},
      {"<p x='2e1' y='1e39'/>", {20.0f, 9.0f}},
      {"<p/>", {7.0f, 9.0f}},
  };
  for (const auto& c : cases) EXPECT_EQ(ReadXMLPoint2Def(Node(c.xml), def), c.out) << c.xml;
  EXPECT_EQ(ReadXMLPoint2Def(platform::TXMLNode(), def), def);
  EXPECT_EQ(ReadXMLPoint2(Node("<p x='abc' y='6'/>")), (TPoint2{0.0f, 6.0f}));
  EXPECT_EQ(ReadXMLPoint2(platform::TXMLNode()), (TPoint2{0.0f, 0.0f}));
}

}  // namespace
}  // namespace orvane
