#include "window/ondemand/Updater.h"
#include "platform/UserDefaults.h"

#include <QCoreApplication>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <map>
#include <optional>
#include <vector>

namespace {

using Outcome = UpdateCheckResult::Outcome;

QByteArray httpResponse(const QByteArray& status, const QByteArray& body, const QByteArray& extraHeaders = {})
{
    return "HTTP/1.1 " + status + "\r\nContent-Type: application/json\r\nContent-Length: "
        + QByteArray::number(body.size()) + "\r\nConnection: close\r\n" + extraHeaders + "\r\n" + body;
}

QByteArray feed(const QByteArray& version, const QByteArray& page = "https://example.org/release",
               const QByteArray& notes = "Faster charts.")
{
    return R"({"version": ")" + version + R"(", "url": ")" + page + R"(", "notes": ")" + notes + R"("})";
}

// A response whose length only its end tells.
QByteArray undeclaredResponse(const QByteArray& body)
{
    return "HTTP/1.1 200 OK\r\nConnection: close\r\n\r\n" + body;
}

// An HTTP/1.1 server on loopback answering each path with a canned response,
// or with a head and then one chunk after another, never ending; a path
// without either is accepted and never answered.
class FeedServer {
public:
    struct Stream {
        QByteArray head, chunk;
        int intervalMs;
    };

    FeedServer()
    {
        server_.listen(QHostAddress::LocalHost);
        QObject::connect(&server_, &QTcpServer::newConnection, [this] { acceptAll(); });
    }

    void answer(const QByteArray& path, const QByteArray& response) { responses_[path] = response; }
    void stream(const QByteArray& path, const Stream& stream) { streams_[path] = stream; }
    QString url(const QString& path) const
    {
        return QStringLiteral("http://127.0.0.1:%1%2").arg(server_.serverPort()).arg(path);
    }
    quint16 port() const { return server_.serverPort(); }
    int connections() const { return connections_; }
    const QList<QByteArray>& requestedPaths() const { return requestedPaths_; }

private:
    void acceptAll()
    {
        while (QTcpSocket* socket = server_.nextPendingConnection()) {
            ++connections_;
            QObject::connect(socket, &QTcpSocket::readyRead, socket, [this, socket] { serve(socket); });
            QObject::connect(socket, &QTcpSocket::disconnected, socket, [this, socket] {
                pending_.erase(socket);
                socket->deleteLater();
            });
        }
    }

    void serve(QTcpSocket* socket)
    {
        QByteArray& request = pending_[socket];
        request += socket->readAll();
        if (!request.contains("\r\n\r\n"))
            return;
        const QByteArray path = request.split(' ').value(1);
        request.clear();
        requestedPaths_ << path;
        if (const auto response = responses_.find(path); response != responses_.end()) {
            socket->write(response->second);
            socket->disconnectFromHost();
        } else if (const auto stream = streams_.find(path); stream != streams_.end()) {
            socket->write(stream->second.head);
            auto* next = new QTimer(socket);
            // Only as fast as the client takes it.
            QObject::connect(next, &QTimer::timeout, socket, [socket, chunk = stream->second.chunk] {
                if (socket->bytesToWrite() < 4 * chunk.size())
                    socket->write(chunk);
            });
            next->start(stream->second.intervalMs);
        }
    }

    std::map<QByteArray, QByteArray> responses_;
    std::map<QByteArray, Stream> streams_;
    std::map<QTcpSocket*, QByteArray> pending_;
    QList<QByteArray> requestedPaths_;
    int connections_ = 0;
    QTcpServer server_; // last, so that its sockets go before what they use
};

class RecordingPresenter : public UpdatePresenter {
public:
    RecordingPresenter() { UpdatePresenter::setCurrent(this); }
    ~RecordingPresenter() override { UpdatePresenter::setCurrent(nullptr); }
    void present(const UpdateCheckResult& result) override { presented.push_back(result); }
    std::vector<UpdateCheckResult> presented;
};

class UpdaterTest : public testing::Test {
protected:
    UpdaterTest() : defaults(folder.filePath("labmatch.ini")), updater(defaults)
    {
        QCoreApplication::setApplicationVersion(QStringLiteral("1.9"));
        updater.setLimits(limits);
        QObject::connect(&updater, &Updater::checkFinished, [this](const UpdateCheckResult& r) { results.push_back(r); });
    }
    ~UpdaterTest() override { QCoreApplication::setApplicationVersion(QString()); }

