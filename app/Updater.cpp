#include "app/Updater.h"

#include "platform/UserDefaults.h"

#include <QApplication>
#include <QHostAddress>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMessageBox>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>

#include <algorithm>
#include <utility>
#include <vector>

namespace {

constexpr int kMaximumRedirects = 5;

QString translated(const char* text) { return QCoreApplication::translate("Updater", text); }

bool isDigits(QStringView part)
{
    return !part.isEmpty() && std::all_of(part.begin(), part.end(), [](QChar c) { return c >= u'0' && c <= u'9'; });
}

// The parts as digit strings without leading zeros, so that numbers of any
// length compare without overflow; nullopt when a part is not a number.
std::optional<std::vector<QStringView>> versionParts(QStringView version)
{
    std::vector<QStringView> parts;
    for (QStringView part : version.split(u'.')) {
        if (!isDigits(part))
            return std::nullopt;
        while (part.size() > 1 && part.front() == u'0')
            part = part.mid(1);
        parts.push_back(part);
    }
    return parts;
}

int compareNumbers(QStringView a, QStringView b)
{
    if (a.size() != b.size())
        return a.size() < b.size() ? -1 : 1;
    const int order = a.compare(b);
    return (order > 0) - (order < 0);
}

bool isLoopbackHost(const QString& host)
{
    return host.compare(u"localhost", Qt::CaseInsensitive) == 0 || QHostAddress(host).isLoopback();
}

// A release page the user may be sent to: a web address, never a local or script one.
bool isWebPage(const QUrl& url)
{
    return url.isValid() && !url.host().isEmpty() && (url.scheme() == u"https" || url.scheme() == u"http");
}

UpdateCheckResult failure(UpdateCheckResult::Outcome outcome, const QString& detail = {})
{
    UpdateCheckResult result;
    result.outcome = outcome;
    result.detail = detail;
    return result;
}

// The feed's answer against the running version.
UpdateCheckResult resultOfFeed(const QByteArray& body, const QString& currentVersion)
{
    const QJsonDocument document = QJsonDocument::fromJson(body);
    const QJsonObject feed = document.object();
    const QJsonValue version = feed.value(u"version");
    const QJsonValue page = feed.value(u"url");
    const QJsonValue notes = feed.value(u"notes");
    if (!document.isObject() || !version.isString() || !page.isString() || !(notes.isString() || notes.isUndefined())
        || !isWebPage(QUrl(page.toString(), QUrl::StrictMode)))
        return failure(UpdateCheckResult::MalformedFeed);
    // A running version that is not numeric (an unversioned build) counts as 0.
    const QString current = versionParts(currentVersion) ? currentVersion : QStringLiteral("0");
    const std::optional<int> order = compareVersions(version.toString(), current);
    if (!order)
        return failure(UpdateCheckResult::MalformedFeed);
    UpdateCheckResult result;
    result.outcome = *order > 0 ? UpdateCheckResult::NewerVersion : UpdateCheckResult::UpToDate;
    result.latestVersion = version.toString();
    result.releasePage = page.toString();
    result.notes = notes.toString();
    return result;
}

QString linkTo(const QString& page)
{
    const QString escaped = page.toHtmlEscaped();
    return QStringLiteral("<a href=\"%1\">%1</a>").arg(escaped);
}

class DesktopPresenter final : public UpdatePresenter {
public:
    void present(const UpdateCheckResult& result) override
    {
        const bool failed = result.outcome != UpdateCheckResult::UpToDate
            && result.outcome != UpdateCheckResult::NewerVersion;
        QMessageBox box(failed ? QMessageBox::Warning : QMessageBox::Information,
                        QGuiApplication::applicationDisplayName(), QString(), QMessageBox::NoButton,
                        QApplication::activeWindow());
        if (result.outcome == UpdateCheckResult::NewerVersion) {
            box.setTextFormat(Qt::RichText);
            box.setTextInteractionFlags(Qt::TextBrowserInteraction);
            // Everything from the feed is escaped: it may link only to its release page.
            box.setText(updateCheckMessage(result).toHtmlEscaped() + QStringLiteral("<br>") + linkTo(result.releasePage)
                        + QStringLiteral("<p>") + result.notes.toHtmlEscaped().replace(u'\n', QStringLiteral("<br>")));
        } else {
            box.setTextFormat(Qt::PlainText);
            box.setText(updateCheckMessage(result));
        }
        box.addButton(translated("Ok"), QMessageBox::AcceptRole);
        box.exec();
    }
};

UpdatePresenter* gReplacement = nullptr;

} // namespace

