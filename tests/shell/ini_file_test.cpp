/*
 * Checks the ini parser and writer on text held in memory: which lines parsing accepts, which of
 * two equal names counts, and that written text parses back to the same text.
 */
#include "shell/ini_file.h"

#include <gtest/gtest.h>

namespace orvane {
namespace {

TEST(IniFile, ReadsTheDialectFirstOccurrenceWinsWithoutCase) {
  const TIniFile ini = TIniFile::Parse(
      "\xEF\xBB\xBF; a comment\r\n"
      "[Options]\r\n"
      "  MusicVolume =  0.25  \r\n"
      "musicvolume=0.75\n"
      "garbage line\n"
      "=no key\n"
      "[broken header\n"
      "Name=Ann = Lee\n"
      "[options]\n"
      "Cursor=0\n"
      "[TEST]\n"
      "Fps=1");
  EXPECT_EQ(ini.Read("OPTIONS", "MUSICVOLUME"), "0.25");
  // The unclosed header above Name opens no section, so the key still belongs to [Options]; the
  // value keeps its second equals sign because only the first one splits the line.
  EXPECT_EQ(ini.Read("options", "Name"), "Ann = Lee");
  EXPECT_FALSE(ini.Read("OPTIONS", "Cursor").has_value());  // the second [options] is never read
  EXPECT_EQ(ini.Read("test", "fps"), "1");                  // a last line without a line end
  EXPECT_FALSE(ini.Read("TEST", "MusicVolume").has_value());
  EXPECT_FALSE(ini.Read("NONE", "Fps").has_value());
  // The three are the line without an equals sign, the one with an empty key and the unclosed
  // header.
  EXPECT_EQ(ini.IgnoredLines(), 3);
}

TEST(IniFile, WritesCrLfAndKeepsWhatItDoesNotKnow) {
  TIniFile ini = TIniFile::Parse("top=1\n[A]\n; keep me\nx=1\n[]\ny=2\n[B]\nz=3\n");
  ini.Write("a", "X", "5");
  // CR and LF each turn into a space, hence two spaces in the output; a raw break would split the
  // entry in two.
  ini.Write("A", "new", "line\r\nbreak");
  ini.Write("C", "k", "v");
  const std::string text = ini.ToText();
  EXPECT_EQ(text,
            "top=1\r\n\r\n[A]\r\n; keep me\r\nx=5\r\nnew=line  break\r\n\r\n[]\r\ny=2\r\n\r\n[B]\r\nz=3\r\n\r\n"
            "[C]\r\nk=v\r\n");
  const TIniFile again = TIniFile::Parse(text);
  EXPECT_EQ(again.ToText(), text);
  EXPECT_EQ(again.Read("", "top"), "1");
  EXPECT_EQ(again.Read("", "y"), std::nullopt);  // y stays in its own nameless section, not in the first
  EXPECT_EQ(again.Read("B", "z"), "3");
}

}  // namespace
}  // namespace orvane
