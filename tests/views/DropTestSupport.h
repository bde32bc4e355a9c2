// Drags sent to a drop view as the window system sends them, a delegate that
// records what it is given, and the beep and the log caught for a test.
#pragma once

#include "platform/gui/Feedback.h"
#include "tests/LogCapture.h"
#include "views/KPFileDropView.h"

#include <QCoreApplication>
#include <QDir>
#include <QDragEnterEvent>
#include <QDragLeaveEvent>
#include <QDragMoveEvent>
#include <QDropEvent>
#include <QFile>
#include <QMimeData>
#include <QStringList>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <set>
#include <vector>

namespace droptest {

using Method = KPFileDropDelegate::Method;

struct Delivery {
    Method method = Method::dropViewTakeFiles;
    std::optional<QList<QUrl>> urls;
    int images = 0;
    QString cxf; // the CxF data of a pasteboard taken whole
    bool hadSender = false;
};

class RecordingDelegate : public KPFileDropDelegate {
public:
    explicit RecordingDelegate(std::set<Method> implemented) : implemented_(std::move(implemented)) {}

    bool respondsTo(Method method) const override { return implemented_.count(method) != 0; }

    bool dropViewCanTakeDataFromPasteboard(KPFileDropView*, const Pasteboard&, const QDropEvent* sender) override
    {
        askedWithSender.push_back(sender != nullptr);
        return canTake;
    }
    void dropViewTakeDataFromPasteboard(KPFileDropView*, const Pasteboard& pasteboard,
                                        const QDropEvent* sender) override
    {
        Delivery& delivery = record(Method::dropViewTakeDataFromPasteboard, std::nullopt);
        delivery.cxf = pasteboard.stringForType(QStringLiteral("com.xrite.cxf"));
        delivery.hadSender = sender != nullptr;
    }
    void dropViewTakeFiles(KPFileDropView*, const std::optional<QList<QUrl>>& files) override
    {
        record(Method::dropViewTakeFiles, files);
    }
    void dropViewTakeFolders(KPFileDropView*, const QList<QUrl>& folders) override
    {
        record(Method::dropViewTakeFolders, folders);
    }
    void dropViewTakeFilesAndFolders(KPFileDropView*, const QList<QUrl>& files) override
    {
        record(Method::dropViewTakeFilesAndFolders, files);
    }
    void dropViewTakeImages(KPFileDropView*, const QList<QImage>& images) override
    {
        record(Method::dropViewTakeImages, std::nullopt).images = static_cast<int>(images.size());
    }

    bool canTake = false;
    std::vector<bool> askedWithSender;
    std::vector<Delivery> deliveries;

private:
    Delivery& record(Method method, const std::optional<QList<QUrl>>& urls)
    {
        Delivery& delivery = deliveries.emplace_back();
        delivery.method = method;
        delivery.urls = urls;
        return delivery;
    }

    std::set<Method> implemented_;
};

class CountingFeedback : public Feedback {
public:
    void beep() override { ++beeps; }
    void runAlert(const QString&, const QString&, const QString&, const QString&) override { ++alerts; }
    bool runAlertOffering(const QString&, const QString&, const QString&, const QString&, const QString&) override
    {
        ++alerts;
        return false;
    }
    int beeps = 0;
    int alerts = 0;
};

// A drag entering the view; the answered operation, IgnoreAction for a refusal.
inline Qt::DropAction enter(KPFileDropView& view, const QMimeData& data,
                            Qt::DropActions offered = Qt::CopyAction | Qt::MoveAction)
{
    QDragEnterEvent event(QPoint(10, 10), offered, &data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(&view, &event);
    return event.isAccepted() ? event.dropAction() : Qt::IgnoreAction;
}

inline void move(KPFileDropView& view, const QMimeData& data)
{
    QDragMoveEvent event(QPoint(20, 20), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(&view, &event);
}

inline void leave(KPFileDropView& view)
{
    QDragLeaveEvent event;
    QCoreApplication::sendEvent(&view, &event);
}

// True when the view reports success.
inline bool drop(KPFileDropView& view, const QMimeData& data)
{
    QDropEvent event(QPointF(10, 10), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(&view, &event);
    return event.isAccepted();
}

// Entering and, when accepted, dropping: what a user's drag does.
inline bool enterAndDrop(KPFileDropView& view, const QMimeData& data)
{
    if (enter(view, data) == Qt::IgnoreAction)
        return false;
    move(view, data);
    return drop(view, data);
}

inline QString writeFile(const QDir& dir, const QString& name, const QByteArray& contents)
{
    QFile file(dir.filePath(name));
    if (file.open(QIODevice::WriteOnly))
        file.write(contents);
    return file.fileName();
}

inline QList<QUrl> fileURLs(const QStringList& paths)
{
    QList<QUrl> urls;
    for (const QString& path : paths)
        urls << QUrl::fromLocalFile(path);
    return urls;
}

// What a file manager puts on a drag of files: their URLs and their paths as text.
inline std::unique_ptr<QMimeData> fileManagerDrag(const QStringList& paths)
{
    auto data = std::make_unique<QMimeData>();
    data->setUrls(fileURLs(paths));
    data->setText(paths.join(QLatin1Char('\n')));
    return data;
}

inline const QByteArray kCxFDocument = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<CxF/>\n";

// Every test gets its own beep and leaves the desktop's in place afterwards.
class DropViewTest : public testing::Test {
protected:
    void SetUp() override { Feedback::setCurrent(&feedback); }
    void TearDown() override { Feedback::setCurrent(nullptr); }

    CountingFeedback feedback;
    QTemporaryDir folder;
    QDir dir{folder.path()};
    KPFileDropView view;
};

} // namespace droptest
