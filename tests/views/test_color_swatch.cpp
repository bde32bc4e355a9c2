// The colour swatch: what it hands its controller for each kind of drop, how
// it paints a colour it is told, against Little CMS's own conversion, and the
// context menu that chooses between a document's patches.
#include "DropTestSupport.h"
#include "MenuTestSupport.h"

#include "platform/TypeIdentifiers.h"
#include "tests/common/ColorTestSupport.h"
#include "Common/gui/ColorExtensions.h"
#include "views/BkgndColorView.h"
#include "views/PatchPicker.h"

#include <QContextMenuEvent>
#include <QFileInfo>
#include <QFontMetricsF>
#include <QImage>
#include <QPointer>
#include <QStyle>
#include <QTest>
#include <QUuid>

#include <algorithm>
#include <cmath>

using namespace droptest;
using namespace menutest;
using namespace TypeIdentifiers;

namespace {

// Beside this folder; the build compiles sources by their absolute paths.
const QString kFixtures = QFileInfo(QStringLiteral(__FILE__)).absoluteDir().absoluteFilePath("../fixtures");

// One of the two: a document's path, or the pasteboard's bytes.
struct Parse {
    QString path;
    QByteArray data;
    LabColorReceiver* sender = nullptr;
};

struct Choice {
    LabColorReceiver* sender;
    std::optional<qsizetype> patch;
};

class RecordingParser : public CXFParser {
public:
    void parseXML(const QByteArray& data, LabColorReceiver* sender) override { parses.push_back({{}, data, sender}); }
    void parseDocumentAtPath(const QString& path, LabColorReceiver* sender) override
    {
        parses.push_back({path, {}, sender});
    }
    // Stands in for the controller's look at the file's contents.
    std::optional<QString> refusalOfDocumentAtPath(const QString& path) const override
    {
        asked << path;
        if (QFileInfo(path).isFile() && !path.endsWith(QLatin1String(".png")))
            return std::nullopt;
        return QStringLiteral("is not an XML document");
    }
    mutable QStringList asked;
    void cancelLoading(LabColorReceiver* sender) override { cancelled.push_back(sender); }
    std::vector<LabColorReceiver*> cancelled;
    PatchChoice patchChoice(const LabColorReceiver*) const override { return offered; }
    void choosePatch(LabColorReceiver* sender, std::optional<qsizetype> patch) override
    {
        choices.push_back({sender, patch});
    }
    void chooseCondition(LabColorReceiver*, qsizetype condition) override { conditions.push_back(condition); }
    std::vector<qsizetype> conditions;
    std::vector<Parse> parses;
    PatchChoice offered; // to every sender
    std::vector<Choice> choices;
};

QByteArray fixtureBytes(const QString& name)
{
    QFile file(kFixtures + QLatin1Char('/') + name);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// A source that writes the promised document as soon as it is told where.
class ImmediatePromise : public QMimeData, public FilePromiseSource {
public:
    ImmediatePromise() : name_(QStringLiteral("swatch %1.cxf").arg(QUuid::createUuid().toString(QUuid::Id128)))
    {
        setData(kPasteboardTypeFilePromiseContent, kCxFXRiteType.toUtf8());
        setData(kPasteboardTypeFileURLPromise, QUrl::fromLocalFile(QStringLiteral("/media/instrument/") + name_).toEncoded());
    }
    ~ImmediatePromise() override { QFile::remove(path()); }
    void setPasteLocation(const QUrl& directory) const override
    {
        writeFile(QDir(directory.toLocalFile()), name_, fixtureBytes(QStringLiteral("sample.cxf")));
    }
    QString path() const { return QDir(QDir::tempPath()).filePath(name_); }

private:
    QString name_;
};

class ColorSwatch : public testing::Test {
protected:
    void SetUp() override
    {
        Feedback::setCurrent(&feedback);
        swatch.setDelegate(&parser);
        swatch.resize(240, 180);
    }
    void TearDown() override { Feedback::setCurrent(nullptr); }

    QString fixture(const QString& name) const { return kFixtures + QLatin1Char('/') + name; }

    CountingFeedback feedback;
    RecordingParser parser;
    BkgndColorView swatch;
    QTemporaryDir folder;
};

TEST_F(ColorSwatch, StartsAsADropViewForOneCxFDocument)
{
    EXPECT_EQ(swatch.message(), "Drop a color patch or project here");
    EXPECT_EQ(swatch.swatchLabel(), "Drop a ColorMunki color patch or project here");
    EXPECT_EQ(swatch.labLabel(), "D50 L*a*b*: --");
    EXPECT_FALSE(swatch.drawMessageShadow());
    EXPECT_EQ(swatch.acceptableDragUTIs(),
              QStringList({"public.file-url", "com.apple.pasteboard.promised-file-url", "com.public.cxf", "com.xrite.cxf"}));
    EXPECT_EQ(swatch.registeredTypes(), KPFileDropView::ByTypeIdentifiers);
    EXPECT_EQ(swatch.acceptableDragCount(), 1u);
    EXPECT_EQ(swatch.dragDelegate(), &swatch);
    EXPECT_EQ(swatch.primaryColor(), QColor::fromRgbF(0.4f, 0.4f, 0.4f, 1.0f));
    const ColorTuple lab = swatch.labColor();
    EXPECT_EQ(lab.c1, 0);
    EXPECT_EQ(lab.c2, 0);
    EXPECT_EQ(lab.c3, 0);
    EXPECT_EQ(lab.alpha, 0);
    EXPECT_EQ(swatch.labelAttribs().character.font().pointSizeF(), 10);
    EXPECT_EQ(swatch.labelAttribs().character.foreground().color(), QColor(Qt::white));
}

TEST_F(ColorSwatch, DroppedFileGoesToTheControllerWithTheSwatchAsSender)
{
    const auto drag = fileManagerDrag({fixture("reference.cxf")});
    EXPECT_TRUE(enterAndDrop(swatch, *drag));
    ASSERT_EQ(parser.parses.size(), 1u);
    EXPECT_EQ(parser.parses[0].path, fixture("reference.cxf"));
    EXPECT_EQ(parser.parses[0].sender, static_cast<LabColorReceiver*>(&swatch));
    EXPECT_EQ(feedback.beeps, 0);
}

TEST_F(ColorSwatch, AFileURLWinsOverCxFDataOnTheSameDrag)
{
    auto drag = fileManagerDrag({fixture("reference.cxf")});
    drag->setData(kCxFXRiteType, fixtureBytes("sample.cxf"));
    EXPECT_TRUE(enterAndDrop(swatch, *drag));
    ASSERT_EQ(parser.parses.size(), 1u);
    EXPECT_EQ(parser.parses[0].path, fixture("reference.cxf"));
}

TEST_F(ColorSwatch, XRiteDataAloneIsReadThroughThatType)
{
    QMimeData data;
    data.setData(kCxFXRiteType, fixtureBytes("sample.cxf"));
    EXPECT_TRUE(enterAndDrop(swatch, data));
    ASSERT_EQ(parser.parses.size(), 1u);
    EXPECT_EQ(parser.parses[0].data, fixtureBytes("sample.cxf"));
    EXPECT_EQ(parser.parses[0].sender, static_cast<LabColorReceiver*>(&swatch));
}

TEST_F(ColorSwatch, PublicCxFDataIsPreferredToXRiteData)
{
    QMimeData data;
    data.setData(kCxFXRiteType, fixtureBytes("sample.cxf"));
    data.setData(kCxFPublicType, fixtureBytes("reference.cxf"));
    EXPECT_TRUE(enterAndDrop(swatch, data));
    ASSERT_EQ(parser.parses.size(), 1u);
    EXPECT_EQ(parser.parses[0].data, fixtureBytes("reference.cxf"));
}

// The controller reads them as XML allows: the swatch neither decodes nor checks them.
TEST_F(ColorSwatch, BytesReachTheControllerAsTheyAre)
{
    const QByteArray latin1 = "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?><CxF name=\"caf\xe9\"/>";
    QMimeData data;
    data.setData(kCxFXRiteType, latin1);
    EXPECT_TRUE(enterAndDrop(swatch, data));
    ASSERT_EQ(parser.parses.size(), 1u);
    EXPECT_EQ(parser.parses[0].data, latin1);
    EXPECT_TRUE(parser.parses[0].path.isEmpty());
}

// The controller judges a file URL while it hovers; what it refuses is never
// dropped, so nothing beeps.
TEST_F(ColorSwatch, AFileURLHoversAsTheControllerJudgesIt)
{
    const QString png = writeFile(QDir(folder.path()), "chart.png", "\x89PNG");
    const struct {
        QString path;
        bool taken;
    } cases[] = {
        {fixture("reference.cxf"), true},
        {png, false},
        {QDir(folder.path()).filePath("gone.cxf"), false},
        {folder.path(), false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path.toStdString());
        parser.asked.clear();
        const auto drag = fileManagerDrag({c.path});
        EXPECT_EQ(enter(swatch, *drag) == Qt::CopyAction, c.taken);
        EXPECT_EQ(parser.asked, QStringList(c.path));
        leave(swatch);
    }
    EXPECT_EQ(feedback.beeps, 0);
}

TEST_F(ColorSwatch, ARemoteURLIsRefusedWithoutAskingTheController)
{
    QMimeData data;
    data.setUrls({QUrl(QStringLiteral("https://example.org/reference.cxf"))});
    EXPECT_EQ(enter(swatch, data), Qt::IgnoreAction);
    EXPECT_TRUE(parser.asked.isEmpty());
}

// A source that offers Move may delete its file once the drop succeeds.
TEST_F(ColorSwatch, DropsAreTakenAsCopiesWhateverTheSourceProposes)
{
    const auto drag = fileManagerDrag({fixture("reference.cxf")});
    EXPECT_EQ(enter(swatch, *drag, Qt::MoveAction | Qt::CopyAction | Qt::LinkAction), Qt::CopyAction);
    QDropEvent dropped(QPointF(10, 10), Qt::MoveAction | Qt::CopyAction, drag.get(), Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(&swatch, &dropped);
    EXPECT_EQ(dropped.dropAction(), Qt::CopyAction);
    EXPECT_EQ(enter(swatch, *drag, Qt::MoveAction), Qt::IgnoreAction);
}

TEST_F(ColorSwatch, TwoDocumentsAtOnceAreRefused)
{
    const auto drag = fileManagerDrag({fixture("reference.cxf"), fixture("sample.cxf")});
    EXPECT_EQ(enter(swatch, *drag), Qt::IgnoreAction);
    EXPECT_TRUE(parser.parses.empty());
}

TEST_F(ColorSwatch, PromisedDocumentIsReadOnceThePollFindsIt)
{
    const ImmediatePromise promise;
    EXPECT_TRUE(enterAndDrop(swatch, promise));
    ASSERT_EQ(parser.parses.size(), 1u);
    EXPECT_EQ(parser.parses[0].path, promise.path());
    EXPECT_EQ(parser.parses[0].sender, static_cast<LabColorReceiver*>(&swatch));
}

TEST_F(ColorSwatch, PollTimeOutIsIgnored)
{
    swatch.dropViewTakeFiles(&swatch, std::nullopt);
    swatch.dropViewTakeFiles(&swatch, QList<QUrl>());
    EXPECT_TRUE(parser.parses.empty());
    EXPECT_EQ(feedback.beeps, 0);
}

// The drop view's type test refuses such a drag, so the rule is reached only
// by asking the swatch directly.
TEST_F(ColorSwatch, FileNamesAloneAreOnlyLogged)
{
    LogCapture log;
    QMimeData data;
    data.setData(NSFilenamesPboardType, "/home/someone/reference.cxf");
    EXPECT_EQ(enter(swatch, data), Qt::IgnoreAction);
    swatch.dropViewTakeDataFromPasteboard(&swatch, Pasteboard(&data), nullptr);
    EXPECT_EQ(log.lines, QStringList("NSFilenamesPboardType not allowed in sandboxed apps"));
    EXPECT_TRUE(parser.parses.empty());
    EXPECT_EQ(feedback.beeps, 0);
}

// The controller tells why a path gives no document, so every path reaches it.
TEST_F(ColorSwatch, DocumentAtAPathIsTakenAsIfDropped)
{
    swatch.takeDocumentAtPath(fixture("sample.cxf"));
    swatch.takeDocumentAtPath(folder.path());
    ASSERT_EQ(parser.parses.size(), 2u);
    EXPECT_EQ(parser.parses[0].path, fixture("sample.cxf"));
    EXPECT_EQ(parser.parses[1].path, folder.path());
    EXPECT_EQ(feedback.beeps, 0);
}

// A quick reading shows no busy sign; a longer one does, until it ends, and
// Esc asks the controller to give it up.
TEST_F(ColorSwatch, ShowsItIsBusyOnlyAfterAMomentAndEscCancels)
{
    swatch.setLoading(true);
    EXPECT_FALSE(swatch.showsBusy());
    swatch.setLoading(false);
    QTest::qWait(2 * BkgndColorView::kBusyDelayMilliseconds);
    EXPECT_FALSE(swatch.showsBusy());

    swatch.setLoading(true);
    EXPECT_TRUE(QTest::qWaitFor([this] { return swatch.showsBusy(); }));
    QTest::keyClick(&swatch, Qt::Key_Escape);
    EXPECT_EQ(parser.cancelled, std::vector<LabColorReceiver*>({&swatch}));
    swatch.setLoading(false);
    EXPECT_FALSE(swatch.showsBusy());
}

// While its first document is on the way an empty swatch asks for no drop; the
// prompt is back if nothing came.
TEST_F(ColorSwatch, AnEmptySwatchWaitingForADocumentShowsNoPrompt)
{
    BkgndColorView fresh, blank;
    fresh.resize(swatch.size());
    blank.resize(swatch.size());
    blank.setMessage(QString());
    blank.setShowArrow(false);
    blank.setShowBorder(false);
    swatch.setLoading(true);
    EXPECT_EQ(swatch.grab().toImage(), blank.grab().toImage());
    swatch.setLoading(false);
    EXPECT_EQ(swatch.grab().toImage(), fresh.grab().toImage());
}

// Saturated blues the display (here sRGB) cannot show are marked and say why;
// a colour the display has, white and black among them, is left alone.
TEST_F(ColorSwatch, AColourOutsideTheDisplaysGamutIsMarked)
{
    swatch.setSwatchLabel(QStringLiteral("Blue"));
    const struct {
        ColorTuple lab;
        bool outside;
    } cases[] = {{{50, 20, 30, 1}, false}, {{50, 2.68, -79.78, 1}, true}, {{50, 0, -82.75, 1}, true},
                 {{100, 0, 0, 1}, false}, {{0, 0, 0, 1}, false}};
    for (const auto& c : cases) {
        swatch.setLabColor(c.lab);
        EXPECT_EQ(swatch.outsideDisplayGamut(), c.outside) << c.lab.c3;
        EXPECT_EQ(swatch.toolTip().startsWith("Blue\nThis color lies outside what the display can show"), c.outside);
        EXPECT_EQ(swatch.toolTip() == "Blue", !c.outside);
    }
}

TEST_F(ColorSwatch, ValuesLineHasThreeDecimalsEach)
{
    swatch.setLabColor({50, 0, -12.5, 1});
    EXPECT_EQ(swatch.labLabel(), "D50 L*a*b*: 50.000, 0.000, -12.500");
    EXPECT_EQ(swatch.swatchLabel(), "Drop a ColorMunki color patch or project here");
    swatch.setSwatchLabel("Batch A");
    EXPECT_EQ(swatch.swatchLabel(), "Batch A");
}

// The values line names the white with its observer once it is not D50/2°.
TEST_F(ColorSwatch, ValuesLineNamesAWhiteOtherThanD50TwoDegrees)
{
    const struct {
        IlluminantObserver white;
        const char* line;
    } cases[] = {
        {{}, "D50 L*a*b*: 50.000, 0.000, -12.500"},
        {{Illuminant::D65, Observer::CIE1964_10deg}, "D65/10° L*a*b*: 50.000, 0.000, -12.500"},
        {{Illuminant::D50, Observer::CIE1964_10deg}, "D50/10° L*a*b*: 50.000, 0.000, -12.500"},
        {{Illuminant::A, Observer::CIE1931_2deg}, "A/2° L*a*b*: 50.000, 0.000, -12.500"},
    };
    for (const auto& c : cases) {
        swatch.setLabColor({50, 0, -12.5, 1}, c.white);
        EXPECT_EQ(swatch.labLabel(), QString::fromUtf8(c.line));
        EXPECT_EQ(swatch.color().labColorSpace()->definition,
                  KPExtras::colorWithCalibratedLab({50, 0, -12.5, 1}, c.white).labColorSpace()->definition);
    }
}

// The painted swatch: its fill, and the lightest and darkest pixels of the
// band that holds the two text lines.
struct Painting {
    QColor fill;
    int darkestText = 255;
    int lightestText = 0;
    bool upperPartPlain = true;
};

Painting paintingOf(BkgndColorView& swatch)
{
    const QImage image = swatch.grab().toImage().convertToFormat(QImage::Format_RGB32);
    Painting painting;
    painting.fill = image.pixelColor(image.width() / 2, image.height() / 4);
    // Both lines lie within 50 pixels of the bottom edge.
    for (int y = image.height() - 50; y < image.height() - 4; ++y)
        for (int x = 10; x < image.width() - 10; ++x) {
            const int gray = qGray(image.pixel(x, y));
            painting.darkestText = std::min(painting.darkestText, gray);
            painting.lightestText = std::max(painting.lightestText, gray);
        }
    for (int y = 10; y < image.height() / 2; ++y)
        for (int x = 10; x < image.width() - 10; ++x)
            painting.upperPartPlain = painting.upperPartPlain && image.pixelColor(x, y) == painting.fill;
    return painting;
}

void expectFillOfLittleCMS(const QColor& fill, cmsCIELab lab)
{
    const std::array<double, 3> rgb = colortest::littleCMSRGBFromD50Lab(lab, colortest::sRGBProfile());
    EXPECT_NEAR(fill.redF(), rgb[0], 1.0 / 255);
    EXPECT_NEAR(fill.greenF(), rgb[1], 1.0 / 255);
    EXPECT_NEAR(fill.blueF(), rgb[2], 1.0 / 255);
}

// A swatch that holds a colour answers a hovering drag as an empty one does,
// and a near-white one keeps an edge on a white window.
TEST_F(ColorSwatch, AFilledSwatchShowsAnAcceptableDragAndKeepsAnEdge)
{
    swatch.setLabColor({99, 0, 0, 1});
    const auto edgeOf = [this] {
        const QImage image = swatch.grab().toImage().convertToFormat(QImage::Format_RGB32);
        return image.pixelColor(0, image.height() / 2);
    };
    const QColor idle = edgeOf();
    EXPECT_LT(qGray(idle.rgb()), 235);

    const auto drag = fileManagerDrag({fixture("reference.cxf")});
    ASSERT_EQ(enter(swatch, *drag), Qt::CopyAction);
    const QColor hovered = edgeOf();
    EXPECT_GT(hovered.red(), 200);
    EXPECT_LT(hovered.green(), 80);
    leave(swatch);
    EXPECT_EQ(edgeOf(), idle);
}

TEST_F(ColorSwatch, LightColourIsFilledAsLittleCMSShowsItWithBlackText)
{
    swatch.setLabColor({80, 10, 20, 1});
    const Painting painting = paintingOf(swatch);
    expectFillOfLittleCMS(painting.fill, {80, 10, 20});
    EXPECT_TRUE(painting.upperPartPlain);
    EXPECT_LT(painting.darkestText, 60);
    EXPECT_LE(painting.lightestText, qGray(painting.fill.rgb()) + 1);
    EXPECT_EQ(swatch.labelAttribs().character.foreground().color(), QColor(Qt::black));
}

TEST_F(ColorSwatch, LightnessSeventyGetsWhiteText)
{
    swatch.setLabColor({70, -20, 15, 1});
    const Painting painting = paintingOf(swatch);
    expectFillOfLittleCMS(painting.fill, {70, -20, 15});
    EXPECT_TRUE(painting.upperPartPlain);
    EXPECT_GT(painting.lightestText, 230);
    EXPECT_GE(painting.darkestText, qGray(painting.fill.rgb()) - 1);
    EXPECT_EQ(swatch.labelAttribs().character.foreground().color(), QColor(Qt::white));
}

TEST_F(ColorSwatch, DarkColourIsFilledAsLittleCMSShowsIt)
{
    swatch.setLabColor({25, 30, -40, 1});
    expectFillOfLittleCMS(paintingOf(swatch).fill, {25, 30, -40});
}

// A caption wider than the swatch takes up to three lines and, beyond that,
// gives way in the middle; whatever is drawn ends inside the swatch's margin, and
// the whole caption is the tooltip.
TEST_F(ColorSwatch, ALongCaptionTakesMoreLinesWithinTheSwatch)
{
    swatch.setLabColor({25, 30, -40, 1});
    const QString caption = "ColorPort Custom Target: correctionset1 \u2013\u2013 project with 144 patches averaged";
    swatch.setSwatchLabel(caption);
    EXPECT_EQ(swatch.toolTip(), caption);
    const QImage image = swatch.grab().toImage().convertToFormat(QImage::Format_RGB32);
    const QColor fill = image.pixelColor(image.width() / 2, image.height() / 4);
    bool marginPlain = true;
    // The caption's lines: from 26 to about 75 pixels above the bottom edge.
    for (int y = image.height() - 75; y < image.height() - 26; ++y)
        for (int x = image.width() - 9; x < image.width() - 3; ++x)
            marginPlain = marginPlain && image.pixelColor(x, y) == fill;
    EXPECT_TRUE(marginPlain);

    const QFontMetricsF metrics(swatch.labelAttribs().character.font());
    const qreal room = 220;
    const QString ellipsis = QStringLiteral("\u2026");
    struct Case {
        QString caption;
        int lines;
        bool elided;
    };
    const Case cases[] = {
        {"Red 1 \u2013\u2013 one patch", 1, false},
        {caption, 3, false},
        {caption + " \u2013\u2013 M0_Measurement_spec only" + QString(" and more").repeated(6), 3, true},
        {QString("x").repeated(200), 1, true}, // no space to break at
    };
    for (const Case& c : cases) {
        const QStringList lines = BkgndColorView::captionLines(c.caption, metrics, room);
        ASSERT_EQ(lines.size(), c.lines) << c.caption.toStdString();
        for (const QString& line : lines)
            EXPECT_LE(metrics.horizontalAdvance(line), room) << line.toStdString();
        EXPECT_EQ(lines.last().contains(ellipsis), c.elided) << c.caption.toStdString();
        if (!c.elided) {
            EXPECT_EQ(lines.join(' '), c.caption);
        } else if (c.lines > 1) { // the end stays in sight
            EXPECT_TRUE(lines.last().endsWith("and more"));
        }
    }
}

TEST_F(ColorSwatch, ColourWithAlphaZeroKeepsTheDropPrompt)
{
    BkgndColorView fresh;
    fresh.resize(swatch.size());
    swatch.setLabColor({80, 10, 20, 0});
    EXPECT_EQ(swatch.labLabel(), "D50 L*a*b*: 80.000, 10.000, 20.000");
    EXPECT_EQ(swatch.grab().toImage(), fresh.grab().toImage());
}

TEST_F(ColorSwatch, MenuOffersTheAverageAndEachPatchWithTheChoiceChecked)
{
    struct Case {
        std::optional<qsizetype> chosen;
        QString checked;
    };
    const Case cases[] = {
        {std::nullopt, "Average of all patches"},
        {1, "Patch 2"},
        {2, "Black && White"},
        {3, ""}, // beyond the patches: nothing checked
    };
    for (const Case& c : cases) {
        parser.offered = {{"A1", "", "Black & White"}, c.chosen};
        QMenu menu;
        ASSERT_TRUE(swatch.addPatchChoices(menu));
        // An unnamed patch by its place; "&&" is how a menu shows one "&".
        EXPECT_EQ(visibleEntries(menu), QStringList({"Average of all patches", "A1", "Patch 2", "Black && White"}));
        EXPECT_EQ(checkedEntries(menu), c.checked.isEmpty() ? QStringList() : QStringList(c.checked));
    }
}

TEST_F(ColorSwatch, AnEntryAsksTheControllerForItsPatchOnThisSwatch)
{
    parser.offered = {{"A1", "A2", "A3"}, 0};
    QMenu menu;
    ASSERT_TRUE(swatch.addPatchChoices(menu));
    for (const char* text : {"A3", "Average of all patches", "A1"})
        entry(menu, text)->trigger();
    ASSERT_EQ(parser.choices.size(), 3u);
    const std::optional<qsizetype> expected[] = {2, std::nullopt, 0};
    for (size_t i = 0; i < parser.choices.size(); ++i) {
        EXPECT_EQ(parser.choices[i].sender, static_cast<LabColorReceiver*>(&swatch));
        EXPECT_EQ(parser.choices[i].patch, expected[i]);
    }
}

// A document measured under several conditions lists them after its patches,
// the shown one checked; with many patches the picker is an entry of its own.
TEST_F(ColorSwatch, TheMenuListsSeveralConditionsAndAnEntryAsksForOne)
{
    const QStringList conditions = {"CS_M0 (M0)", "CS_UVcut (M2)"};
    const struct {
        QStringList names;
        QStringList shown;
    } cases[] = {
        {{"Only"}, conditions},
        {{"A1", "A2"}, QStringList{"Average of all patches", "A1", "A2"} + conditions},
        {QStringList(BkgndColorView::kPatchesInMenu + 1, "Grey"), QStringList{"Choose a &Patch\u2026"} + conditions},
    };
    for (const auto& c : cases) {
        parser.offered = {c.names, std::nullopt, {}, conditions, 1};
        QMenu menu;
        ASSERT_TRUE(swatch.addContextChoices(menu, {}));
        EXPECT_EQ(visibleEntries(menu), c.shown);
        EXPECT_EQ(checkedEntries(menu).back(), "CS_UVcut (M2)");
        entry(menu, "CS_M0 (M0)")->trigger();
    }
    EXPECT_EQ(parser.conditions, std::vector<qsizetype>(std::size(cases), 0));
    EXPECT_TRUE(parser.choices.empty());

    parser.offered = {{"Only"}, std::nullopt, {}, {"CS_M0 (M0)"}, 0}; // one condition: nothing to choose
    QMenu menu;
    EXPECT_FALSE(swatch.addContextChoices(menu, {}));
    EXPECT_TRUE(menu.actions().isEmpty());
}

TEST_F(ColorSwatch, WithoutPatchesToChooseTheMenuStaysEmptyAndTheEventGoesOn)
{
    const QStringList offers[] = {{}, {"Only"}};
    for (const QStringList& names : offers) {
        parser.offered = {names, std::nullopt};
        QMenu menu;
        EXPECT_FALSE(swatch.addPatchChoices(menu)) << names.size();
        EXPECT_TRUE(menu.actions().isEmpty());
        QContextMenuEvent event(QContextMenuEvent::Mouse, QPoint(5, 5), swatch.mapToGlobal(QPoint(5, 5)));
        QCoreApplication::sendEvent(&swatch, &event);
        EXPECT_FALSE(event.isAccepted());
    }
    BkgndColorView unwired; // no controller to ask
    QMenu menu;
    EXPECT_FALSE(unwired.addPatchChoices(menu));
}

// Up to twenty patches the context menu lists them; beyond, the picker does.
TEST_F(ColorSwatch, ManyPatchesAreChosenInThePickerAFewInTheMenu)
{
    parser.offered.names = QStringList(BkgndColorView::kPatchesInMenu, "Grey");
    EXPECT_EQ(swatch.findChild<PatchPicker*>(), nullptr);
    parser.offered.names << "Red";
    PatchPicker* picker = swatch.openPatchPicker(QPoint(0, 0));
    ASSERT_NE(picker, nullptr);
    EXPECT_EQ(shownRows(*picker).size(), 22);
    picker->close();
}

// A document read under another white than D50: its chips are its colours under that white.
TEST_F(ColorSwatch, ThePickersChipsAreJudgedUnderTheSwatchesWhite)
{
    const ColorTuple lab{50, 60, 20, 1};
    parser.offered = {QStringList(BkgndColorView::kPatchesInMenu + 1, "Red"), {}, {}};
    parser.offered.labs = QList<ColorTuple>(parser.offered.names.size(), lab);
    for (const IlluminantObserver white : {IlluminantObserver{}, IlluminantObserver{Illuminant::D65, Observer::CIE1964_10deg}}) {
        swatch.setLabColor(lab, white);
        PatchPicker* picker = swatch.openPatchPicker(QPoint(0, 0));
        ASSERT_NE(picker, nullptr);
        const QModelIndex first = picker->list()->model()->index(1, 0);
        EXPECT_EQ(first.data(Qt::DecorationRole).value<QColor>(),
                  KPExtras::colorWithCalibratedLab(lab, white).toQColor());
        picker->close();
    }
}

TEST_F(ColorSwatch, ThePickerFiltersByNumberOrLabelAndSelectsTheFirstMatch)
{
    QStringList names;
    for (int i = 1; i <= 19; ++i)
        names << QStringLiteral("Grey %1").arg(i);
    names << "Deep RED" << "";
    parser.offered = {names, 4, {}};
    parser.offered.labs = QList<ColorTuple>(names.size(), ColorTuple{50, 60, 20, 1});
    PatchPicker* picker = swatch.openPatchPicker(QPoint(0, 0));
    ASSERT_NE(picker, nullptr);
    EXPECT_EQ(picker->searchField()->placeholderText(), "Search patches");
    EXPECT_EQ(picker->selectedPatch(), 4); // the swatch's choice, before any typing

    const QString average = "Average of all patches";
    const struct {
        const char* typed;
        QStringList shown;
        std::optional<qsizetype> selected;
    } cases[] = {
        {"red", {average, "Deep RED"}, 19}, // in any case
        {"patch", {average, "Patch 21"}, 20}, // the label an unnamed patch shows
        {"21", {average, "Patch 21"}, 20}, // its number
        {"grey 1", {average, "Grey 1", "Grey 10", "Grey 11", "Grey 12", "Grey 13", "Grey 14", "Grey 15", "Grey 16",
                    "Grey 17", "Grey 18", "Grey 19"}, 0},
        {"blue", {average}, std::nullopt},
        {"", QStringList(average) + names.mid(0, 20) + QStringList("Patch 21"), 4},
    };
    for (const auto& c : cases) {
        picker->searchField()->clear();
        QTest::keyClicks(picker->searchField(), c.typed);
        EXPECT_EQ(shownRows(*picker), c.shown) << c.typed;
        EXPECT_EQ(picker->selectedPatch(), c.selected) << c.typed;
    }
    picker->close();
}

// Typing, the arrows and Return: the keyboard alone chooses.
TEST_F(ColorSwatch, ThePickerChoosesByKeyboard)
{
    parser.offered.names = QStringList(30, QString());
    parser.offered.names[7] = "Cyan";
    parser.offered.names[8] = "Cyan 2";
    QPointer<PatchPicker> picker = swatch.openPatchPicker(QPoint(0, 0));
    ASSERT_TRUE(picker);
    QTest::keyClicks(picker->searchField(), "cy");
    QTest::keyClick(picker->searchField(), Qt::Key_Down);
    QTest::keyClick(picker->searchField(), Qt::Key_Return);
    ASSERT_EQ(parser.choices.size(), 1u);
    EXPECT_EQ(parser.choices[0].patch, 8);
    EXPECT_EQ(parser.choices[0].sender, static_cast<LabColorReceiver*>(&swatch));
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(picker); // closed and gone

    picker = swatch.openPatchPicker(QPoint(0, 0));
    QTest::keyClick(picker->searchField(), Qt::Key_Return); // nothing typed: the average stays chosen
    EXPECT_EQ(parser.choices.back().patch, std::nullopt);
}

} // namespace
