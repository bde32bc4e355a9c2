// The shared updater: its check-for-updates command reads a small JSON release
// feed from the URL in the preferences and tells the user what it found. It
// never downloads or runs code.
#pragma once

#include <QObject>
#include <QString>
#include <QStringView>
#include <QUrl>

#include <optional>

class QNetworkAccessManager;
class QNetworkReply;
class UserDefaults;

// The preference key holding the release feed's address.
inline constexpr const char* PrefKey_UpdateFeedURL = "UpdateFeedURL";

struct UpdateCheckResult {
    enum Outcome { UpToDate, NewerVersion, NoFeed, RefusedURL, NetworkError, MalformedFeed };
    Outcome outcome = NoFeed;
    QString latestVersion, releasePage, notes;
    QString detail; // the network's explanation of a NetworkError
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
    // Returns when the user has dismissed the result.
    virtual void present(const UpdateCheckResult& result) = 0;

    // The desktop's QMessageBox, unless a replacement is installed.
    static UpdatePresenter& current();
    // Installs a replacement (not owned); nullptr restores the desktop's.
    static void setCurrent(UpdatePresenter* replacement);
};

class Updater : public QObject {
    Q_OBJECT
public:
    static constexpr int kDefaultTimeoutMs = 15000;

    // The application's updater, reading the standard user defaults; owned by the application object.
    static Updater& sharedUpdater();

    explicit Updater(UserDefaults& defaults, QObject* parent = nullptr);

    // How long the feed may stay silent before the check fails.
    void setTimeout(int milliseconds) { timeoutMs_ = milliseconds; }
    int timeout() const { return timeoutMs_; }
    bool isChecking() const { return reply_ != nullptr; }

public slots:
    // Starts a check; ignored while one is running. The result is emitted and
    // presented, at once when there is nothing to fetch.
    void checkForUpdates();

signals:
    void checkFinished(const UpdateCheckResult& result);

private:
    void followRedirectIfPermitted(const QUrl& target);
    void finishFetch();
    void report(const UpdateCheckResult& result);

    UserDefaults& defaults_;
    QNetworkAccessManager* network_ = nullptr;
    QNetworkReply* reply_ = nullptr;
    bool refusedRedirect_ = false;
    int timeoutMs_ = kDefaultTimeoutMs;
};
