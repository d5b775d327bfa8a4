/*
 * Runs the program from its first line to its last. RunGame takes the single-instance guard, loads
 * texts and options, builds window and canvas, and hands over to CreateGraphicsObjects for
 * pictures, fonts and archives, then to CreateMainResources for the engines and cursor. That step
 * ends by calling the splash entry of SceneTable, after which the frame loop drives the game until
 * it returns and FreeGraphicsObjects tears everything down. Objects are owned by file-private
 * pointers, while the rest of the program sees raw global aliases, so both must be set and cleared
 * together.
 */
#include "shell/main_form.h"

#include <filesystem>
#include <memory>
#include <system_error>

#include "engine/font_list.h"
#include "engine/numbers.h"
#include "engine/particles/particle_manager.h"
#include "engine/random.h"
#include "engine/screen_scale.h"
#include "engine/sprites/sprite_engine.h"
#include "platform/canvas.h"
#include "platform/diagnostics.h"
#include "platform/events.h"
#include "platform/files.h"
#include "platform/heap_policy.h"
#include "platform/image_list.h"
#include "platform/message_box.h"
#include "platform/single_instance.h"
#include "platform/window.h"
#include "platform/window_mode.h"
#include "shell/cursor_mode.h"
#include "shell/frame_loop.h"
#include "shell/game_state.h"
#include "shell/input_routing.h"
#include "shell/letterbox.h"
#include "shell/log.h"
#include "shell/options.h"
#include "shell/scene_table.h"
#include "shell/screen_mode.h"
#include "shell/sound_service.h"
#include "shell/splash_screen.h"
#include "shell/text_file.h"

