#include "views/KPFileDropView.h"

#include "Common/Invocation.h"
#include "Common/ObjectExtras.h"
#include "Common/gui/PasteboardExtras.h"
#include "platform/gui/Feedback.h"
#include "platform/TypeIdentifiers.h"

#include <QAction>
#include <QCoreApplication>
#include <QDragEnterEvent>
#include <QDragLeaveEvent>
#include <QDropEvent>
#include <QFileInfo>
#include <QTimer>
#include <QtDebug>

#include <optional>

namespace {

using namespace TypeIdentifiers;
using Method = KPFileDropDelegate::Method;

constexpr int kPollIntervalMilliseconds = 100;
constexpr std::uint64_t kPollAttempts = 100;

struct ModeMessages {
    const char* one;
    const char* many;
};

std::optional<ModeMessages> messagesOfMode(std::int64_t mode)
{
    switch (mode) {
    case KPFileDropView::Files:
        return ModeMessages{QT_TRANSLATE_NOOP("KPFileDropView", "Drop a file here"),
                            QT_TRANSLATE_NOOP("KPFileDropView", "Drop files here")};
    case KPFileDropView::Folders:
        return ModeMessages{QT_TRANSLATE_NOOP("KPFileDropView", "Drop a folder here"),
                            QT_TRANSLATE_NOOP("KPFileDropView", "Drop folders here")};
    case KPFileDropView::FilesAndFolders:
        return ModeMessages{QT_TRANSLATE_NOOP("KPFileDropView", "Drop a file or folder here"),
                            QT_TRANSLATE_NOOP("KPFileDropView", "Drop files or folders here")};
    case KPFileDropView::Images:
        return ModeMessages{QT_TRANSLATE_NOOP("KPFileDropView", "Drop an image here"),
                            QT_TRANSLATE_NOOP("KPFileDropView", "Drop images here")};
    default:
        return std::nullopt;
    }
}

struct DropViewText {
    Q_DECLARE_TR_FUNCTIONS(KPFileDropView)
};

// The view only ever reads what is dropped: a Move would let the source delete
// its file.
void takeAsCopy(QDropEvent& event)
{
    event.setDropAction(Qt::CopyAction);
    event.accept();
}

bool isPromised(const Pasteboard& pasteboard)
{
    return pasteboard.canReadItemWithDataConformingToTypes(
        {kPasteboardTypeFilePromiseContent, kPasteboardTypeFileURLPromise});
}

bool isRegularFileAt(const QString& path)
{
    const QFileInfo file(path);
    return file.exists() && !file.isDir();
}

} // namespace

bool KPFileDropDelegate::dropViewCanTakeDataFromPasteboard(KPFileDropView*, const Pasteboard&, const QDropEvent*)
{
    return false;
}

void KPFileDropDelegate::dropViewTakeDataFromPasteboard(KPFileDropView*, const Pasteboard&, const QDropEvent*) {}

void KPFileDropDelegate::dropViewTakeFiles(KPFileDropView*, const std::optional<QList<QUrl>>&) {}

void KPFileDropDelegate::dropViewTakeFolders(KPFileDropView*, const QList<QUrl>&) {}

void KPFileDropDelegate::dropViewTakeFilesAndFolders(KPFileDropView*, const QList<QUrl>&) {}

void KPFileDropDelegate::dropViewTakeImages(KPFileDropView*, const QList<QImage>&) {}

KPFileDropView::KPFileDropView(QWidget* parent)
    : QWidget(parent),
      message_(QStringLiteral("Drop a file here")),
      primaryColor_(QColor::fromRgbF(1.0 / 3, 1.0 / 3, 1.0 / 3))
{
    // Every drag reaches the view, even one it refuses: entering must cancel
    // a pending poll. Refusing is acceptsDrop's and the entry's business.
    setAcceptDrops(true);
}

KPFileDropView::~KPFileDropView() { cancelPromisedFileTimer(); }

void KPFileDropView::setDragInProgress(bool inProgress)
{
    if (inProgress == dragInProgress_)
        return;
    dragInProgress_ = inProgress;
    update();
}

void KPFileDropView::setAcceptsDrop(bool accepts)
{
    if (accepts == acceptsDrop_)
        return;
    acceptsDrop_ = accepts;
    update();
}

void KPFileDropView::setMessage(const QString& message)
{
    message_ = message;
    update();
}

