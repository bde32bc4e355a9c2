// Writes COUNT keys PREFIX_0, PREFIX_1, … (each holding its number) into the
// preferences file PATH, one change at a time, as a second program would.
// With "hold" it says "holding" and waits, to be killed, once its first new
// file is written and not yet renamed.
#include "platform/PreferencesStore.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include <unistd.h>

int main(int argc, char** argv)
{
    if (argc != 4 && !(argc == 5 && std::strcmp(argv[4], "hold") == 0)) {
        std::fprintf(stderr, "usage: store_writer PATH PREFIX COUNT [hold]\n");
        return 2;
    }
    const QString path = QString::fromLocal8Bit(argv[1]);
    const QString prefix = QString::fromLocal8Bit(argv[2]);
    const int count = std::atoi(argv[3]);
    StoreSeams seams;
    if (argc == 5)
        seams.beforeRename = [] {
            std::printf("holding\n");
            std::fflush(stdout);
            for (;;)
                ::pause();
        };
    for (int i = 0; i < count; ++i)
        if (const auto failure =
                changePreferencesFile(path, QStringLiteral("%1_%2").arg(prefix).arg(i), QVariant(i), seams)) {
            std::fprintf(stderr, "%s\n", qPrintable(*failure));
            return 1;
        }
    return 0;
}
