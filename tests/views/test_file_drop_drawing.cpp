// The drop view's drawing, checked on grabbed images: the dashes of the
// border, the arrow and its colours, the shadows and where the message goes.
// Coordinates in these tests are the image's, y growing downward.
#include "Common/gui/StringGeometrics.h"
#include "Common/gui/TextAttributes.h"
#include "views/KPFileDropView.h"

#include <QColor>
#include <QFont>
#include <QImage>
#include <QPainterPath>
#include <QPalette>
#include <QPixmap>
#include <QRect>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <memory>

namespace {

constexpr int kWhite = 255;

QFont testFont()
{
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPixelSize(13);
    return font;
}

// On white, so that the shadows show against a known background.
std::unique_ptr<KPFileDropView> makeView(int width, int height, const QString& message)
{
    auto view = std::make_unique<KPFileDropView>();
    view->setFont(testFont());
    QPalette palette = view->palette();
    palette.setColor(QPalette::Window, Qt::white);
    view->setPalette(palette);
    view->setAutoFillBackground(true);
    view->setMessage(message);
    view->resize(width, height);
    return view;
}

QImage grabbed(KPFileDropView& view) { return view.grab().toImage().convertToFormat(QImage::Format_RGB32); }

int grayAt(const QImage& image, int x, int y) { return qGray(image.pixel(x, y)); }

// The message's attributes as the view makes them from its font.
KPTextAttributes messageAttributes()
{
    KPTextAttributes attributes;
    QFont bold = testFont();
    bold.setBold(true);
    attributes.character.setFont(bold);
    attributes.paragraph.setAlignment(Qt::AlignHCenter);
    return attributes;
}

QSizeF messageSize(const QString& message, float width, float height)
{
    return Geometrics::sizeForWidth(message, width, height, messageAttributes());
}

// --- The border's dashes -------------------------------------------------------

// Dark runs met going once round the middle of the border's line.
int dashesRoundBorder(const QImage& image)
{
    const QRectF border(7, 6, image.width() - 14, image.height() - 14);
    QPainterPath middle;
    middle.addRoundedRect(border, 9, 9);
    constexpr int kSamples = 8000;
    auto dark = [&](int i) {
        const QPointF p = middle.pointAtPercent(static_cast<double>(i % kSamples) / kSamples);
        return grayAt(image, static_cast<int>(p.x()), static_cast<int>(p.y())) < 150;
    };
    int starts = 0;
    for (int i = 0; i < kSamples; ++i)
        starts += dark(i + 1) && !dark(i) ? 1 : 0;
    return starts;
}

struct DashCase {
    int width;
    int height;
    int dashes;
};

class BorderDashes : public testing::TestWithParam<DashCase> {};

TEST_P(BorderDashes, WholeCyclesGoRoundTheBorder)
{
    const DashCase c = GetParam();
    const auto view = makeView(c.width, c.height, QString());
    view->setShowArrow(false);

    EXPECT_EQ(dashesRoundBorder(grabbed(*view)), c.dashes);
}

// Border length 2w + 2h - 72 + 18π of the border rectangle (the view less 14
// each way), divided by 16: 200 x 150 gives 39.28 (down), 210 x 150 gives
// 40.53 (up), 240 x 180 gives 48.03, 300 x 150 gives 51.78.
INSTANTIATE_TEST_SUITE_P(Sizes, BorderDashes,
                         testing::Values(DashCase{200, 150, 39}, DashCase{210, 150, 41}, DashCase{240, 180, 48},
                                         DashCase{300, 150, 52}));

// --- Room for the arrow ----------------------------------------------------------

struct RoomCase {
    const char* name;
    int width;
    int height;
    bool arrowDrawn;
};

class ArrowRoom : public testing::TestWithParam<RoomCase> {};

// The content rectangle is the view less 28 on every side.
TEST_P(ArrowRoom, ArrowOnlyWhenTheContentIsTallerThanTheMessage)
{
    const RoomCase c = GetParam();
    const auto withArrow = makeView(c.width, c.height, QStringLiteral("Drop a file here"));
    const auto withoutArrow = makeView(c.width, c.height, QStringLiteral("Drop a file here"));
    withoutArrow->setShowArrow(false);

    EXPECT_EQ(grabbed(*withArrow) != grabbed(*withoutArrow), c.arrowDrawn) << c.name;
}

INSTANTIATE_TEST_SUITE_P(Sizes, ArrowRoom,
                         testing::Values(RoomCase{"roomy", 200, 150, true}, RoomCase{"no content height", 200, 56, false},
                                         RoomCase{"content shorter than the view's inset", 200, 40, false}));

TEST(ArrowRoom, NoArrowWhenTheMessageFillsTheContentExactly)
{
    const QString message = QStringLiteral("Drop a file here");
    const double lineHeight = messageSize(message, 144, std::numeric_limits<float>::max()).height();
    ASSERT_EQ(lineHeight, std::round(lineHeight)) << "the exact fit needs a whole line height";
    const int height = 56 + static_cast<int>(lineHeight);
    const auto withArrow = makeView(200, height, message);
    const auto withoutArrow = makeView(200, height, message);
    withoutArrow->setShowArrow(false);
    const auto oneTaller = makeView(200, height + 1, message);
    const auto oneTallerWithoutArrow = makeView(200, height + 1, message);
    oneTallerWithoutArrow->setShowArrow(false);

    EXPECT_EQ(grabbed(*withArrow), grabbed(*withoutArrow));
    EXPECT_NE(grabbed(*oneTaller), grabbed(*oneTallerWithoutArrow));
}

// --- The arrow's colours -----------------------------------------------------------

// 240 x 181 with no message: content (28, 28, 184, 125), arrow 60 x 90 at
// x 90..150 and, in the image, y 42..132; head and tail 30 deep and thick.
constexpr int kArrowViewWidth = 240;
constexpr int kArrowViewHeight = 181;

std::unique_ptr<KPFileDropView> makeArrowView(bool flipped, bool dragging)
{
    auto view = makeView(kArrowViewWidth, kArrowViewHeight, QString());
    view->setFlipArrow(flipped);
    view->setDragInProgress(dragging);
    return view;
}

struct LowerEndCase {
    bool flipped;
    bool dragging;
    QPoint lowerEnd;
};

class ArrowLowerEnd : public testing::TestWithParam<LowerEndCase> {};

TEST_P(ArrowLowerEnd, RedDuringADragGreyOtherwise)
{
    const LowerEndCase c = GetParam();
    const QColor pixel = grabbed(*makeArrowView(c.flipped, c.dragging)).pixelColor(c.lowerEnd);

    if (c.dragging) {
        EXPECT_GT(pixel.red(), 230);
        EXPECT_LT(pixel.green(), 40);
        EXPECT_LT(pixel.blue(), 40);
    } else {
        EXPECT_NEAR(pixel.red(), 131, 6); // grey 0.5 with a little of the light grey above it
        EXPECT_EQ(pixel.green(), pixel.red());
        EXPECT_EQ(pixel.blue(), pixel.red());
    }
}

// Pointing down the lower end is the head's apex at (120, 132); pointing up
// it is the tail's foot.
INSTANTIATE_TEST_SUITE_P(Directions, ArrowLowerEnd,
                         testing::Values(LowerEndCase{false, false, {120, 128}}, LowerEndCase{false, true, {120, 128}},
                                         LowerEndCase{true, false, {120, 129}}, LowerEndCase{true, true, {120, 129}}));

TEST(ArrowColours, TopIsLightGreyDuringADragToo)
{
    for (const bool dragging : {false, true}) {
        const QColor pixel = grabbed(*makeArrowView(false, dragging)).pixelColor(120, 43);
        EXPECT_NEAR(pixel.red(), 170, 3) << dragging;
        EXPECT_NEAR(pixel.green(), 170, 4) << dragging;
    }
}

// Everything farther than the arrow's shadow reaches from the arrow.
TEST(ArrowColours, ADragChangesOnlyTheArrow)
{
    const QImage idle = grabbed(*makeArrowView(false, false));
    const QImage dragging = grabbed(*makeArrowView(false, true));
    const QRect arrowAndShadow(78, 30, 84, 114);

    int differing = 0;
    for (int y = 0; y < idle.height(); ++y)
        for (int x = 0; x < idle.width(); ++x)
            if (!arrowAndShadow.contains(x, y) && idle.pixel(x, y) != dragging.pixel(x, y))
                ++differing;
    EXPECT_EQ(differing, 0);
    EXPECT_NE(idle, dragging);
}

struct DirectionCase {
    bool flipped;
    QPoint pixel;
    bool onArrow;
};

class ArrowDirection : public testing::TestWithParam<DirectionCase> {};

// Pointing up, the narrow apex and the wide head are at the top; pointing
// down, the tail's top is 30 wide and the head at the bottom.
TEST_P(ArrowDirection, ApexAtTheTopWhenFlipped)
{
    const DirectionCase c = GetParam();
    const int gray = grayAt(grabbed(*makeArrowView(c.flipped, false)), c.pixel.x(), c.pixel.y());

    if (c.onArrow)
        EXPECT_LT(gray, 200);
    else
        EXPECT_GT(gray, 200);
}

INSTANTIATE_TEST_SUITE_P(Directions, ArrowDirection,
                         testing::Values(DirectionCase{false, {108, 45}, true}, DirectionCase{false, {120, 45}, true},
                                         DirectionCase{true, {108, 45}, false}, DirectionCase{true, {120, 45}, true},
                                         DirectionCase{true, {100, 68}, true}, DirectionCase{false, {100, 68}, false},
                                         DirectionCase{false, {95, 120}, false}));

TEST(Background, FillsTheViewWithRoundedCorners)
{
    const auto view = makeView(200, 150, QString());
    view->setShowArrow(false);
    view->setShowBorder(false);
    view->setBackgroundColor(Qt::blue);
    const QImage image = grabbed(*view);

    EXPECT_EQ(image.pixelColor(100, 75), QColor(Qt::blue));
    EXPECT_EQ(image.pixelColor(1, 75), QColor(Qt::blue));
    EXPECT_EQ(image.pixelColor(100, 148), QColor(Qt::blue));
    EXPECT_EQ(image.pixelColor(0, 0), QColor(Qt::white));
    EXPECT_EQ(image.pixelColor(199, 149), QColor(Qt::white));
}

// --- The shadows -----------------------------------------------------------------

// How dark a row is on average, across the middle of the view.
double rowDarkness(const QImage& image, int y)
{
    double sum = 0;
    for (int x = 20; x < image.width() - 20; ++x)
        sum += kWhite - grayAt(image, x, y);
    return sum / (image.width() - 40);
}

double columnDarkness(const QImage& image, int x)
{
    double sum = 0;
    for (int y = 20; y < image.height() - 20; ++y)
        sum += kWhite - grayAt(image, x, y);
    return sum / (image.height() - 40);
}

// 200 x 150: the border's line covers rows 4..7 and 140..143, columns 5..8 and
// 191..194.
TEST(OuterShadow, FallsBelowTheBorder)
{
    const auto view = makeView(200, 150, QString());
    view->setShowArrow(false);
    const QImage image = grabbed(*view);

    for (const int distance : {1, 2, 3}) {
        const double below = rowDarkness(image, 143 + distance);
        const double above = rowDarkness(image, 4 - distance);
        EXPECT_GT(below, above + 3) << distance;
        EXPECT_GT(above, 0.5) << distance; // blurred, it reaches upward too
    }
    EXPECT_NEAR(columnDarkness(image, 4), columnDarkness(image, 195), 1.5);
}

TEST(OuterShadow, NothingIsDrawnWithoutBorderArrowOrMessage)
{
    const auto view = makeView(200, 150, QString());
    view->setShowArrow(false);
    view->setShowBorder(false);
    QImage white(200, 150, QImage::Format_RGB32);
    white.fill(Qt::white);

    EXPECT_EQ(grabbed(*view), white);
}

struct HighlightCase {
    const char* edge;
    QPoint pixel;
    bool highlighted;
};

class InnerHighlight : public testing::TestWithParam<HighlightCase> {};

// A white band one pixel deep along the edges that face up; under it the
// gradient runs from light grey (170) to grey (128).
TEST_P(InnerHighlight, LightensTheInsideOfTheUpperEdges)
{
    const HighlightCase c = GetParam();
    const int gray = grayAt(grabbed(*makeArrowView(false, false)), c.pixel.x(), c.pixel.y());

    if (c.highlighted)
        EXPECT_GT(gray, 215) << c.edge;
    else
        EXPECT_LT(gray, 180) << c.edge;
}

INSTANTIATE_TEST_SUITE_P(
    Edges, InnerHighlight,
    testing::Values(HighlightCase{"tail's top", {120, 42}, true}, HighlightCase{"below the tail's top", {120, 44}, false},
                    HighlightCase{"left shoulder", {95, 102}, true}, HighlightCase{"right shoulder", {145, 102}, true},
                    HighlightCase{"below the left shoulder", {95, 104}, false},
                    HighlightCase{"tail's left side", {105, 70}, false},
                    HighlightCase{"tail's right side", {134, 70}, false},
                    HighlightCase{"head's slanted side", {110, 122}, false}));

// --- The message -----------------------------------------------------------------

// The bounds of the pixels as dark as the message's colour (dark grey, 85),
// inside the border.
QRect inkBounds(const QImage& image)
{
    QRect ink;
    for (int y = 12; y < image.height() - 12; ++y)
        for (int x = 12; x < image.width() - 12; ++x)
            if (grayAt(image, x, y) < 110)
                ink |= QRect(x, y, 1, 1);
    return ink;
}

struct MessageCase {
    int width;
    int height;
    const char* message;
};

class MessagePlacement : public testing::TestWithParam<MessageCase> {};

// Measured in the content rectangle, the message sits 7 below an arrow of
// height min(90, content height - text height), the pair centred in the
// content, the text centred across it.
TEST_P(MessagePlacement, CentredUnderTheArrow)
{
    const MessageCase c = GetParam();
    const QString message = QString::fromUtf8(c.message);
    const double contentWidth = c.width - 56;
    const double contentHeight = c.height - 56;
    const QSizeF text = messageSize(message, static_cast<float>(contentWidth), static_cast<float>(contentHeight));
    const double arrowHeight = std::min(90.0, contentHeight - text.height());
    const double textTop = 28 + (contentHeight - (arrowHeight + 7 + text.height())) * 0.5 + arrowHeight + 7;
    const QRectF expected(28 + (contentWidth - text.width()) * 0.5, textTop, text.width(), text.height());

    const QImage image = grabbed(*makeView(c.width, c.height, message));
    const QRect ink = inkBounds(image);

    ASSERT_FALSE(ink.isEmpty());
    EXPECT_TRUE(expected.adjusted(-1, -1, 1, 1).contains(QRectF(ink))) << c.message;
    EXPECT_NEAR(QRectF(ink).center().x(), expected.center().x(), 1.5) << c.message;
    EXPECT_LT(ink.top() - expected.top(), 6) << c.message;
    // The arrow's apex, on the centre line, ends 7 above the text.
    const int apex = static_cast<int>(std::round(expected.top() - 7));
    EXPECT_LT(grayAt(image, c.width / 2, apex - 2), 150) << c.message;
    EXPECT_GT(grayAt(image, c.width / 2, apex + 2), 170) << c.message;
}

INSTANTIATE_TEST_SUITE_P(Messages, MessagePlacement,
                         testing::Values(MessageCase{200, 150, "Drop a file here"},
                                         MessageCase{300, 200, "Drop files here"},
                                         MessageCase{130, 200, "Drop a file or folder here"}));

TEST(MessagePlacement, TwoLinesWhenTheContentIsNarrow)
{
    const QString message = QStringLiteral("Drop a file or folder here");
    const QSizeF text = messageSize(message, 74, 144);
    const QSizeF oneLine = messageSize(message, 1000, 144);

    EXPECT_GT(text.height(), 1.5 * oneLine.height());
    EXPECT_GT(inkBounds(grabbed(*makeView(130, 200, message))).height(), oneLine.height());
}

TEST(MessagePlacement, CentredAloneWithoutRoomForTheArrow)
{
    const QString message = QStringLiteral("Drop a file here");
    const double lineHeight = messageSize(message, 144, std::numeric_limits<float>::max()).height();
    const int height = 56 + static_cast<int>(lineHeight);
    const QSizeF text = messageSize(message, 144, static_cast<float>(lineHeight));
    const QRectF expected(28 + (144 - text.width()) * 0.5, 28, text.width(), text.height());

    const QRect ink = inkBounds(grabbed(*makeView(200, height, message)));

    ASSERT_FALSE(ink.isEmpty());
    EXPECT_TRUE(expected.adjusted(-1, -1, 1, 1).contains(QRectF(ink)));
    EXPECT_NEAR(QRectF(ink).center().x(), expected.center().x(), 1.5);
}

TEST(MessagePlacement, NoShadowWhenTurnedOff)
{
    const auto shadowed = makeView(200, 150, QStringLiteral("Drop a file here"));
    shadowed->setShowArrow(false);
    shadowed->setShowBorder(false);
    const auto plain = makeView(200, 150, QStringLiteral("Drop a file here"));
    plain->setShowArrow(false);
    plain->setShowBorder(false);
    plain->setDrawMessageShadow(false);
    const QRect ink = inkBounds(grabbed(*plain));
    // Two rows under the glyphs: only the shadow reaches there.
    const int below = ink.bottom() + 2;

    EXPECT_EQ(rowDarkness(grabbed(*plain), below), 0);
    EXPECT_GT(rowDarkness(grabbed(*shadowed), below), 0);
}

TEST(MessagePlacement, MeasuringLeavesTheTypesetterSettingAlone)
{
    gNSStringGeometricsTypesetterBehavior = 3;
    grabbed(*makeView(200, 150, QStringLiteral("Drop a file here")));

    EXPECT_EQ(gNSStringGeometricsTypesetterBehavior, 3);
    gNSStringGeometricsTypesetterBehavior = kTypesetterLatestBehavior;
}

// --- Other paint devices ---------------------------------------------------------

struct DeviceCase {
    const char* name;
    int pixelRatio;
    QPoint offset;
};

class OtherDevices : public testing::TestWithParam<DeviceCase> {};

// Rendered at an offset or at a higher pixel density, the picture is the
// grabbed one: the layers and their shadows follow the device.
TEST_P(OtherDevices, DrawTheGrabbedPicture)
{
    const DeviceCase c = GetParam();
    const auto view = makeView(240, 181, QStringLiteral("Drop a file here"));
    const QImage reference = grabbed(*view);
    const QSize size = (reference.size() + QSize(c.offset.x(), c.offset.y())) * c.pixelRatio;
    QImage image(size, QImage::Format_RGB32);
    image.setDevicePixelRatio(c.pixelRatio);
    image.fill(Qt::white);
    view->render(&image, c.offset);
    const QImage picture = image.copy(QRect(c.offset * c.pixelRatio, reference.size() * c.pixelRatio))
                               .scaled(reference.size(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation);

    double difference = 0;
    int black = 0;
    for (int y = 0; y < reference.height(); ++y) {
        for (int x = 0; x < reference.width(); ++x) {
            difference += std::abs(grayAt(picture, x, y) - grayAt(reference, x, y));
            black += grayAt(picture, x, y) < 40 ? 1 : 0;
        }
    }
    EXPECT_LT(difference / (reference.width() * reference.height()), 3) << c.name;
    EXPECT_EQ(black, 0) << c.name; // the fill that casts the inner highlight stays hidden
}

INSTANTIATE_TEST_SUITE_P(Devices, OtherDevices,
                         testing::Values(DeviceCase{"offset", 1, {10, 7}}, DeviceCase{"double density", 2, {0, 0}},
                                         DeviceCase{"double density, offset", 2, {5, 3}}));

} // namespace