    void setFeed(const QString& url) { defaults.setObject(url, QString::fromLatin1(PrefKey_UpdateFeedURL)); }

    // Runs a check to its end; the result must also have reached the user.
    UpdateCheckResult check()
    {
        const size_t before = results.size();
        updater.checkForUpdates();
        EXPECT_TRUE(QTest::qWaitFor([&] { return results.size() > before; }, 10000));
        EXPECT_EQ(presenter.presented.size(), results.size());
        return results.empty() ? UpdateCheckResult{} : results.back();
    }

    UpdateCheckResult checkFeed(const QByteArray& response)
    {
        server.answer("/feed.json", response);
        setFeed(server.url("/feed.json"));
        return check();
    }

    // The check's time limit stays far beyond a loopback answer, even on a loaded machine.
    static constexpr UpdateFeedLimits limits{.maxFeedBytes = 1000,
                                             .maxCheckDuration = std::chrono::milliseconds(2000),
                                             .maxNotesLength = 20,
                                             .maxReleaseURLLength = 60};

    QTemporaryDir folder;
    UserDefaults defaults;
    Updater updater;
    RecordingPresenter presenter;
    FeedServer server;
    std::vector<UpdateCheckResult> results;
};

TEST(UpdateVersionComparison, ComparesNumericallyPartByPart)
{
    struct Case {
        const char16_t *a, *b;
        std::optional<int> order;
    };
    const Case cases[] = {
        {u"1.10", u"1.9", 1},     {u"1.9", u"1.10", -1},   {u"1.0", u"1", 0},      {u"1", u"1.0.0", 0},
        {u"2", u"1.99.99", 1},    {u"1.2.3", u"1.2.3", 0}, {u"1.02", u"1.2", 0},   {u"1.0.1", u"1", 1},
        {u"100000000000000000000", u"99999999999999999999", 1},
        {u"1.x", u"1", std::nullopt},  {u"1", u"", std::nullopt},   {u"1..2", u"1", std::nullopt},
        {u"v1.2", u"1", std::nullopt}, {u"1.2 ", u"1", std::nullopt}, {u"1.-2", u"1", std::nullopt},
    };
    for (const Case& c : cases)
        EXPECT_EQ(compareVersions(c.a, c.b), c.order) << QString::fromUtf16(c.a).toStdString() << " vs "
                                                      << QString::fromUtf16(c.b).toStdString();
}

TEST(UpdateFeedAddress, IsHttpsOrHttpOnThisComputer)
{
    const std::pair<const char*, bool> cases[] = {
        {"https://example.org/feed.json", true}, {"http://127.0.0.1:8080/feed.json", true},
        {"http://127.4.5.6/feed.json", true},    {"http://[::1]/feed.json", true},
        {"http://LocalHost/feed.json", true},    {"HTTPS://example.org/feed.json", true},
        {"http://example.org/feed.json", false}, {"http://128.0.0.1/feed.json", false},
        {"http://localhost.example.org/", false}, {"ftp://127.0.0.1/feed.json", false},
        {"file:///tmp/feed.json", false},        {"https:///feed.json", false},
        {"feed.json", false},
    };
    for (const auto& [url, permitted] : cases)
        EXPECT_EQ(isPermittedFeedURL(QUrl(QString::fromLatin1(url))), permitted) << url;
}

TEST_F(UpdaterTest, ReportsANewerVersionWithItsPage)
{
    const UpdateCheckResult result = checkFeed(httpResponse("200 OK", feed("1.10")));
    EXPECT_EQ(result.outcome, UpdateCheckResult::NewerVersion);
    EXPECT_EQ(result.latestVersion, "1.10");
    EXPECT_EQ(result.releasePage, "https://example.org/release");
    EXPECT_EQ(result.notes, "Faster charts.");
    EXPECT_EQ(updateCheckMessage(result), "Labmatch 1.10 is available (you have 1.9).");
    EXPECT_EQ(presenter.presented.front().outcome, UpdateCheckResult::NewerVersion);
}

TEST_F(UpdaterTest, SameOrOlderVersionIsUpToDate)
{
    for (const QByteArray version : {"1.9", "1.9.0", "1.8.12", "0.99"}) {
        const UpdateCheckResult result = checkFeed(httpResponse("200 OK", feed(version)));
        EXPECT_EQ(result.outcome, UpdateCheckResult::UpToDate) << version.constData();
        EXPECT_EQ(result.latestVersion, QString::fromLatin1(version));
    }
    EXPECT_EQ(updateCheckMessage(results.back()), "Labmatch is up to date.");
}

TEST_F(UpdaterTest, FeedNotInTheExpectedFormIsMalformed)
{
    const QByteArray bodies[] = {
        "not json at all",
        R"(["1.10"])",
        R"({"version": "1.x", "url": "https://example.org/release"})",
        R"({"version": "", "url": "https://example.org/release"})",
        R"({"version": 1.10, "url": "https://example.org/release"})",
        R"({"version": "1.10"})",
        R"j({"version": "1.10", "url": "javascript:alert(1)"})j",
        R"({"version": "1.10", "url": "https://example.org/release", "notes": 3})",
    };
    for (const QByteArray& body : bodies)
        EXPECT_EQ(checkFeed(httpResponse("200 OK", body)).outcome, UpdateCheckResult::MalformedFeed) << body.constData();
}

TEST_F(UpdaterTest, HttpErrorIsANetworkError)
{
    const UpdateCheckResult result = checkFeed(httpResponse("404 Not Found", "{}"));
    EXPECT_EQ(result.outcome, UpdateCheckResult::NetworkError);
    EXPECT_FALSE(result.detail.isEmpty());
    EXPECT_TRUE(updateCheckMessage(result).contains(result.detail));
}

TEST_F(UpdaterTest, ClosedPortIsANetworkError)
{
    QTcpServer closed;
    closed.listen(QHostAddress::LocalHost);
    const quint16 port = closed.serverPort();
    closed.close();
    setFeed(QStringLiteral("http://127.0.0.1:%1/feed.json").arg(port));
    const UpdateCheckResult result = check();
    EXPECT_EQ(result.outcome, UpdateCheckResult::NetworkError);
    EXPECT_FALSE(result.detail.isEmpty());
}

TEST(UpdateFeedLimits, AFeedIsAtMostAMegabyteAndACheckAtMostThirtySeconds)
{
    const UpdateFeedLimits& limits = Updater::sharedUpdater().limits();
    EXPECT_EQ(limits.maxFeedBytes, 1'000'000);
    EXPECT_EQ(limits.maxCheckDuration, std::chrono::seconds(30));
    EXPECT_EQ(limits.maxNotesLength, 4'000);
    EXPECT_EQ(limits.maxReleaseURLLength, 2'000);
    EXPECT_EQ(limits.maxVersionLength, 64);
}

TEST_F(UpdaterTest, FeedsBeyondTheLimitsEndTheCheck)
{
    const QByteArray full = feed("1.9").leftJustified(limits.maxFeedBytes, ' ');
    server.answer("/full", undeclaredResponse(full));
    server.answer("/over", undeclaredResponse(full + ' '));
    server.stream("/declared", {"HTTP/1.1 200 OK\r\nContent-Length: 1001\r\n\r\n", " ", 50});
    server.stream("/endless", {"HTTP/1.1 200 OK\r\nConnection: close\r\n\r\n", QByteArray(16384, ' '), 1});
    server.stream("/drip", {"HTTP/1.1 200 OK\r\nContent-Length: 500\r\n\r\n{", " ", 50});
    server.answer("/loop", httpResponse("302 Found", {}, "Location: /loop\r\n"));
    server.answer("/ping", httpResponse("302 Found", {}, "Location: /pong\r\n"));
    server.answer("/pong", httpResponse("302 Found", {}, "Location: /ping\r\n"));
    // /hop1 redirects six times to the feed, /hop2 five times.
    for (int hop = 1; hop <= 6; ++hop)
        server.answer("/hop" + QByteArray::number(hop),
                      httpResponse("302 Found", {}, "Location: /hop" + QByteArray::number(hop + 1) + "\r\n"));
    server.answer("/hop7", httpResponse("200 OK", feed("1.9")));
    const QString tooLarge = QStringLiteral("the feed is larger than 1 kB");
    const QString late = QStringLiteral("the server did not answer in time");
    const QString loop = QStringLiteral("the server redirects in a loop");
    const QString tooManyHops = QStringLiteral("the server redirects more than 5 times");

    const struct {
        const char* path;
        Outcome outcome;
        QString detail;
    } cases[] = {
        {"/full", UpdateCheckResult::UpToDate, {}},
        {"/over", UpdateCheckResult::NetworkError, tooLarge},
        {"/declared", UpdateCheckResult::NetworkError, tooLarge},
        {"/endless", UpdateCheckResult::NetworkError, tooLarge},
        {"/silent", UpdateCheckResult::NetworkError, late},
        {"/drip", UpdateCheckResult::NetworkError, late},
        {"/loop", UpdateCheckResult::NetworkError, loop},
        {"/ping", UpdateCheckResult::NetworkError, loop},
        {"/hop2", UpdateCheckResult::UpToDate, {}},
        {"/hop1", UpdateCheckResult::NetworkError, tooManyHops},
        {"/full", UpdateCheckResult::UpToDate, {}}, // a check after those runs as usual
    };
    for (const auto& c : cases) {
        setFeed(server.url(QString::fromLatin1(c.path)));
        const UpdateCheckResult result = check();
        EXPECT_EQ(result.outcome, c.outcome) << c.path;
        EXPECT_EQ(result.detail, c.detail) << c.path;
        EXPECT_FALSE(updater.isChecking()) << c.path;
    }
    EXPECT_EQ(updateCheckMessage(results[1]), "The update feed could not be read: the feed is larger than 1 kB");
    // Each address of a loop or chain was asked once.
    for (const QByteArray path : {"/loop", "/ping", "/pong", "/hop1"})
        EXPECT_EQ(server.requestedPaths().count(path), 1) << path.constData();
}

TEST_F(UpdaterTest, LongNotesAreCutWithAnEllipsis)
{
    const struct {
        QByteArray notes;
        QString shown;
    } cases[] = {
        {"Twenty characters...", u"Twenty characters..."_qs},
        {"Twenty-one characters", u"Twenty-one character\u2026"_qs},
        {"Nineteen characters\xF0\x9F\x98\x80", u"Nineteen characters\u2026"_qs}, // not inside a surrogate pair
        {QByteArray(900, 'n'), QString(20, u'n') + u'\u2026'},
    };
    for (const auto& c : cases) {
        const UpdateCheckResult result = checkFeed(httpResponse("200 OK", feed("1.10", "https://example.org/release", c.notes)));
        EXPECT_EQ(result.outcome, UpdateCheckResult::NewerVersion) << c.notes.constData();
        EXPECT_EQ(result.notes, c.shown) << c.notes.constData();
    }
}

TEST_F(UpdaterTest, AReleaseAddressBeyondItsLimitMakesTheFeedMalformed)
{
    const QByteArray page = "https://example.org/" + QByteArray(limits.maxReleaseURLLength - 20, 'p');
    EXPECT_EQ(checkFeed(httpResponse("200 OK", feed("1.10", page))).releasePage, QString::fromLatin1(page));
    EXPECT_EQ(checkFeed(httpResponse("200 OK", feed("1.10", page + 'p'))).outcome, UpdateCheckResult::MalformedFeed);
}

TEST_F(UpdaterTest, AVersionBeyondItsLimitMakesTheFeedMalformed)
{
    const QByteArray version = "2." + QByteArray(limits.maxVersionLength - 2, '1');
    EXPECT_EQ(checkFeed(httpResponse("200 OK", feed(version))).latestVersion, QString::fromLatin1(version));
    EXPECT_EQ(checkFeed(httpResponse("200 OK", feed(version + '1'))).outcome, UpdateCheckResult::MalformedFeed);
}

TEST_F(UpdaterTest, ASecondRequestWhileACheckRunsIsToldSo)
{
    setFeed(server.url("/silent"));
    updater.checkForUpdates();
    ASSERT_TRUE(updater.isChecking());
    updater.checkForUpdates();
    ASSERT_EQ(presenter.presented.size(), 1u);
    EXPECT_EQ(updateCheckMessage(presenter.presented[0]), "A check for updates is already running.");
    EXPECT_TRUE(results.empty());

    ASSERT_TRUE(QTest::qWaitFor([&] { return !results.empty(); }, 10000));
    EXPECT_EQ(results[0].detail, "the server did not answer in time");
    EXPECT_EQ(server.requestedPaths(), QList<QByteArray>{"/silent"});
}

TEST_F(UpdaterTest, RefusesOtherAddressesWithoutARequest)
{
    const QString urls[] = {
        QStringLiteral("http://example.org/feed.json"),
        QStringLiteral("ftp://127.0.0.1:%1/feed.json").arg(server.port()),
        QStringLiteral("file://%1").arg(folder.filePath("feed.json")),
        QStringLiteral("not a url"),
    };
    for (const QString& url : urls) {
        setFeed(url);
        const size_t before = results.size();
        updater.checkForUpdates();
        // Refused before anything is sent: the result is there as the command returns.
        ASSERT_EQ(results.size(), before + 1) << url.toStdString();
        EXPECT_EQ(results.back().outcome, UpdateCheckResult::RefusedURL) << url.toStdString();
    }
    QCoreApplication::processEvents();
    EXPECT_EQ(server.connections(), 0);
    EXPECT_EQ(presenter.presented.size(), std::size(urls));
}

TEST_F(UpdaterTest, FollowsRedirectsOnlyWithinTheSameRules)
{
    server.answer("/feed.json", httpResponse("200 OK", feed("1.9")));
    server.answer("/moved", httpResponse("302 Found", {}, "Location: /feed.json\r\n"));
    server.answer("/away", httpResponse("302 Found", {}, "Location: http://example.org/feed.json\r\n"));

    setFeed(server.url("/moved"));
    EXPECT_EQ(check().outcome, UpdateCheckResult::UpToDate);
    setFeed(server.url("/away"));
    EXPECT_EQ(check().outcome, UpdateCheckResult::RefusedURL);
    EXPECT_EQ(server.requestedPaths(), (QList<QByteArray>{"/moved", "/feed.json", "/away"}));
}

TEST_F(UpdaterTest, NoFeedConfigured)
{
    for (const QString& value : {QString(), QStringLiteral("   ")}) {
        setFeed(value);
        EXPECT_EQ(check().outcome, UpdateCheckResult::NoFeed);
    }
    defaults.removeObjectForKey(QString::fromLatin1(PrefKey_UpdateFeedURL));
    EXPECT_EQ(check().outcome, UpdateCheckResult::NoFeed);
    EXPECT_EQ(updateCheckMessage(results.back()), "No update feed is configured.");
}

TEST(SharedUpdater, IsOneObject) { EXPECT_EQ(&Updater::sharedUpdater(), &Updater::sharedUpdater()); }

} // namespace
