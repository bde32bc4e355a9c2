// A drop target for files, folders, images, promised files or data of chosen
// type identifiers. It decides whether a drag is acceptable, highlights while
// an acceptable drag hovers, and hands what is dropped to its delegate in the
// form its registration mode asks for; it never opens a file itself. A file
// that a source only promises is polled for after the drop.
#pragma once

#include "platform/gui/Pasteboard.h"

#include <QColor>
#include <QImage>
#include <QList>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QUrl>
#include <QWidget>

#include <cstdint>
#include <optional>

class KPFileDropView;
class QAction;
class QDropEvent;
class QPaintEvent;
class QTimer;

// Every method is optional: the view calls one only when respondsTo answers
// true for it (the poll's deliveries excepted, see KPFileDropView).
class KPFileDropDelegate {
public:
    enum class Method {
        dropViewCanTakeDataFromPasteboard,
        dropViewTakeDataFromPasteboard,
        dropViewTakeFiles,
        dropViewTakeFolders,
        dropViewTakeFilesAndFolders,
        dropViewTakeImages,
    };

    virtual ~KPFileDropDelegate() = default;
    virtual bool respondsTo(Method method) const = 0;

    // The sender is the drag's event, or none for the validation of Paste.
    virtual bool dropViewCanTakeDataFromPasteboard(KPFileDropView* view, const Pasteboard& pasteboard,
                                                   const QDropEvent* sender);
    virtual void dropViewTakeDataFromPasteboard(KPFileDropView* view, const Pasteboard& pasteboard,
                                                const QDropEvent* sender);
    // None when a promised file did not appear in time.
    virtual void dropViewTakeFiles(KPFileDropView* view, const std::optional<QList<QUrl>>& files);
    virtual void dropViewTakeFolders(KPFileDropView* view, const QList<QUrl>& folders);
    virtual void dropViewTakeFilesAndFolders(KPFileDropView* view, const QList<QUrl>& files);
    virtual void dropViewTakeImages(KPFileDropView* view, const QList<QImage>& images);
};

class KPFileDropView : public QWidget {
    Q_OBJECT
    Q_PROPERTY(bool dragInProgress READ dragInProgress WRITE setDragInProgress)
    Q_PROPERTY(bool acceptsDrop READ acceptsDrop WRITE setAcceptsDrop)
    Q_PROPERTY(QString message READ message WRITE setMessage)
    Q_PROPERTY(quint64 acceptableDragCount READ acceptableDragCount WRITE setAcceptableDragCount)
    Q_PROPERTY(QStringList acceptableDragUTIs READ acceptableDragUTIs WRITE setAcceptableDragUTIs)
    Q_PROPERTY(bool showArrow READ showArrow WRITE setShowArrow)
    Q_PROPERTY(bool flipArrow READ flipArrow WRITE setFlipArrow)
    Q_PROPERTY(bool showBorder READ showBorder WRITE setShowBorder)
    Q_PROPERTY(bool drawMessageShadow READ drawMessageShadow WRITE setDrawMessageShadow)
    Q_PROPERTY(bool allowsDrag READ allowsDrag WRITE setAllowsDrag)
    Q_PROPERTY(QColor primaryColor READ primaryColor WRITE setPrimaryColor)
    Q_PROPERTY(QColor backgroundColor READ backgroundColor WRITE setBackgroundColor)

public:
    // What registeredTypes() answers.
    enum RegistrationMode : std::int64_t {
        ByTypeIdentifiers = 0,
        Files = 1,
        Folders = 2,
        FilesAndFolders = 3,
        Images = 4,
    };

    // The dynamic property of a QAction that names its command, and the
    // command validateUserInterfaceItem answers for.
    static constexpr char kCommandProperty[] = "command";
    static constexpr char kPasteCommand[] = "paste";

    explicit KPFileDropView(QWidget* parent = nullptr);
    ~KPFileDropView() override;

    KPFileDropDelegate* dragDelegate() const { return dragDelegate_; }
    // Not owned.
    void setDragDelegate(KPFileDropDelegate* delegate) { dragDelegate_ = delegate; }

