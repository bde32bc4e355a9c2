// SIGINT and SIGTERM as a Qt signal, so that a command asked to stop can
// finish the file in hand first: while an object lives, the process survives
// them and the object tells of each in the event loop (through a pipe the
// handler writes to); one the process ignores stays ignored. Destroyed, it
// gives back the handlers that were there before. Objects that overlap are destroyed in the reverse order of their
// creation; the latest one hears the signals.
#pragma once

#include "platform/FileDescriptor.h"

#include <QObject>
#include <QString>

#include <array>
#include <memory>
#include <variant>

#include <signal.h>

class QSocketNotifier;

class TerminationSignals : public QObject {
    Q_OBJECT
public:
    // The handlers installed, or why not (no pipe to be had).
    static std::variant<std::unique_ptr<TerminationSignals>, QString> install();
    ~TerminationSignals() override;

    // Whether a signal has arrived that the event loop has not told yet: work
    // in hand (a queue of it) can stop before the loop comes round.
    bool pending() const;

signals:
    // SIGINT or SIGTERM arrived.
    void received(int signalNumber);

private:
    TerminationSignals(FileDescriptor readEnd, FileDescriptor writeEnd);
    void readSignals();

    FileDescriptor _readEnd;
    FileDescriptor _writeEnd;
    QSocketNotifier* _notifier;
    int _previousWriteEnd;
    std::array<struct sigaction, 2> _previousActions{};
};
