// The XML reader every data file goes through: pugixml without exceptions, with attribute and element
// names matched without regard to ASCII case, since our data files do not agree on the case of names.
#pragma once
#include <cstddef>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include <pugixml.hpp>

namespace orvane::platform {

using TXMLNode = pugi::xml_node;

// A parsed document. After a failed load it holds no elements (Root() is empty) and Error() says why.
class TXMLDocument {
 public:
  // Parses `size` bytes (UTF-8, a BOM allowed). False on a parse error or an empty buffer.
  bool LoadFromMemory(const void* data, std::size_t size);
  bool LoadFromFile(const std::filesystem::path& path);

  [[nodiscard]] bool Valid() const { return FValid; }
  [[nodiscard]] const std::string& Error() const { return FError; }
  // The document element (the first element at the top), or an empty node.
  [[nodiscard]] TXMLNode Root() const;

 private:
  bool Finish(const pugi::xml_parse_result& result);
  pugi::xml_document FDoc;
  bool FValid = false;
  std::string FError;
};

// The attribute's text, "" when the node or the attribute is missing. Names compare without ASCII case.
[[nodiscard]] std::string AttrCI(const TXMLNode& node, std::string_view name);
// True when the attribute exists (under any ASCII case of its name).
[[nodiscard]] bool HasAttrCI(const TXMLNode& node, std::string_view name);
// The first child element named `name` (any ASCII case), or an empty node.
[[nodiscard]] TXMLNode ChildCI(const TXMLNode& node, std::string_view name);
// Every child element, in document order; with a name, only those of that name (any ASCII case).
[[nodiscard]] std::vector<TXMLNode> ChildElements(const TXMLNode& node);
[[nodiscard]] std::vector<TXMLNode> ChildElements(const TXMLNode& node, std::string_view name);
// The element's name, "" for an empty node.
[[nodiscard]] std::string ElementName(const TXMLNode& node);
// The text inside an element (its first text or CDATA child), "" when none.
[[nodiscard]] std::string ElementText(const TXMLNode& node);

}  // namespace orvane::platform