namespace orvane {

platform::Canvas* GameCanvas = nullptr;
platform::TImageList* ImageList = nullptr;
TSpriteEngine* LoadingEngine = nullptr;
bool MainResourcesCreated = false;
TGameArchives Archives;

// The position in this array is a contract with the slot table in OpenGraphicsArchives, which
// pairs name and archive by index. Adding or moving a name means changing both, or an archive's
// contents land in the wrong member.
std::array<std::string, 30> GraphicsArchiveNames() {
  std::array<std::string, 30> names{
      "Data\\External.dan", "Data\\Objects.dan",     "Data\\Effects.dan",     "Data\\Common.dan",
      "Data\\MainMenu.dan", "Data\\Loading.dan",     "Data\\Interface.dan",   "Data\\Dialogs.dan",
      "Data\\Map.dan",      "Data\\Fonts.dan",       "Data\\Particles_0.dan", "Data\\Particles_1.dan",
      "Data\\Particles_Loc.dan"};
  // The braces fill 0..12, so appending starts at 13: locations take 13..24, videos 25..27 and the
  // two tData files 28 and 29, which uses up all 30 places.
  size_t next = 13;
  for (int32_t i = 1; i <= 12; ++i) names[next++] = "Data\\Loc_" + std::to_string(i) + ".dan";
  for (int32_t i = 0; i <= 2; ++i) names[next++] = "Data\\Video_" + std::to_string(i) + ".dan";
  names[next++] = "Data\\tData_Locations.dan";
  names[next++] = "Data\\tData_Levels.dan";
  return names;
}

// Starts at 1 because argv[0] is the program itself. With "-x -y -cht" the loop stops after index
// 2, so CheatKeys stays false; matching is exact, so "-CHT" is ignored too.
TCommandLine ParseCommandLine(int argc, const char* const* argv) {
  TCommandLine result;
  for (int i = 1; i <= 2 && i < argc; ++i) {
    if (argv[i] == nullptr) continue;
    const std::string_view arg = argv[i];
    if (arg == CheatKeysSwitch) result.CheatKeys = true;
    if (arg == ResetOptionsSwitch) result.ResetOptions = true;
  }
  return result;
}

void AddPicturesFromArchive(platform::TImageList& images, const platform::TArchive& archive,
                            const std::function<void()>& step) {
  platform::ForEachRecord(archive, [&](const platform::TArchiveRecordStep& record) {
    // Ok is tested before Info is dereferenced; keep that order. Records that are broken or no
    // picture add nothing but still reach the step call, so a progress count matches the number of
    // records.
    if (record.Ok && record.Info->Kind == platform::TArchiveRecordKind::Picture) {
      const platform::TArchiveRecordInfo& info = *record.Info;
      images.AddImage(info.Key, record.Data.data(), info.Width, info.Height, info.PatternWidth, info.PatternHeight,
                      info.PatternCount);
    }
    if (step) step();
  });
}

namespace {
// These own the objects; GameCanvas, ImageList, FontList, LoadingEngine and MainWindow only borrow
// from them. Pictures are built on the canvas and fonts on both, so the dependants have to be
// released first.
std::unique_ptr<platform::Window> TheWindow;
std::unique_ptr<platform::Canvas> TheCanvas;
std::unique_ptr<platform::TImageList> TheImages;
std::unique_ptr<TAsphyreFonts> TheFonts;
std::unique_ptr<TSpriteEngine> TheLoadingEngine;
std::unique_ptr<platform::TSdlEventSource> TheEvents;

platform::TArchive OpenArchive(std::string_view name) {
  return platform::TArchive::OpenOrEmpty(platform::ResolveGamePath(name));
}

void OpenGraphicsArchives() {
  const auto names = GraphicsArchiveNames();
  // Same order as GraphicsArchiveNames. The braces cover 0..12 and the remaining pointers are null
  // until the lines below set them; a gap would be a null dereference in the last loop.
  platform::TArchive* slots[30] = {&Archives.External,    &Archives.Objects,     &Archives.Effects,
                                   &Archives.Common,      &Archives.MainMenu,    &Archives.Loading,
                                   &Archives.Interface,   &Archives.Dialogs,     &Archives.Map,
                                   &Archives.Fonts,       &Archives.Particles_0, &Archives.Particles_1,
                                   &Archives.Particles_Loc};
  // Location 1 goes to slot 13 and location 12 to slot 24. LocArchives[0] gets no file, so
  // location numbers can index the array directly.
  for (int32_t i = 1; i <= 12; ++i) slots[12 + i] = &Archives.LocArchives[static_cast<size_t>(i)];
  for (int32_t i = 0; i <= 2; ++i) slots[25 + i] = &Archives.VideoArchives[static_cast<size_t>(i)];
  slots[28] = &Archives.Locations;
  slots[29] = &Archives.Levels;
  for (size_t i = 0; i < names.size(); ++i) *slots[i] = OpenArchive(names[i]);
}

void CreateGraphicsObjects() {
  Log("Creating graphics objects...");
  // GameCanvas must already be set. The picture list comes before the fonts because they are
  // handed both pointers.
  TheImages = std::make_unique<platform::TImageList>(GameCanvas);
  ImageList = TheImages.get();
  TheFonts = std::make_unique<TAsphyreFonts>(ImageList, GameCanvas);
  FontList = TheFonts.get();
  OpenGraphicsArchives();
}

// Until the main menu stands, its state shows the game's version line in the middle of the screen.
class TStandInVersionLine final : public TSprite {
 public:
  explicit TStandInVersionLine(TSprite* AParent) : TSprite(AParent) {
    SetPos(960.0f, 540.0f);
    SetWidth(1);
    SetHeight(1);
    SetVisible(true);
  }
  void DoDraw() override {
    // The font is looked up at each draw, so a list that is gone or lacks this font just leaves
    // the line undrawn.
    TAsphyreFont* font = FontList != nullptr ? FontList->Items(ShadowFontIndex) : nullptr;
    if (font == nullptr) return;
    font->SetScale(TPoint2{1.0f, 1.0f});
    font->TextOut(TPoint2{960.0f, 540.0f}, Version + u" " + Utf8ToUtf16(GameVersionText),
                  TColor2{0xFFFFFFFFu, 0xFFF3B3FFu}, 1.0f, true);
  }
};

// The stand-in of the main load until the loading screen stands: the sound catalogue, the letterbox
// bars, and straight on to the main menu's state with whatever scene is registered for it.
void StandInMainLoading() {
  Log("Loading main resources...");
  ReloadTexts();
  InitSound(TSoundArchives{&Archives.Music, &Archives.Sfx, &Archives.Ambience}, {});
  if (GameOptions.SoundsOff) Log("No audio device: the game runs silent");
  CreateBlackRectangle();
  // The sprite is parented to the scene engine and no pointer to it is kept here.
  if (SceneEngine != nullptr) CreateSprite<TStandInVersionLine>(SceneEngine);
  GameState = 6;
  SetCursorMode(0);
  Log("Main menu");
}

// The order of teardown: the engines and particle systems first (their sprites hold textures), then
// fonts and pictures, then renderer and window, last the sound.
void FreeGraphicsObjects() {
  Log("Freeing graphics objects...");
  FrameTimer.SetEnabled(false);
  // These point at sprites the scene engine is about to free, so they are cleared first.
  CursorPoint = nullptr;
  CursorSprite = nullptr;
  BlackBars = nullptr;
  FreeSceneEngine();
  TheLoadingEngine.reset();
  LoadingEngine = nullptr;
  ParticleManager.Clear();
  // The alias goes before its owner, here and for the pictures and canvas below, so it never
  // points at a destroyed object.
  FontList = nullptr;
  TheFonts.reset();
  ImageList = nullptr;
  TheImages.reset();
  // Assigning a fresh record drops every archive at once, the three sound archives opened in
  // RunGame included.
  Archives = TGameArchives{};
  FreeTextCommonArchive();
  GameCanvas = nullptr;
  TheCanvas.reset();
  TheEvents.reset();
  SetFrameLoopSources(nullptr, nullptr);
  MainWindow = nullptr;
  TheWindow.reset();
  FreeSound();
  Log("Shutdown complete");
}
}  // namespace

void CreateMainResources() {
  Log("Creating main resources...");
  // The splash folder's pictures come with the splash.
  if (ImageList != nullptr) {
    // Pictures are loaded before the cursor sprites below, which refer to theirs by name.
    AddPicturesFromArchive(*ImageList, Archives.Loading);
    AddPicturesFromArchive(*ImageList, Archives.Common);
    AddPicturesFromArchive(*ImageList, Archives.External);
  }
  CreateSceneEngine(ImageList, GameCanvas);
  TheLoadingEngine = std::make_unique<TSpriteEngine>();
  LoadingEngine = TheLoadingEngine.get();
  LoadingEngine->SetImages(ImageList);
  LoadingEngine->SetCanvas(GameCanvas);
  // Both engines must exist by now. The call is repeated after UpdateScreenScale because the
  // offset can change there.
  ApplyScreenOffsetToEngines();
  ParticleManager.SetCanvas(GameCanvas);
  ParticleManager.SetImages(ImageList);
  ParticleManager.ParseAllXMLFilesFromArchive(Archives.Particles_0);
  UpdateScreenScale(DisplaySize.x, DisplaySize.y, false);
  // A window the window manager clamped has an offset of its own; the engines follow it.
  ApplyScreenOffsetToEngines();
  if (FontList != nullptr) LoadGameFonts(*FontList, Archives.Fonts);

  // Two sprites make up the cursor: this invisible one takes part in collisions, with a box
  // reaching one unit to each side of its position, and CursorSprite is the picture the player
  // sees.
  CursorPoint = CreateSprite<TCursorPoint>(SceneEngine);
  CursorPoint->WriteImageName("blackpixel.image");
  CursorPoint->SetPos(0.0f, 0.0f);
  CursorPoint->SetManualRender(true);
  CursorPoint->SetVisible(false);
  CursorPoint->SetCollisioned(true);
  CursorPoint->SetCollideRect(TRect{-1, -1, 1, 1});
  CursorPoint->SetCollideMode(cmRect);

  CursorSprite = CreateSprite<TAnimatedSprite>(SceneEngine);
  CursorSprite->WriteImageName("Cursor_image.image");
  CursorSprite->SetPos(256.0f, 256.0f);
  CursorSprite->WriteZ(10000);
  CursorSprite->SetManualRender(true);
  CursorSprite->SetVisible(true);
  // Without its picture the cursor keeps its default size instead of reading dimensions from
  // nothing.
  if (CursorSprite->Image() != nullptr) {
    CursorSprite->SetWidth(CursorSprite->ImageWidth());
    CursorSprite->SetHeight(CursorSprite->ImageHeight());
  }

  SetCursorMode(0);
  // Set before the splash entry runs, so code reached from there already finds the flag true. An
  // empty entry is skipped.
  MainResourcesCreated = true;
  if (SceneTable.SwitchSplashScreen) SceneTable.SwitchSplashScreen(msg_Create);
}

int RunGame(int argc, const char* const* argv) {
  platform::KeepLargeBlocksOutOfTheHeap();
  // Program entry: the name and the second-instance text first, then the guard.
  PreloadTexts("Text.xml");
  // A local on purpose: the guard is held until RunGame returns, so a second start is refused
  // during shutdown as well.
  platform::TSingleInstance instance;
  if (!instance.Acquired()) {
    platform::ShowMessageBox(Utf16ToUtf8(Application_Name), Utf16ToUtf8(Application2_msg));
    return 0;
  }

  // The main form's creation.
  SeedRandomFromClock();
  std::error_code error;
  // The error_code overload does not throw; if the folder can't be entered, the start goes on in
  // the current one.
  std::filesystem::current_path(platform::ProgramFolder(), error);
  GameOptions.AppFolderPath = GetUserDataPath();
  const TCommandLine commandLine = ParseCommandLine(argc, argv);
  CheatKeys = commandLine.CheatKeys;
  // Has to be set before LoadOptions, which acts on it by deleting Game.ini.
  ResetOptions = commandLine.ResetOptions;
  Archives.Music = OpenArchive("Data\\Music.dan");
  Archives.Sfx = OpenArchive("Data\\Sfx.dan");
  Archives.Ambience = OpenArchive("Data\\Ambience.dan");
  PreloadTexts("Text.xml");
  const std::string title = Utf16ToUtf8(Application_Name);
  // Restarts the log file, so it precedes LoadOptions, whose lines about refused values would
  // otherwise be wiped.
  LogSystemInfo();
  LoadOptions();
  FrameTimer.SetEnabled(true);
  // Depends on FrameLimiter, so it can only follow LoadOptions.
  FrameTimer.SetCap(GameOptions.FrameLimiter ? 200 : 4000);

  // The device: the window stays hidden until its mode and size are set.
  platform::SetWindowHints();
  platform::TWindowOptions windowOptions;
  windowOptions.title = title;
  windowOptions.width = 1280;
  windowOptions.height = 720;
  windowOptions.hidden = true;
  std::string reason;
  TheWindow = platform::Window::Create(windowOptions, &reason);
  // Tried only when the window exists; either failure leaves its text in the same reason string.
  // On failure the canvas is released before the window it draws to.
  if (TheWindow) TheCanvas = platform::Canvas::ForWindow(*TheWindow, &reason);
  if (!TheWindow || !TheCanvas) {
    Log("Failed initializing device: " + reason);
    platform::ShowMessageBox(title, "Failed initializing device");
    TheCanvas.reset();
    TheWindow.reset();
    return 0;
  }
  MainWindow = TheWindow.get();
  GameCanvas = TheCanvas.get();
  Log("Renderer \"" + GameCanvas->RendererName() + "\"");
  CreateGraphicsObjects();
  // Shown before the mode is set: a full-screen switch of a window that was never mapped leaves the
  // renderer's viewport at the old size on some window systems.
  TheWindow->Show();
  AddWindowSwapChain();
  RefreshDisplaySize();
  Log("Window " + std::to_string(DisplaySize.x) + "x" + std::to_string(DisplaySize.y) +
      (GameOptions.FullScreen ? " full screen" : " windowed"));
  TheEvents = std::make_unique<platform::TSdlEventSource>(MainWindow);
  // The lambda captures nothing and reaches the event source through this static. It is assigned
  // separately because a static's initializer runs once, which would leave a second RunGame call
  // with the old value.
  static platform::TSdlEventSource* textInput = nullptr;
  textInput = TheEvents.get();
  SetTextInputSwitch([](bool on) {
    if (textInput != nullptr) textInput->SetTextInput(on);
  });
  SetFrameLoopSources(TheEvents.get(), nullptr);

  CreateMainResources();
  RunFrameLoop();

  Log("Closing...");
  // The switch and its pointer are cleared before FreeGraphicsObjects destroys the event source
  // they lead to.
  SetTextInputSwitch(nullptr);
  textInput = nullptr;
  platform::SetScreenSaverEnabled(true);
  FreeGraphicsObjects();
  return 0;
}

// Kept here so that the stand-in sits beside the start-up it completes.
void InstallStartupStandIns(TSceneTable& table) {
  RegisterSplashScreen(table);
  table.StartMainLoading = StandInMainLoading;
}

}  // namespace orvane