void KPFileDropView::setAcceptableDragCount(quint64 count)
{
    acceptableDragCount_ = count;
    updateMessageForMode();
}

void KPFileDropView::setAcceptableDragUTIs(const QStringList& types)
{
    acceptableDragUTIs_ = types;
    registeredTypes_ = ByTypeIdentifiers;
}

void KPFileDropView::registerForDraggedFiles()
{
    registerTypes({kUTTypeFileURL, kPasteboardTypeFileURLPromise, kPasteboardTypeFilePromiseContent}, Files);
}

void KPFileDropView::registerForDraggedFolders() { registerTypes({kUTTypeFileURL}, Folders); }

void KPFileDropView::registerForDraggedFilesAndFolders()
{
    registerTypes({kUTTypeFileURL, kPasteboardTypeFileURLPromise, kPasteboardTypeFilePromiseContent},
                  FilesAndFolders);
}

void KPFileDropView::registerForDraggedImages() { registerTypes({kUTTypeFileURL, kUTTypeImage}, Images); }

void KPFileDropView::registerTypes(const QStringList& types, RegistrationMode mode)
{
    setAcceptableDragUTIs(types);
    registeredTypes_ = mode;
    updateMessageForMode();
}

// Mode 0 keeps whatever message the creator set.
void KPFileDropView::updateMessageForMode()
{
    if (const std::optional<ModeMessages> messages = messagesOfMode(registeredTypes_))
        setMessage(DropViewText::tr(acceptableDragCount_ == 1 ? messages->one : messages->many));
}

bool KPFileDropView::responds(Method method) const { return dragDelegate_ && dragDelegate_->respondsTo(method); }

bool KPFileDropView::canTakeDataFromPasteboard(const Pasteboard& pasteboard, const QDropEvent* sender)
{
    if (responds(Method::dropViewCanTakeDataFromPasteboard))
        return dragDelegate_->dropViewCanTakeDataFromPasteboard(this, pasteboard, sender);
    return canTakeByMode(pasteboard);
}

bool KPFileDropView::canTakeByMode(const Pasteboard& pasteboard) const
{
    switch (registeredTypes_) {
    case Files:
        return pasteboard.canReadURLs(KPExtras::classReadingOptionsForFileURLs()) || isPromised(pasteboard);
    case Folders:
        return pasteboard.canReadURLs(KPExtras::classReadingOptionsForFolderURLs());
    case FilesAndFolders:
        return pasteboard.canReadURLs(KPExtras::classReadingOptionsForFileAndFolderURLs()) || isPromised(pasteboard);
    case Images:
        return pasteboard.canReadURLs(KPExtras::classReadingOptionsForImageFileURLs()) || pasteboard.canReadImages();
    default:
        return pasteboard.canReadItemWithDataConformingToTypes(acceptableDragUTIs_);
    }
}

void KPFileDropView::takeDataFromPasteboard(const Pasteboard& pasteboard, const QDropEvent* sender)
{
    if (responds(Method::dropViewTakeDataFromPasteboard)) {
        dragDelegate_->dropViewTakeDataFromPasteboard(this, pasteboard, sender);
        return;
    }
    switch (registeredTypes_) {
    case Files:
        takeFileURLs(pasteboard, KPExtras::classReadingOptionsForFileURLs(), Method::dropViewTakeFiles, sender);
        break;
    case Folders:
        takeFileURLs(pasteboard, KPExtras::classReadingOptionsForFolderURLs(), Method::dropViewTakeFolders, sender);
        break;
    case FilesAndFolders:
        takeFileURLs(pasteboard, KPExtras::classReadingOptionsForFileAndFolderURLs(),
                     Method::dropViewTakeFilesAndFolders, sender);
        break;
    case Images:
        takeImages(pasteboard);
        break;
    default:
        Feedback::current().beep();
        qWarning().noquote() << "No delegate method implemented to accept the specified drag types";
        break;
    }
}

// Files and files-and-folders fall back on a promise when no URL passes the
// options; folders never do.
void KPFileDropView::takeFileURLs(const Pasteboard& pasteboard, const URLReadingOptions& options, Method method,
                                  const QDropEvent* sender)
{
    if (!responds(method))
        return;
    const QList<QUrl> urls = pasteboard.readURLs(options);
    if (!KPExtras::isNotEmpty(urls)) {
        if (method != Method::dropViewTakeFolders)
            followPromise(pasteboard, sender);
        return;
    }
    if (method == Method::dropViewTakeFiles)
        dragDelegate_->dropViewTakeFiles(this, urls);
    else if (method == Method::dropViewTakeFolders)
        dragDelegate_->dropViewTakeFolders(this, urls);
    else
        dragDelegate_->dropViewTakeFilesAndFolders(this, urls);
}

