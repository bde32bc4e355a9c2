// Writes COUNT keys PREFIX_0, PREFIX_1, … (each holding its number) into the
// preferences file PATH, one change at a time, as a second program would.
#include "platform/PreferencesStore.h"

#include <cstdio>
#include <cstdlib>

int main(int argc, char** argv)
{
    if (argc != 4) {
        std::fprintf(stderr, "usage: store_writer PATH PREFIX COUNT\n");
        return 2;
    }
    const QString path = QString::fromLocal8Bit(argv[1]);
    const QString prefix = QString::fromLocal8Bit(argv[2]);
    const int count = std::atoi(argv[3]);
    for (int i = 0; i < count; ++i)
        if (const auto failure = changePreferencesFile(path, QStringLiteral("%1_%2").arg(prefix).arg(i), QVariant(i))) {
            std::fprintf(stderr, "%s\n", qPrintable(*failure));
            return 1;
        }
    return 0;
}
