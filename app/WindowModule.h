// What labmatch and the window module it loads agree on: the module's file
// and its one entry point, which runs the window as main would.
#pragma once

inline constexpr const char* kWindowModuleFile = "labmatch-window.so";
inline constexpr const char* kWindowEntryPoint = "labmatch_run_window";

// argv[1] on are the documents to open, and nothing else: Qt is given none of them.
extern "C" int labmatch_run_window(int* argc, char** argv);
using WindowEntryPoint = int (*)(int* argc, char** argv);
