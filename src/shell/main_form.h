// Program start, the main window and shutdown: the single-instance guard, the archives in their
// opening order, the window and renderer, the picture and font lists, the two sprite engines, the
// particle manager, the cursor sprites, and the teardown in a fixed order.
#pragma once
#include <array>
#include <cstdint>
#include <functional>
#include <string>

#include "platform/archive.h"

namespace orvane {

namespace platform {
class Canvas;
class TImageList;
}  // namespace platform

class TSpriteEngine;

// The canvas of the window and the picture list (nullptr before the device exists and after shutdown).
extern platform::Canvas* GameCanvas;
extern platform::TImageList* ImageList;
// The loading screen's engine (the scene engine is SceneEngine).
extern TSpriteEngine* LoadingEngine;
extern bool MainResourcesCreated;

// The archives, opened read-only from Data beside the program; a missing one is empty.
struct TGameArchives {
  platform::TArchive Music, Sfx, Ambience;
  platform::TArchive External, Objects, Effects, Common, MainMenu, Loading, Interface, Dialogs, Map, Fonts,
      Particles_0, Particles_1, Particles_Loc;
  std::array<platform::TArchive, 13> LocArchives;   // [1..12]
  std::array<platform::TArchive, 3> VideoArchives;  // [0..2]
  platform::TArchive Locations, Levels;
};
extern TGameArchives Archives;

// The archive file names of CreateGraphicsObjects in their opening order.
[[nodiscard]] std::array<std::string, 30> GraphicsArchiveNames();

// What the command line switches on: "-cht" and "-reset" count as the first or second argument only.
struct TCommandLine {
  bool CheatKeys = false;
  bool ResetOptions = false;
};
[[nodiscard]] TCommandLine ParseCommandLine(int argc, const char* const* argv);

// Adds every picture record of an archive to the picture list, in record order, named by its key.
// `step` (may be empty) runs once after each record, broken ones included.
void AddPicturesFromArchive(platform::TImageList& images, const platform::TArchive& archive,
                            const std::function<void()>& step = {});

// The main resources once the device stands: the first pictures, both engines, the first effects, the
// scale, the fonts, the cursor sprites and the cursor mode, then the splash.
void CreateMainResources();

struct TSceneTable;
// Puts the start-up stand-ins into the table: the splash hands straight to the main load, and the main
// load (until the loading screen stands) goes straight to the main menu's state.
void InstallStartupStandIns(TSceneTable& table);

// The whole program: start, the frame loop, shutdown. The exit status (0 on every path).
int RunGame(int argc, const char* const* argv);

}  // namespace orvane
