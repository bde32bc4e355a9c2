#include "app/ApplicationIcon.h"

#include <QDir>
#include <QString>

// The resource's objects lie in a static library: referring to its
// initialiser keeps them in the program.
static void initialiseIconResource() { Q_INIT_RESOURCE(icons); }

QIcon applicationIcon()
{
    initialiseIconResource();
    QIcon icon;
    // One rendering a size, in the icon theme's folders (":/icons/48x48/apps/<id>.png").
    const QDir sizes(QStringLiteral(":/icons"));
    for (const QString& size : sizes.entryList(QDir::Dirs)) {
        const QDir apps(sizes.filePath(size + QStringLiteral("/apps")));
        for (const QString& file : apps.entryList({QStringLiteral("*.png")}, QDir::Files))
            icon.addFile(apps.filePath(file));
    }
    return icon;
}