    bool dragInProgress() const { return dragInProgress_; }
    void setDragInProgress(bool inProgress);
    bool acceptsDrop() const { return acceptsDrop_; }
    void setAcceptsDrop(bool accepts);
    QString message() const { return message_; }
    void setMessage(const QString& message);
    quint64 acceptableDragCount() const { return acceptableDragCount_; }
    void setAcceptableDragCount(quint64 count);
    QStringList acceptableDragUTIs() const { return acceptableDragUTIs_; }
    void setAcceptableDragUTIs(const QStringList& types);
    std::int64_t registeredTypes() const { return registeredTypes_; }

    bool showArrow() const { return showArrow_; }
    void setShowArrow(bool show) { showArrow_ = show; }
    bool flipArrow() const { return flipArrow_; }
    void setFlipArrow(bool flip) { flipArrow_ = flip; }
    bool showBorder() const { return showBorder_; }
    void setShowBorder(bool show) { showBorder_ = show; }
    bool drawMessageShadow() const { return drawMessageShadow_; }
    void setDrawMessageShadow(bool draw) { drawMessageShadow_ = draw; }
    // Kept for the creator; the view never consults it.
    bool allowsDrag() const { return allowsDrag_; }
    void setAllowsDrag(bool allows) { allowsDrag_ = allows; }
    QColor primaryColor() const { return primaryColor_; }
    void setPrimaryColor(const QColor& color) { primaryColor_ = color; }
    // Invalid for none.
    QColor backgroundColor() const { return backgroundColor_; }
    void setBackgroundColor(const QColor& color) { backgroundColor_ = color; }

    void registerForDraggedFiles();
    void registerForDraggedFolders();
    void registerForDraggedFilesAndFolders();
    void registerForDraggedImages();

    bool canTakeDataFromPasteboard(const Pasteboard& pasteboard, const QDropEvent* sender);
    void takeDataFromPasteboard(const Pasteboard& pasteboard, const QDropEvent* sender);
    // One step of the poll for a promised file. Whatever the mode, both of its
    // deliveries (the file, or none on the time-out) go to dropViewTakeFiles,
    // which a delegate that registers for promised files must implement.
    Q_INVOKABLE void pollForPromisedFileAtPath(const QString& path);

    // An action whose command is paste is enabled exactly when the clipboard
    // can be taken; every other action is disabled.
    bool validateUserInterfaceItem(const QAction& item);

protected:
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragLeaveEvent(QDragLeaveEvent* event) override;
    void dropEvent(QDropEvent* event) override;
    // The whole view is drawn afresh from its properties (KPFileDropViewDrawing.cpp).
    void paintEvent(QPaintEvent* event) override;

private:
    bool responds(KPFileDropDelegate::Method method) const;
    bool canTakeByMode(const Pasteboard& pasteboard) const;
    bool isAcceptableDrag(QDragEnterEvent& event);
    void registerTypes(const QStringList& types, RegistrationMode mode);
    void updateMessageForMode();
    void takeFileURLs(const Pasteboard& pasteboard, const URLReadingOptions& options,
                      KPFileDropDelegate::Method method, const QDropEvent* sender);
    void takeImages(const Pasteboard& pasteboard);
    void followPromise(const Pasteboard& pasteboard, const QDropEvent* sender);
    void schedulePoll(const QString& path);
    void cancelPromisedFileTimer();

    // The attempts of every view's poll, counted together.
    static inline std::uint64_t counter = 0;

    QPointer<QTimer> promisedFileTimer_;
    bool dragInProgress_ = false;
    QString message_;
    bool acceptsDrop_ = true;
    QStringList acceptableDragUTIs_;
    quint64 acceptableDragCount_ = 1;
    std::int64_t registeredTypes_ = ByTypeIdentifiers;
    KPFileDropDelegate* dragDelegate_ = nullptr;
    bool showArrow_ = true;
    bool flipArrow_ = false;
    bool showBorder_ = true;
    bool drawMessageShadow_ = true;
    bool allowsDrag_ = false;
    QColor primaryColor_;
    QColor backgroundColor_;
};
