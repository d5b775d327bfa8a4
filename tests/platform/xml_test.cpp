/*
 * Tests the XML reader through a document object and free functions that take nodes. A document is
 * loaded from memory or a file, and its root is then walked by child and attribute names, ignoring
 * case. Absent nodes give empty results instead of failing, so lookups can be chained without
 * checks. A failed load leaves an error text and no root.
 */
#include "platform/xml.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>

namespace orvane::platform {
namespace {

bool Load(TXMLDocument& doc, std::string_view text) { return doc.LoadFromMemory(text.data(), text.size()); }

TEST(XmlTest, AttributesMatchWithoutCaseAndMissingReadsEmpty) {
  TXMLDocument doc;
  ASSERT_TRUE(Load(doc, R"(<Location><Pos X="12.5" y="-3"/><Empty value=""/></Location>)")) << doc.Error();
  const TXMLNode pos = ChildCI(doc.Root(), "pos");
  ASSERT_TRUE(pos);
  EXPECT_EQ(AttrCI(pos, "x"), "12.5");
  EXPECT_EQ(AttrCI(pos, "Y"), "-3");
  EXPECT_EQ(AttrCI(pos, "z"), "");
  EXPECT_FALSE(HasAttrCI(pos, "z"));
  // The value is empty but the attribute exists. Only HasAttrCI can tell this from a missing one,
  // since AttrCI gives an empty string for both.
  EXPECT_TRUE(HasAttrCI(ChildCI(doc.Root(), "EMPTY"), "VALUE"));
  EXPECT_EQ(AttrCI(TXMLNode(), "x"), "");  // an absent node reads as empty too
  EXPECT_FALSE(ChildCI(TXMLNode(), "x"));
  EXPECT_EQ(AttrCI(pos, "xx"), "");  // a prefix is not a match
}

TEST(XmlTest, ChildrenInDocumentOrder) {
  TXMLDocument doc;
  // The text and the comment between the elements must not show up among the children.
  ASSERT_TRUE(Load(doc, "<list><b/>text<A n='1'/><!-- c --><a n='2'/><B/></list>"));
  EXPECT_EQ(ElementName(doc.Root()), "list");
  std::string names;
  for (const TXMLNode& c : ChildElements(doc.Root())) names += ElementName(c) + ",";
  EXPECT_EQ(names, "b,A,a,B,");
  std::string numbers;
  for (const TXMLNode& c : ChildElements(doc.Root(), "a")) numbers += AttrCI(c, "N");
  EXPECT_EQ(numbers, "12");
  EXPECT_EQ(AttrCI(ChildCI(doc.Root(), "a"), "n"), "1");  // the first of either case
  EXPECT_TRUE(ChildElements(TXMLNode()).empty());
}

TEST(XmlTest, ElementTextAndEntities) {
  TXMLDocument doc;
  // The three leading bytes are the UTF-8 byte order mark, which must not stop the parser.
  ASSERT_TRUE(Load(doc, "\xEF\xBB\xBF<t a='&lt;&amp;'>Hello &amp; bye</t>"));
  EXPECT_EQ(ElementText(doc.Root()), "Hello & bye");
  EXPECT_EQ(AttrCI(doc.Root(), "A"), "<&");
}

TEST(XmlTest, BrokenDocumentsGiveAnErrorAndNoElements) {
  // The zero bytes need an explicit length, as a view made from the literal alone would end at the
  // first one and be empty.
  for (std::string_view text : {std::string_view("<a><b></a>"), std::string_view("<a x='1></a>"),
                                std::string_view("\0\0\0", 3), std::string_view("")}) {
    TXMLDocument doc;
    EXPECT_FALSE(Load(doc, text));
    EXPECT_FALSE(doc.Valid());
    EXPECT_FALSE(doc.Error().empty());
    EXPECT_FALSE(doc.Root());
    // With no root, ChildCI returns an absent node and AttrCI reads it as empty.
    EXPECT_EQ(AttrCI(ChildCI(doc.Root(), "b"), "x"), "");
  }
  // A good load after a failed one works, and a failed reload clears the old content.
  TXMLDocument doc;
  ASSERT_TRUE(Load(doc, "<a/>"));
  EXPECT_FALSE(Load(doc, "<a"));
  EXPECT_FALSE(doc.Root());
  EXPECT_FALSE(doc.LoadFromMemory(nullptr, 10));
}

TEST(XmlTest, LoadsFromAFileAndReportsAMissingOne) {
  const char* home = std::getenv("HOME");
  const std::filesystem::path folder = std::filesystem::path(home ? home : "/tmp") / "xml_test";
  std::filesystem::create_directories(folder);
  const std::filesystem::path file = folder / "doc.xml";
  // The temporary stream is closed at the end of this statement, so the text is on disk before the
  // load.
  std::ofstream(file) << "<root><Item Name='x'/></root>";
  TXMLDocument doc;
  ASSERT_TRUE(doc.LoadFromFile(file)) << doc.Error();
  EXPECT_EQ(AttrCI(ChildCI(doc.Root(), "ITEM"), "name"), "x");
  EXPECT_FALSE(doc.LoadFromFile(folder / "missing.xml"));
  EXPECT_NE(doc.Error().find("not found"), std::string::npos);
  std::filesystem::remove_all(folder);
}

}  // namespace
}  // namespace orvane::platform
