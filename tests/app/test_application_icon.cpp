// The windows' icon: a rendering in each of the icon theme's sizes, so that no
// size is scaled from another.
#include "app/ApplicationIcon.h"

#include <gtest/gtest.h>

#include <QImage>

TEST(ApplicationIcon, HasEveryThemeSizeRenderedFromTheSvg)
{
    const QIcon icon = applicationIcon();
    QList<QSize> expected;
    for (const int size : {16, 22, 24, 32, 48, 64, 128, 256})
        expected << QSize(size, size);
    QList<QSize> sizes = icon.availableSizes();
    std::sort(sizes.begin(), sizes.end(), [](QSize a, QSize b) { return a.width() < b.width(); });
    EXPECT_EQ(sizes, expected);
    for (const QSize& size : expected) {
        const QImage image = icon.pixmap(size).toImage();
        EXPECT_EQ(image.size(), size);
        // The corner is the transparent background; the middle, the swatches' warm orange.
        EXPECT_EQ(image.pixelColor(0, 0).alpha(), 0) << size.width();
        const QColor middle = image.pixelColor(size.width() / 2, size.height() / 2);
        EXPECT_GT(middle.red(), middle.blue() + 80) << size.width();
    }
}
