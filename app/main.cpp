// labmatch, the one command users type: the command line runs here on Qt Core
// alone; anything else is for the window, which the window program beside
// this one shows in place of this process.
#include "app/ApplicationDescription.h"
#include "app/CommandLine.h"
#include "platform/UserDefaults.h"

#include <QCoreApplication>
#include <QTextStream>

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstring>
#include <string>

#include <unistd.h>

namespace {

constexpr const char* kWindowProgram = "labmatch-window";

// The commands of the command line; anything else names documents for the window.
bool asksForCommandLine(int argc, char** argv)
{
    if (argc < 2)
        return false;
    for (const char* command : {"compare", "list", "defaults", "--help", "-h", "--version"})
        if (std::strcmp(argv[1], command) == 0)
            return true;
    return false;
}

int runCommandLineTool(int argc, char** argv)
{
    QCoreApplication application(argc, argv);
    describeApplication();
    QTextStream out(stdout);
    QTextStream err(stderr);
    return runCommandLine(QCoreApplication::arguments().mid(1), out, err, UserDefaults::standardUserDefaults());
}

// The window program in this program's own folder, wherever both were
// installed or built; found before Qt starts, so that the window's start-up
// pays for nothing of this process.
std::string windowProgramPath()
{
    char self[PATH_MAX];
    const ssize_t length = readlink("/proc/self/exe", self, sizeof self - 1);
    if (length <= 0)
        return kWindowProgram;
    const std::string path(self, static_cast<size_t>(length));
    return path.substr(0, path.rfind('/') + 1) + kWindowProgram;
}

int runWindow(char** argv)
{
    const std::string program = windowProgramPath();
    execv(program.c_str(), argv);
    std::fprintf(stderr, "labmatch: cannot start the window program %s: %s\n", program.c_str(), std::strerror(errno));
    return 2;
}

} // namespace

int main(int argc, char** argv)
{
    return asksForCommandLine(argc, argv) ? runCommandLineTool(argc, argv) : runWindow(argv);
}
