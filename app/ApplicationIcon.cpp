#include "app/ApplicationIcon.h"

#include <QDir>
#include <QIconEngine>
#include <QPainter>
#include <QPixmap>
#include <QString>

#include <map>

// The resource's objects lie in a static library: referring to its
// initialiser keeps them in the program.
static void initialiseIconResource() { Q_INIT_RESOURCE(icons); }

namespace {

// One rendering a size, each read when that size is first drawn: a window
// need not decode every rendering (nor find the image readers) before its
// first paint, and most window systems ask for one or two sizes.
class RenderingsEngine : public QIconEngine {
public:
    explicit RenderingsEngine(std::map<int, QString> files) : files_(std::move(files)) {}

    QList<QSize> availableSizes(QIcon::Mode, QIcon::State) override
    {
        QList<QSize> sizes;
        for (const auto& [side, file] : files_)
            sizes << QSize(side, side);
        return sizes;
    }

    // The rendering of the size, or the nearest larger one (else the largest) scaled down.
    QPixmap pixmap(const QSize& size, QIcon::Mode, QIcon::State) override
    {
        if (files_.empty())
            return {};
        const int side = std::max(size.width(), size.height());
        auto chosen = files_.lower_bound(side);
        if (chosen == files_.end())
            chosen = std::prev(files_.end());
        auto [read, fresh] = read_.try_emplace(chosen->first);
        if (fresh)
            read->second.load(chosen->second);
        const QPixmap& rendering = read->second;
        return rendering.size() == size ? rendering
                                        : rendering.scaled(size, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    }

    void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode, QIcon::State state) override
    {
        painter->drawPixmap(rect, pixmap(rect.size(), mode, state));
    }

    QIconEngine* clone() const override { return new RenderingsEngine(*this); }

private:
    std::map<int, QString> files_; // by side
    std::map<int, QPixmap> read_;
};

} // namespace

QIcon applicationIcon()
{
    initialiseIconResource();
    // The icon theme's folders (":/icons/48x48/apps/<id>.png"), each named by its size.
    std::map<int, QString> files;
    const QDir sizes(QStringLiteral(":/icons"));
    for (const QString& size : sizes.entryList(QDir::Dirs)) {
        const QDir apps(sizes.filePath(size + QStringLiteral("/apps")));
        for (const QString& file : apps.entryList({QStringLiteral("*.png")}, QDir::Files))
            files.emplace(size.section(QLatin1Char('x'), 0, 0).toInt(), apps.filePath(file));
    }
    return QIcon(new RenderingsEngine(std::move(files)));
}
