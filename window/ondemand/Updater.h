// The shared updater: its check-for-updates command reads a small JSON release
// feed from the URL in the preferences and tells the user what it found. It
// never downloads or runs code.
#pragma once

#include <QByteArray>
#include <QList>
#include <QObject>
#include <QString>
#include <QStringView>
#include <QUrl>

#include <chrono>
#include <optional>

class QNetworkAccessManager;
class QNetworkReply;
class QTimer;
class UserDefaults;

// The preference key holding the release feed's address.
inline constexpr const char* PrefKey_UpdateFeedURL = "UpdateFeedURL";

struct UpdateCheckResult {
    // CheckRunning answers a request made while another check is under way.
    enum Outcome { UpToDate, NewerVersion, NoFeed, RefusedURL, NetworkError, MalformedFeed, CheckRunning };
    Outcome outcome = NoFeed;
    QString latestVersion, releasePage, notes;
    QString detail; // why a NetworkError happened
};

// What a check may cost: a feed is a few hundred bytes, so anything far beyond
// these is a broken or hostile server.
struct UpdateFeedLimits {
    qint64 maxFeedBytes = 1'000'000;
    // The whole check, from the request to the feed's last byte.
    std::chrono::milliseconds maxCheckDuration{30'000};
    // Longer notes are cut there and end in "…".
    qsizetype maxNotesLength = 4'000;
    // A longer release address makes the feed malformed.
    qsizetype maxReleaseURLLength = 2'000;
    // So does a longer version: it is shown whole.
    qsizetype maxVersionLength = 64;
};

// Compares dotted numeric versions part by part ("1.10" > "1.9"; missing parts
// count as 0): -1, 0 or 1; nullopt when either has an empty or non-numeric part.
std::optional<int> compareVersions(QStringView a, QStringView b);

// Whether a feed (or a redirect) may be fetched: https anywhere, http only to
// this computer.
bool isPermittedFeedURL(const QUrl& url);

// The sentence telling the user a result, as plain text.
QString updateCheckMessage(const UpdateCheckResult& result);

// Shows the user a result. Tests put their own presenter in place of the desktop's.
class UpdatePresenter {
public:
    virtual ~UpdatePresenter() = default;
    // Shows the result and returns at once; the user dismisses it later.
    virtual void present(const UpdateCheckResult& result) = 0;

    // The desktop's QMessageBox, unless a replacement is installed.
    static UpdatePresenter& current();
    // Installs a replacement (not owned); nullptr restores the desktop's.
    static void setCurrent(UpdatePresenter* replacement);
};

class Updater : public QObject {
    Q_OBJECT
public:
    // The application's updater, reading the standard user defaults; owned by the application object.
    static Updater& sharedUpdater();

    explicit Updater(UserDefaults& defaults, QObject* parent = nullptr);

    // Set between checks; tests make them small.
    void setLimits(const UpdateFeedLimits& limits) { limits_ = limits; }
    const UpdateFeedLimits& limits() const { return limits_; }
    bool isChecking() const { return reply_ != nullptr; }

public slots:
    // Starts a check and returns without waiting for the network. The result
    // is emitted and presented, at once when there is nothing to fetch. While
    // a check runs, another request is only told so.
    void checkForUpdates();

signals:
    void checkFinished(const UpdateCheckResult& result);

private:
    void fetch(const QUrl& url);
    void followRedirect(const QUrl& target);
    void refuseDeclaredOversize();
    void takeArrivedBytes();
    // Ends the running check with this result instead of the reply's own.
    void abandonFetch(const UpdateCheckResult& result);
    void finishFetch();
    void endCheck(const UpdateCheckResult& result);
    void report(const UpdateCheckResult& result);

    UserDefaults& defaults_;
    UpdateFeedLimits limits_;
    QNetworkAccessManager* network_ = nullptr;
    QTimer* deadline_ = nullptr;
    QNetworkReply* reply_ = nullptr;
    QByteArray body_;
    QList<QUrl> visited_; // the feed's address and every redirect followed
    std::optional<UpdateCheckResult> abandonedWith_;
};
