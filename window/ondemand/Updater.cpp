#include "window/ondemand/Updater.h"

#include "platform/UserDefaults.h"

#include <QApplication>
#include <QHostAddress>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLocale>
#include <QMessageBox>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QTimer>

#include <algorithm>
#include <utility>
#include <vector>

namespace {

constexpr int kMaximumRedirects = 5;

struct UpdaterText {
    Q_DECLARE_TR_FUNCTIONS(Updater)
};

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

UpdateCheckResult oversized(qint64 maxFeedBytes)
{
    return failure(UpdateCheckResult::NetworkError,
                   UpdaterText::tr("the feed is larger than %1")
                       .arg(QLocale().formattedDataSize(maxFeedBytes, 0, QLocale::DataSizeSIFormat)));
}

// Notes beyond the limit are cut there, never inside a surrogate pair.
QString shownNotes(const QString& notes, qsizetype maxLength)
{
    if (notes.size() <= maxLength)
        return notes;
    const qsizetype end = maxLength > 0 && notes.at(maxLength - 1).isHighSurrogate() ? maxLength - 1 : maxLength;
    return notes.left(end) + u'\u2026';
}

// The feed's answer against the running version.
UpdateCheckResult resultOfFeed(const QByteArray& body, const QString& currentVersion, const UpdateFeedLimits& limits)
{
    const QJsonDocument document = QJsonDocument::fromJson(body);
    const QJsonObject feed = document.object();
    const QJsonValue version = feed.value(u"version");
    const QJsonValue page = feed.value(u"url");
    const QJsonValue notes = feed.value(u"notes");
    if (!document.isObject() || !version.isString() || !page.isString() || !(notes.isString() || notes.isUndefined())
        || version.toString().size() > limits.maxVersionLength || page.toString().size() > limits.maxReleaseURLLength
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
    result.notes = shownNotes(notes.toString(), limits.maxNotesLength);
    return result;
}

// The host is named in its ASCII form, so that a look-alike name cannot pass
// for another.
QString linkTo(const QString& page)
{
    const QString escaped = page.toHtmlEscaped();
    const QString host = QUrl(page).host(QUrl::EncodeUnicode).toHtmlEscaped();
    return QStringLiteral("<a href=\"%1\">%1</a><br>").arg(escaped)
           + UpdaterText::tr("The link opens a page on %1.").arg(host);
}

class DesktopPresenter final : public UpdatePresenter {
public:
    // The box opens without a nested event loop, so a check that ends while
    // another box is open does not run inside it.
    void present(const UpdateCheckResult& result) override
    {
        const bool failed = result.outcome != UpdateCheckResult::UpToDate
            && result.outcome != UpdateCheckResult::NewerVersion && result.outcome != UpdateCheckResult::CheckRunning;
        auto* box = new QMessageBox(failed ? QMessageBox::Warning : QMessageBox::Information,
                                    QGuiApplication::applicationDisplayName(), QString(), QMessageBox::NoButton,
                                    QApplication::activeWindow());
        box->setAttribute(Qt::WA_DeleteOnClose);
        if (result.outcome == UpdateCheckResult::NewerVersion) {
            box->setTextFormat(Qt::RichText);
            box->setTextInteractionFlags(Qt::TextBrowserInteraction);
            // Everything from the feed is escaped: it may link only to its release page.
            box->setText(updateCheckMessage(result).toHtmlEscaped() + QStringLiteral("<br>") + linkTo(result.releasePage)
                         + QStringLiteral("<p>") + result.notes.toHtmlEscaped().replace(u'\n', QStringLiteral("<br>")));
        } else {
            box->setTextFormat(Qt::PlainText);
            box->setText(updateCheckMessage(result));
        }
        box->addButton(UpdaterText::tr("Ok"), QMessageBox::AcceptRole);
        box->open();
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
        return UpdaterText::tr("Labmatch is up to date.");
    case UpdateCheckResult::NewerVersion:
        return UpdaterText::tr("Labmatch %1 is available (you have %2).")
            .arg(result.latestVersion, QCoreApplication::applicationVersion());
    case UpdateCheckResult::NoFeed:
        return UpdaterText::tr("No update feed is configured.");
    case UpdateCheckResult::RefusedURL:
        return UpdaterText::tr("The update feed must be an https address, or http on this computer.");
    case UpdateCheckResult::NetworkError:
        return UpdaterText::tr("The update feed could not be read: %1").arg(result.detail);
    case UpdateCheckResult::MalformedFeed:
        return UpdaterText::tr("The update feed is not in the expected form.");
    case UpdateCheckResult::CheckRunning:
        return UpdaterText::tr("A check for updates is already running.");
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
        return UpdatePresenter::current().present(failure(UpdateCheckResult::CheckRunning));
    const QString address = defaults_.objectForKey(QString::fromLatin1(PrefKey_UpdateFeedURL)).toString().trimmed();
    if (address.isEmpty())
        return report(failure(UpdateCheckResult::NoFeed));
    const QUrl url(address, QUrl::StrictMode);
    if (!isPermittedFeedURL(url))
        return report(failure(UpdateCheckResult::RefusedURL));

    // Made on the first check: a network manager costs start-up time for a
    // command most launches never run.
    if (!network_) {
        network_ = new QNetworkAccessManager(this);
        deadline_ = new QTimer(this);
        deadline_->setSingleShot(true);
        connect(deadline_, &QTimer::timeout, this, [this] {
            abandonFetch(
                failure(UpdateCheckResult::NetworkError, UpdaterText::tr("the server did not answer in time")));
        });
    }
    visited_ = {url};
    deadline_->start(limits_.maxCheckDuration);
    fetch(url);
}

void Updater::fetch(const QUrl& url)
{
    QNetworkRequest request(url);
    // Redirects are followed here, one finished reply after another, so that
    // each target is judged and a loop is seen as one.
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::ManualRedirectPolicy);
    reply_ = network_->get(request);
    // Read as it arrives, so that an oversized feed is refused before more of it is kept.
    reply_->setReadBufferSize(limits_.maxFeedBytes + 1);
    connect(reply_, &QNetworkReply::metaDataChanged, this, &Updater::refuseDeclaredOversize);
    connect(reply_, &QNetworkReply::readyRead, this, &Updater::takeArrivedBytes);
    connect(reply_, &QNetworkReply::finished, this, &Updater::finishFetch);
}

void Updater::followRedirect(const QUrl& target)
{
    if (!isPermittedFeedURL(target))
        return endCheck(failure(UpdateCheckResult::RefusedURL));
    if (visited_.contains(target))
        return endCheck(failure(UpdateCheckResult::NetworkError, UpdaterText::tr("the server redirects in a loop")));
    if (visited_.size() > kMaximumRedirects)
        return endCheck(failure(UpdateCheckResult::NetworkError,
                                UpdaterText::tr("the server redirects more than %1 times").arg(kMaximumRedirects)));
    visited_.append(target);
    fetch(target);
}

void Updater::refuseDeclaredOversize()
{
    if (reply_->header(QNetworkRequest::ContentLengthHeader).toLongLong() > limits_.maxFeedBytes)
        abandonFetch(oversized(limits_.maxFeedBytes));
}

void Updater::takeArrivedBytes()
{
    body_ += reply_->readAll();
    if (body_.size() > limits_.maxFeedBytes)
        abandonFetch(oversized(limits_.maxFeedBytes));
}

void Updater::abandonFetch(const UpdateCheckResult& result)
{
    abandonedWith_ = result;
    reply_->abort(); // finishes the reply before it returns
}

void Updater::finishFetch()
{
    QNetworkReply* const reply = std::exchange(reply_, nullptr);
    reply->disconnect(this);
    reply->deleteLater();
    QByteArray body = std::exchange(body_, {});
    if (const std::optional<UpdateCheckResult> abandoned = std::exchange(abandonedWith_, std::nullopt))
        return endCheck(*abandoned);
    if (reply->error() != QNetworkReply::NoError)
        return endCheck(failure(UpdateCheckResult::NetworkError, reply->errorString()));
    if (const QUrl target = reply->attribute(QNetworkRequest::RedirectionTargetAttribute).toUrl(); !target.isEmpty())
        return followRedirect(reply->url().resolved(target));
    body += reply->readAll();
    if (body.size() > limits_.maxFeedBytes)
        return endCheck(oversized(limits_.maxFeedBytes));
    endCheck(resultOfFeed(body, QCoreApplication::applicationVersion(), limits_));
}

void Updater::endCheck(const UpdateCheckResult& result)
{
    deadline_->stop();
    report(result);
}

void Updater::report(const UpdateCheckResult& result)
{
    emit checkFinished(result);
    UpdatePresenter::current().present(result);
}
