#include "app/Updater.h"
#include "platform/UserDefaults.h"

#include <QCoreApplication>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QTest>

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

QByteArray feed(const QByteArray& version)
{
    return R"({"version": ")" + version + R"(", "url": "https://example.org/release", "notes": "Faster charts."})";
}

// An HTTP/1.1 server on loopback answering each path with a canned response;
// a path without one is accepted and never answered.
class FeedServer {
public:
    FeedServer()
    {
        server_.listen(QHostAddress::LocalHost);
        QObject::connect(&server_, &QTcpServer::newConnection, [this] { acceptAll(); });
    }

    void answer(const QByteArray& path, const QByteArray& response) { responses_[path] = response; }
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
        }
    }

    void serve(QTcpSocket* socket)
    {
        QByteArray& request = pending_[socket];
        request += socket->readAll();
        if (!request.contains("\r\n\r\n"))
            return;
        const QByteArray path = request.split(' ').value(1);
        requestedPaths_ << path;
        const auto response = responses_.find(path);
        if (response == responses_.end())
            return;
        socket->write(response->second);
        socket->disconnectFromHost();
    }

    QTcpServer server_;
    std::map<QByteArray, QByteArray> responses_;
    std::map<QTcpSocket*, QByteArray> pending_;
    QList<QByteArray> requestedPaths_;
    int connections_ = 0;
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
        updater.setTimeout(300);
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

TEST_F(UpdaterTest, SilentServerTimesOutAsANetworkError)
{
    setFeed(server.url("/silent"));
    const UpdateCheckResult result = check();
    EXPECT_EQ(result.outcome, UpdateCheckResult::NetworkError);
    EXPECT_EQ(result.detail, "the server did not answer in time");
    EXPECT_EQ(server.requestedPaths(), QList<QByteArray>{"/silent"});
    EXPECT_FALSE(updater.isChecking());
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
