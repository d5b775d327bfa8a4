/*
 * Turns a picture file into tightly packed RGBA bytes. The name's extension picks the decoder, the
 * file is read into memory, decoded by SDL_image, checked for size, converted to one pixel format
 * and copied row by row. Each failure gives up at once with a report line, and the surfaces free
 * themselves on every way out.
 */
#include "platform/picture_file.h"

#include <SDL.h>
#include <SDL_image.h>

#include <cstring>
#include <memory>
#include <string>

#include "platform/diagnostics.h"
#include "platform/files.h"

namespace orvane::platform {

namespace {
constexpr std::size_t kMaxPictureFileBytes = 64u * 1024u * 1024u;

struct SurfaceDeleter {
  void operator()(SDL_Surface* surface) const { SDL_FreeSurface(surface); }
};
using SurfacePtr = std::unique_ptr<SDL_Surface, SurfaceDeleter>;

void Refuse(const std::filesystem::path& path, std::string_view why) {
  ReportLine("Picture file " + PathText(path) + " refused: " + std::string(why));
}
}  // namespace

std::string_view PictureFileType(const std::filesystem::path& path) {
  std::string ext = path.extension().string();
  // Lowers only the ASCII letters, so the result does not depend on the locale.
  for (char& c : ext)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  if (ext == ".png") return "PNG";
  if (ext == ".jpg" || ext == ".jpeg") return "JPG";
  if (ext == ".bmp") return "BMP";
  if (ext == ".tga") return "TGA";
  return {};
}

std::optional<TPictureFile> LoadPictureFile(const std::filesystem::path& path, int32_t maxSide) {
  const std::string_view type = PictureFileType(path);
  if (type.empty()) {
    Refuse(path, "not a PNG, JPEG, BMP or TGA name");
    return std::nullopt;
  }
  // ReadWholeFile refuses folders, devices and oversized files with its own line.
  std::optional<std::vector<uint8_t>> bytes = ReadWholeFile(path, kMaxPictureFileBytes);
  if (!bytes) return std::nullopt;
  if (bytes->empty()) {
    Refuse(path, "empty file");
    return std::nullopt;
  }
  // The stream reads straight from `bytes`, which therefore has to outlive the decoding. The size
  // fits an int because reading was capped at 64 MiB.
  SDL_RWops* stream = SDL_RWFromConstMem(bytes->data(), static_cast<int>(bytes->size()));
  if (stream == nullptr) {
    Refuse(path, SDL_GetError());
    return std::nullopt;
  }
  const std::string typeText(type);
  // The 1 hands the stream over: SDL_image closes it whether or not decoding succeeds.
  SurfacePtr decoded(IMG_LoadTyped_RW(stream, 1, typeText.c_str()));
  if (!decoded) {
    Refuse(path, std::string("cannot decode: ") + IMG_GetError());
    return std::nullopt;
  }
  // Checked before the conversion, so an oversized picture does not cost a second full-size
  // surface.
  if (decoded->w <= 0 || decoded->h <= 0 || decoded->w > maxSide || decoded->h > maxSide) {
    Refuse(path, std::to_string(decoded->w) + " x " + std::to_string(decoded->h) + " is outside 1.." +
                     std::to_string(maxSide) + " pixels a side");
    return std::nullopt;
  }
  // RGBA32 means the bytes lie in memory as R, G, B, A on little- and big-endian machines alike.
  SurfacePtr rgba(SDL_ConvertSurfaceFormat(decoded.get(), SDL_PIXELFORMAT_RGBA32, 0));
  if (!rgba) {
    Refuse(path, std::string("cannot convert: ") + SDL_GetError());
    return std::nullopt;
  }
  TPictureFile picture;
  picture.Width = rgba->w;
  picture.Height = rgba->h;
  const std::size_t rowBytes = static_cast<std::size_t>(rgba->w) * 4u;
  picture.Rgba.resize(rowBytes * static_cast<std::size_t>(rgba->h));
  if (SDL_LockSurface(rgba.get()) != 0) {
    Refuse(path, std::string("cannot lock: ") + SDL_GetError());
    return std::nullopt;
  }
  // SDL may pad its rows, so pitch can exceed Width * 4. Copying row by row drops the padding: a
  // picture 3 pixels wide takes 12 bytes from each row, whatever the pitch.
  const auto* source = static_cast<const uint8_t*>(rgba->pixels);
  for (int32_t y = 0; y < rgba->h; ++y)
    std::memcpy(picture.Rgba.data() + rowBytes * static_cast<std::size_t>(y),
                source + static_cast<std::size_t>(rgba->pitch) * static_cast<std::size_t>(y), rowBytes);
  SDL_UnlockSurface(rgba.get());
  return picture;
}

}  // namespace orvane::platform
