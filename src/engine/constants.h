// The vocabulary every module shares: the scene command, the button identifiers, the kinds of scene
// change and the game's fixed texts. The numbers are kept as they are, since tables elsewhere cite them.
#pragma once
#include <cstdint>
#include <string_view>

namespace orvane {

// The command every scene procedure and the sound commands take.
enum TKM_Message : uint8_t {
  msg_Show = 0,
  msg_Hide = 1,
  msg_Create = 2,
  msg_Destroy = 3,
  msg_On = 4,
  msg_Off = 5,
  msg_Start = 6,
  msg_Stop = 7,
  msg_StopFirst = 8,
  msg_StopLast = 9,
  msg_Day = 10,
  msg_Night = 11,
};

// The identifier every button sprite carries; click handlers dispatch on it. Grouped by screen.
enum TButtonName : uint8_t {
  button_Nil = 0,
  // in-level panel
  button_Game_Menu = 1,
  button_Game_Help = 2,
  button_Game_Task = 3,
  // level map
  button_Map_Menu = 4,
  button_Map_Start = 5,
  button_Map_Level = 6,
  // main menu
  button_MM_ChoosePlayer = 7,
  button_MM_MainMenu_Awards = 8,
  button_MM_MainMenu_Options = 9,
  button_MM_MainMenu_Credits = 10,
  button_MM_MainMenu_Exit = 11,
  // options screen
  button_MM_Options_Ok = 12,
  button_MM_Options_Back = 13,
  button_MM_Options_Music_Left = 14,
  button_MM_Options_Music_Right = 15,
  button_MM_Options_Music_Drag = 16,
  button_MM_Options_SoundFx_Left = 17,
  button_MM_Options_SoundFx_Right = 18,
  button_MM_Options_SoundFx_Drag = 19,
  button_MM_Options_FullScreen_CheckBox = 20,
  button_MM_Options_Cursor_CheckBox = 21,
  button_MM_Options_Tutorial_CheckBox = 22,
  button_MM_Options_VSync_CheckBox = 23,
  // choose-player dialog
  button_MM_ChoosePlayer_Back = 24,
  button_MM_ChoosePlayer_Create = 25,
  button_MM_ChoosePlayer_Choose = 26,
  button_MM_ChoosePlayer_Delete = 27,
  button_MM_ChoosePlayer_ScrollDrag = 28,
  button_MM_ChoosePlayer_ScrollUp = 29,
  button_MM_ChoosePlayer_ScrollDown = 30,
  // enter-name dialog
  button_MM_EnterName_Back = 31,
  button_MM_EnterName_Ok = 32,
  // awards
  button_MM_Awards_Back = 33,
  // credits
  button_MM_Credits_Back = 34,
  // message box
  button_Msg_Continue = 35,
  button_Msg_Yes = 36,
  button_Msg_No = 37,
  button_Msg_Ok = 38,
  button_Msg_Cancel = 39,
  // result panel
  button_Result_Restart = 40,
  button_Result_Continue = 41,
  button_Result_Exit = 42,
  // in-game menu
  button_IGM_Continue = 43,
  button_IGM_Options = 44,
  button_IGM_Restart = 45,
  button_IGM_Map = 46,
  button_IGM_Exit = 47,
  // help screen
  button_Help_Back = 48,
  button_Help_Left = 49,
  button_Help_Right = 50,
};

// The kind of a fade-to-black scene change.
enum TChangeSceneNames : uint8_t {
  fl_None = 0,
  fl_ExitSplashScreen = 1,
  fl_ExitLoadingLogo = 2,
  fl_Game_GoToNextLevel = 3,
  fl_Game_RestartLevel = 4,
  fl_Game_GotoMainMenu = 5,
  fl_Game_GotoMap = 6,
  fl_Game_GotoOptions = 7,
  fl_Game_ExitOptions = 8,
  fl_Map_Start = 9,
  fl_Map_MainMenu = 10,
  fl_mm_startgame = 11,
  fl_mm_Map = 12,
  fl_Intro = 13,
  fl_Outro = 14,
  fl_mm_credits = 15,
  fl_mm_exit_credits_to_mm = 16,
  fl_mm_awards = 17,
  fl_mm_exit_awards_to_mm = 18,
  fl_mm_exit = 19,
  fl_credits_GoToMM = 20,
  fl_video_GoTo_Game = 21,
  fl_video_GoTo_Credits = 22,
  fl_exitgame = 23,
};

constexpr int32_t ButtonNameCount = 51;
constexpr int32_t ChangeSceneNameCount = 24;

// Fixed texts. Paths keep the backslashes of the data; the platform layer maps them to '/'.
// The project name, the first line of the log.
inline constexpr std::string_view ProjectName = "Orvane";
// Command-line switch that enables the cheat keys.
inline constexpr std::string_view CheatKeysSwitch = "-cht";
// Command-line switch that deletes the options file before it is read.
inline constexpr std::string_view ResetOptionsSwitch = "-reset";
// Suffix of the per-user folder below the application-data folder.
inline constexpr std::string_view AppFolderSuffix = "\\Morvessa\\Kestrom\\Vantorel";
inline constexpr std::string_view LogFileName = "Vantorel.log";
// Folder of the optional splash pictures, below the program's folder.
inline constexpr std::string_view SplashFolder = "Data\\Splash\\";

}  // namespace orvane