std::optional<int> compareVersions(QStringView a, QStringView b)
{
    const auto left = versionParts(a);
    const auto right = versionParts(b);
    if (!left || !right)
        return std::nullopt;
    const QStringView zero = u"0";
    for (size_t i = 0; i < std::max(left->size(), right->size()); ++i) {
        const int order = compareNumbers(i < left->size() ? (*left)[i] : zero, i < right->size() ? (*right)[i] : zero);
        if (order != 0)
            return order;
    }
    return 0;
}

bool isPermittedFeedURL(const QUrl& url)
{
    if (!url.isValid() || url.host().isEmpty())
        return false;
    const QString scheme = url.scheme().toLower();
    return scheme == u"https" || (scheme == u"http" && isLoopbackHost(url.host()));
}

QString updateCheckMessage(const UpdateCheckResult& result)
{
    switch (result.outcome) {
    case UpdateCheckResult::UpToDate:
        return translated("Labmatch is up to date.");
    case UpdateCheckResult::NewerVersion:
        return translated("Labmatch %1 is available (you have %2).")
            .arg(result.latestVersion, QCoreApplication::applicationVersion());
    case UpdateCheckResult::NoFeed:
        return translated("No update feed is configured.");
    case UpdateCheckResult::RefusedURL:
        return translated("The update feed must be an https address, or http on this computer.");
    case UpdateCheckResult::NetworkError:
        return translated("The update feed could not be read: %1").arg(result.detail);
    case UpdateCheckResult::MalformedFeed:
        return translated("The update feed is not in the expected form.");
    }
    return {};
}

UpdatePresenter& UpdatePresenter::current()
{
    static DesktopPresenter desktop;
    return gReplacement ? *gReplacement : desktop;
}

void UpdatePresenter::setCurrent(UpdatePresenter* replacement) { gReplacement = replacement; }

Updater& Updater::sharedUpdater()
{
    // Parented to the application so that its network access ends before Qt shuts down.
    static Updater* shared = new Updater(UserDefaults::standardUserDefaults(), QCoreApplication::instance());
    return *shared;
}

Updater::Updater(UserDefaults& defaults, QObject* parent)
    : QObject(parent), defaults_(defaults)
{
}

void Updater::checkForUpdates()
{
    if (isChecking())
        return;
    const QString address = defaults_.objectForKey(QString::fromLatin1(PrefKey_UpdateFeedURL)).toString().trimmed();
    if (address.isEmpty())
        return report(failure(UpdateCheckResult::NoFeed));
    const QUrl url(address, QUrl::StrictMode);
    if (!isPermittedFeedURL(url))
        return report(failure(UpdateCheckResult::RefusedURL));

    QNetworkRequest request(url);
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::UserVerifiedRedirectPolicy);
    request.setMaximumRedirectsAllowed(kMaximumRedirects);
    request.setTransferTimeout(timeoutMs_);
    refusedRedirect_ = false;
    // Made on the first check: a network manager costs start-up time for a
    // command most launches never run.
    if (!network_)
        network_ = new QNetworkAccessManager(this);
    reply_ = network_->get(request);
    connect(reply_, &QNetworkReply::redirected, this, &Updater::followRedirectIfPermitted);
    connect(reply_, &QNetworkReply::finished, this, &Updater::finishFetch);
}

void Updater::followRedirectIfPermitted(const QUrl& target)
{
    if (isPermittedFeedURL(reply_->url().resolved(target))) {
        emit reply_->redirectAllowed();
        return;
    }
    refusedRedirect_ = true;
    reply_->abort();
}

void Updater::finishFetch()
{
    QNetworkReply* const reply = std::exchange(reply_, nullptr);
    reply->deleteLater();
    if (refusedRedirect_)
        return report(failure(UpdateCheckResult::RefusedURL));
    if (reply->error() == QNetworkReply::OperationCanceledError)
        return report(failure(UpdateCheckResult::NetworkError, translated("the server did not answer in time")));
    if (reply->error() != QNetworkReply::NoError)
        return report(failure(UpdateCheckResult::NetworkError, reply->errorString()));
    report(resultOfFeed(reply->readAll(), QCoreApplication::applicationVersion()));
}

void Updater::report(const UpdateCheckResult& result)
{
    emit checkFinished(result);
    UpdatePresenter::current().present(result);
}
