/*
 * Reads XML through pugixml and finds attributes and elements by name without regard to ASCII
 * case. Both loaders leave the tree, the valid flag and the error text in step, and Root hands out
 * a node only while the flag is set. The lookups accept an empty node and answer with an empty
 * result, so calls can be chained without checks between them. Nodes are handles into the
 * document's memory and must not be used after it is reloaded or destroyed.
 */
#include "platform/xml.h"

namespace orvane::platform {
namespace {

// `a` must end in a zero byte, while `b` is bounded by its length. The last test rejects a name
// that is only the start of `b`: "id" against "IDs" stops at i = 2, but the size is 3.
bool SameCI(const char* a, std::string_view b) {
  std::size_t i = 0;
  for (; a[i] != '\0'; ++i) {
    if (i >= b.size()) return false;
    char x = a[i], y = b[i];
    if (x >= 'A' && x <= 'Z') x = static_cast<char>(x - 'A' + 'a');
    if (y >= 'A' && y <= 'Z') y = static_cast<char>(y - 'A' + 'a');
    if (x != y) return false;
  }
  return i == b.size();
}

pugi::xml_attribute FindAttr(const TXMLNode& node, std::string_view name) {
  if (!node) return {};
  for (pugi::xml_attribute a = node.first_attribute(); a; a = a.next_attribute()) {
    if (SameCI(a.name(), name)) return a;
  }
  return {};
}

// The default options: entities and CDATA are read, and nothing outside the buffer is ever fetched.
constexpr unsigned kParseOptions = pugi::parse_default;

}  // namespace

bool TXMLDocument::Finish(const pugi::xml_parse_result& result) {
  if (result) {
    FValid = true;
    FError.clear();
    return true;
  }
  // pugixml keeps the nodes it read before an error, so the partial tree is dropped here.
  FDoc.reset();
  FValid = false;
  FError = std::string(result.description()) + " at offset " + std::to_string(result.offset);
  return false;
}

bool TXMLDocument::LoadFromMemory(const void* data, std::size_t size) {
  if (data == nullptr || size == 0) {
    FDoc.reset();
    FValid = false;
    FError = "empty document";
    return false;
  }
  return Finish(FDoc.load_buffer(data, size, kParseOptions, pugi::encoding_auto));
}

bool TXMLDocument::LoadFromFile(const std::filesystem::path& path) {
  pugi::xml_parse_result result = FDoc.load_file(path.c_str(), kParseOptions, pugi::encoding_auto);
  // This message carries the path; other failures get pugixml's own text and offset from Finish.
  if (!result && result.status == pugi::status_file_not_found) {
    FDoc.reset();
    FValid = false;
    FError = "file not found: " + path.string();
    return false;
  }
  return Finish(result);
}

TXMLNode TXMLDocument::Root() const {
  if (!FValid) return {};
  return FDoc.document_element();
}

std::string AttrCI(const TXMLNode& node, std::string_view name) {
  pugi::xml_attribute a = FindAttr(node, name);
  return a ? std::string(a.value()) : std::string();
}

bool HasAttrCI(const TXMLNode& node, std::string_view name) { return static_cast<bool>(FindAttr(node, name)); }

TXMLNode ChildCI(const TXMLNode& node, std::string_view name) {
  if (!node) return {};
  for (TXMLNode c = node.first_child(); c; c = c.next_sibling()) {
    // Text and comment nodes have an empty name, so without the type test they would match an
    // empty `name`.
    if (c.type() == pugi::node_element && SameCI(c.name(), name)) return c;
  }
  return {};
}

std::vector<TXMLNode> ChildElements(const TXMLNode& node) {
  std::vector<TXMLNode> out;
  if (!node) return out;
  for (TXMLNode c = node.first_child(); c; c = c.next_sibling()) {
    if (c.type() == pugi::node_element) out.push_back(c);
  }
  return out;
}

std::vector<TXMLNode> ChildElements(const TXMLNode& node, std::string_view name) {
  std::vector<TXMLNode> out;
  if (!node) return out;
  for (TXMLNode c = node.first_child(); c; c = c.next_sibling()) {
    if (c.type() == pugi::node_element && SameCI(c.name(), name)) out.push_back(c);
  }
  return out;
}

std::string ElementName(const TXMLNode& node) { return node ? std::string(node.name()) : std::string(); }

std::string ElementText(const TXMLNode& node) { return node ? std::string(node.child_value()) : std::string(); }

}  // namespace orvane::platform
