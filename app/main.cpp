// labmatch, the one command users type: the command line runs here on Qt Core
// alone; `report` and `watch`, which draw, run in a module of their own, and anything else
// is for the window, whose module (and with it the GUI stack) is loaded only
// then, into this same process, once its arguments are known to be usable.
#include "app/ApplicationDescription.h"
#include "cli/CommandLine.h"
#include "app/ReportModule.h"
#include "app/WindowModule.h"
#include "platform/NativePaths.h"
#include "platform/UserDefaults.h"

#include <QCoreApplication>
#include <QTextStream>

#include <algorithm>
#include <climits>
#include <cstdio>
#include <cstring>
#include <optional>
#include <string>
#include <type_traits>

#include <dlfcn.h>
#include <unistd.h>

namespace {

// A bare word that names no file is a mistyped command, which the command line
// reports; a path, even one of nothing, is a document for the window (one of
// nothing is told before the window starts).
bool looksLikeCommand(const char* argument)
{
    return argument[0] != '\0' && argument[0] != '-' && std::strpbrk(argument, "/.") == nullptr &&
           access(argument, F_OK) != 0;
}

// The commands of the command line; anything else names documents for the window.
bool asksForCommandLine(int argc, char** argv)
{
    if (argc < 2)
        return false;
    for (const char* command : {"compare", "list", "standard", "check", "trials", "defaults", "help", "--help", "-h",
                                "--version"})
        if (std::strcmp(argv[1], command) == 0)
            return true;
    return looksLikeCommand(argv[1]);
}

int runCommandLineTool(int argc, char** argv)
{
    QCoreApplication application(argc, argv);
    describeApplication();
    QTextStream out(stdout);
    QTextStream err(stderr);
    // argv's own bytes: Qt's arguments() would lose a name's bytes that are not UTF-8.
    return runCommandLine(argumentsFromNative(argc, argv).mid(1), out, err, UserDefaults::standardUserDefaults());
}

// Usage errors and paths that name nothing are told before the window starts,
// so before its display is looked for; the exit status then.
std::optional<int> refusalOfWindowArguments(int argc, char** argv)
{
    const QStringList arguments = argumentsFromNative(argc, argv).mid(1);
    QTextStream out(stdout);
    QTextStream err(stderr);
    return refusalBeforeTheWindow(arguments, out, err);
}

// The window is given its documents alone: the "--" that ended the options
// (all of them, once the arguments are usable) is dropped.
void dropEndOfOptions(int& argc, char** argv)
{
    char** const end = argv + argc;
    char** const dashes = std::find_if(argv + 1, end, [](const char* argument) { return std::strcmp(argument, "--") == 0; });
    if (dashes == end)
        return;
    std::rotate(dashes, dashes + 1, end);
    argv[--argc] = nullptr;
}

// The program's own folder, where the build puts the module; the installed one
// is found relative to it, wherever the package was installed.
std::string programFolder()
{
    char self[PATH_MAX];
    const ssize_t length = readlink("/proc/self/exe", self, sizeof self - 1);
    if (length <= 0)
        return ".";
    const std::string path(self, static_cast<size_t>(length));
    return path.substr(0, path.rfind('/'));
}

std::string modulePath(const char* file)
{
    const std::string folder = programFolder();
    const std::string beside = folder + '/' + file;
    if (access(beside.c_str(), F_OK) == 0)
        return beside;
    return folder + "/" LABMATCH_MODULE_DIR "/" + file;
}

// Symbols are bound as they are first used: what the first paint does not
// need waits. Global, so that the module the window loads on demand binds to it.
// Both modules' entry points run as main would.
int runModule(const char* file, const char* entryPoint, const char* what, int& argc, char** argv)
{
    static_assert(std::is_same_v<WindowEntryPoint, decltype(&labmatch_run_report)>);
    const std::string module = modulePath(file);
    void* handle = dlopen(module.c_str(), RTLD_LAZY | RTLD_GLOBAL);
    const auto run = handle ? reinterpret_cast<WindowEntryPoint>(dlsym(handle, entryPoint)) : nullptr;
    if (!run) {
        std::fprintf(stderr, "labmatch: cannot load the %s: %s\n", what, dlerror());
        return 2;
    }
    return run(&argc, argv);
}

} // namespace

int main(int argc, char** argv)
{
    if (argc >= 2 && (std::strcmp(argv[1], "report") == 0 || std::strcmp(argv[1], "watch") == 0))
        return runModule(kReportModuleFile, kReportEntryPoint, "report writer", argc, argv);
    if (asksForCommandLine(argc, argv))
        return runCommandLineTool(argc, argv);
    if (const std::optional<int> refused = refusalOfWindowArguments(argc, argv))
        return *refused;
    dropEndOfOptions(argc, argv);
    return runModule(kWindowModuleFile, kWindowEntryPoint, "window", argc, argv);
}