// Image files that do not load are skipped; image data is read only when no
// image file is dropped.
void KPFileDropView::takeImages(const Pasteboard& pasteboard)
{
    if (!responds(Method::dropViewTakeImages))
        return;
    QList<QImage> images;
    const QList<QUrl> urls = pasteboard.readURLs(KPExtras::classReadingOptionsForImageFileURLs());
    for (const QUrl& url : urls) {
        const QImage image(url.toLocalFile());
        if (!image.isNull())
            images << image;
    }
    if (!KPExtras::isNotEmpty(urls))
        images = pasteboard.readImages();
    if (KPExtras::isNotEmpty(images))
        dragDelegate_->dropViewTakeImages(this, images);
}

// A promised file always arrives through dropViewTakeFiles, so a delegate that
// lacks it (one that takes only files and folders) is never sent the poll.
void KPFileDropView::followPromise(const Pasteboard& pasteboard, const QDropEvent* sender)
{
    if (!responds(Method::dropViewTakeFiles))
        return;
    if (const std::optional<QUrl> promised = KPExtras::readFileURLPromiseOfType(pasteboard, {}, sender))
        pollForPromisedFileAtPath(promised->toLocalFile());
}

void KPFileDropView::pollForPromisedFileAtPath(const QString& path)
{
    cancelPromisedFileTimer();
    if (isRegularFileAt(path)) {
        counter = 0;
        if (dragDelegate_)
            dragDelegate_->dropViewTakeFiles(this, QList<QUrl>{QUrl::fromLocalFile(path)});
        return;
    }
    if (counter < kPollAttempts) {
        ++counter;
        schedulePoll(path);
        return;
    }
    counter = 0;
    if (dragDelegate_)
        dragDelegate_->dropViewTakeFiles(this, std::nullopt);
}

void KPFileDropView::schedulePoll(const QString& path)
{
    const std::optional<Invocation> poll =
        KPExtras::invocationWithTarget(this, "pollForPromisedFileAtPath(QString)", {path});
    if (!poll)
        return;
    auto* timer = new QTimer(this);
    timer->setSingleShot(true);
    timer->setInterval(kPollIntervalMilliseconds);
    connect(timer, &QTimer::timeout, this, [poll] { poll->invoke(); });
    promisedFileTimer_ = timer;
    timer->start();
}

// A cancelled poll leaves the shared count alone: only a delivery or the
// time-out resets it.
void KPFileDropView::cancelPromisedFileTimer()
{
    if (!promisedFileTimer_)
        return;
    promisedFileTimer_->stop();
    promisedFileTimer_->deleteLater();
    promisedFileTimer_ = nullptr;
}

bool KPFileDropView::validateUserInterfaceItem(const QAction& item)
{
    return item.property(kCommandProperty).toString() == QLatin1String(kPasteCommand) &&
           canTakeDataFromPasteboard(Pasteboard::general(), nullptr);
}

void KPFileDropView::dragEnterEvent(QDragEnterEvent* event)
{
    cancelPromisedFileTimer();
    if (!isAcceptableDrag(*event)) {
        event->ignore();
        return;
    }
    setDragInProgress(true);
    takeAsCopy(*event);
}

bool KPFileDropView::isAcceptableDrag(QDragEnterEvent& event)
{
    const Pasteboard pasteboard(event.mimeData());
    return acceptsDrop_ && event.possibleActions().testFlag(Qt::CopyAction) &&
           static_cast<quint64>(pasteboard.items().size()) <= acceptableDragCount_ &&
           canTakeDataFromPasteboard(pasteboard, &event);
}

void KPFileDropView::dragLeaveEvent(QDragLeaveEvent* event)
{
    setDragInProgress(false);
    event->accept();
}

// Success whatever was delivered.
void KPFileDropView::dropEvent(QDropEvent* event)
{
    takeDataFromPasteboard(Pasteboard(event->mimeData()), event);
    setDragInProgress(false);
    takeAsCopy(*event);
}
