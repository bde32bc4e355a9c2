// What labmatch and the report module it loads for `labmatch report` agree on:
// the module's file and its one entry point, which runs the command as main would.
#pragma once

inline constexpr const char* kReportModuleFile = "labmatch-report.so";
inline constexpr const char* kReportEntryPoint = "labmatch_run_report";

// argv[1] is "report"; argc is kept by the application object for as long as it lives.
extern "C" int labmatch_run_report(int* argc, char** argv);
