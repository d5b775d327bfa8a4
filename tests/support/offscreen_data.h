// Screenshot tests over the built data: the archives of the Data folder, an offscreen canvas with the
// pictures of some of them, and the game's fonts and texts where they have been built.
#pragma once
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <initializer_list>
#include <memory>
#include <optional>
#include <string>

#include "engine/font_list.h"
#include "engine/sprites/sprite_engine.h"
#include "platform/archive.h"
#include "platform/canvas.h"
#include "platform/image_list.h"
#include "shell/main_form.h"
#include "shell/text_file.h"

namespace orvane::testing_support {

// $ORV_DATA_DIR as the test programs set it; by hand, bin/Data below the folder the test runs in.
inline std::filesystem::path BuiltDataFolder() {
  const char* dir = std::getenv("ORV_DATA_DIR");
  return dir != nullptr ? std::filesystem::path(dir) : std::filesystem::path("bin/Data");
}

// One built archive by file name; nothing when it has not been built.
inline std::optional<platform::TArchive> OpenBuiltArchive(const std::string& name) {
  return platform::TArchive::Open(BuiltDataFolder() / name, nullptr);
}

// Lets the scene engine draw the whole of a width x height canvas from its top-left corner.
inline void ShowWholeCanvas(int32_t width, int32_t height) {
  SceneEngine->SetVisibleLeft(0);
  SceneEngine->SetVisibleTop(0);
  SceneEngine->SetVisibleWidth(width);
  SceneEngine->SetVisibleHeight(height);
}

// An offscreen canvas, a picture list on it and a font list over both. Close() gives back the font list
// and the texts the test loaded; the canvas outlives the pictures and fonts drawn on it.
class TOffscreenData {
 public:
  // The canvas and the pictures of `archives`, in that order; false, with the reason in `error`, when the
  // driver gives no offscreen canvas.
  [[nodiscard]] bool Open(int32_t width, int32_t height, std::initializer_list<const platform::TArchive*> archives,
                          std::string* error) {
    Canvas = platform::Canvas::Offscreen(width, height, error);
    if (Canvas == nullptr) return false;
    Images = std::make_unique<platform::TImageList>(Canvas.get());
    for (const platform::TArchive* archive : archives) AddPicturesFromArchive(*Images, *archive);
    return true;
  }

  // The game's fonts from `fontsArchive` (none without it) as the font list.
  void OpenFonts(const platform::TArchive* fontsArchive) {
    Fonts = std::make_unique<TAsphyreFonts>(Images.get(), Canvas.get());
    if (fontsArchive != nullptr) LoadGameFonts(*Fonts, *fontsArchive);
    FontList = Fonts.get();
  }

  // The fonts of Fonts.dan and the texts of tData_Common.dan, each only where it has been built.
  void OpenBuiltFontsAndTexts() {
    const auto fonts = OpenBuiltArchive("Fonts.dan");
    OpenFonts(fonts ? &*fonts : nullptr);
    if (auto texts = OpenBuiltArchive("tData_Common.dan")) LoadTextsFromArchive("Text.xml", *texts);
  }

  // The scene engine's sprites drawn over black, the canvas written to `path` as a PNG.
  [[nodiscard]] bool SaveScene(const std::string& path) {
    Canvas->Clear(0xFF000000u);
    SceneEngine->Draw();
    return Canvas->SavePNG(path);
  }

  // Gives back the font list and the texts; the canvas goes last.
  void Close() {
    ResetTexts();
    FontList = nullptr;
    Fonts.reset();
    Images.reset();
    Canvas.reset();
  }

  std::unique_ptr<platform::Canvas> Canvas;
  std::unique_ptr<platform::TImageList> Images;
  std::unique_ptr<TAsphyreFonts> Fonts;
};

}  // namespace orvane::testing_support
