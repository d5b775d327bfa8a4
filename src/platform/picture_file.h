// Loose picture files (the optional splash pictures beside the game): PNG, JPEG, BMP or TGA decoded into
// straight-alpha RGBA8 pixels that the picture list can take.
#pragma once
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string_view>
#include <vector>

namespace orvane::platform {

struct TPictureFile {
  int32_t Width = 0;
  int32_t Height = 0;
  std::vector<uint8_t> Rgba;  // Width * Height * 4 bytes, rows top down
};

// The decoder a file name asks for, by its extension without regard to case ("png", "jpg", "bmp",
// "tga"; ".jpeg" reads as "jpg"); empty for every other name. TGA has no magic number, so the
// extension is what picks the decoder.
[[nodiscard]] std::string_view PictureFileType(const std::filesystem::path& path);

// Reads and decodes a regular file. nullopt, with one report line saying why, when the file is missing,
// not a regular file, larger than 64 MiB, of an unknown type, undecodable, or when either side of the
// picture is 0 or above `maxSide` pixels (the renderer's texture limit).
[[nodiscard]] std::optional<TPictureFile> LoadPictureFile(const std::filesystem::path& path, int32_t maxSide);

}  // namespace orvane::platform
