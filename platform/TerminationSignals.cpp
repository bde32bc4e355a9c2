#include "platform/TerminationSignals.h"

#include <QSocketNotifier>

#include <atomic>
#include <cerrno>
#include <utility>

#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

namespace {

constexpr std::array<int, 2> kTerminationSignals = {SIGINT, SIGTERM};

// The pipe the handler writes to; -1 while no object listens.
std::atomic<int> handlerPipe{-1};
static_assert(std::atomic<int>::is_always_lock_free, "the handler reads it");

// Async-signal-safe: a write to a non-blocking pipe, errno kept.
void writeSignal(int signalNumber)
{
    const int savedErrno = errno;
    const int fd = handlerPipe.load();
    const auto byte = static_cast<unsigned char>(signalNumber);
    if (fd >= 0 && ::write(fd, &byte, 1) != 1) {
        // Full: the unread bytes tell of a stop already.
    }
    errno = savedErrno;
}

} // namespace

std::variant<std::unique_ptr<TerminationSignals>, QString> TerminationSignals::install()
{
    int ends[2];
    if (::pipe2(ends, O_NONBLOCK | O_CLOEXEC) != 0)
        return qt_error_string(errno);
    return std::unique_ptr<TerminationSignals>(new TerminationSignals(FileDescriptor(ends[0]), FileDescriptor(ends[1])));
}

TerminationSignals::TerminationSignals(FileDescriptor readEnd, FileDescriptor writeEnd)
    : _readEnd(std::move(readEnd)), _writeEnd(std::move(writeEnd)),
      _notifier(new QSocketNotifier(_readEnd.get(), QSocketNotifier::Read, this)),
      _previousWriteEnd(handlerPipe.exchange(_writeEnd.get()))
{
    connect(_notifier, &QSocketNotifier::activated, this, &TerminationSignals::readSignals);
    struct sigaction action {};
    action.sa_handler = writeSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART; // the program's own calls go on; the event loop hears the stop
    // One the process was started ignoring stays ignored, as SIGINT is for a
    // shell's background job.
    for (size_t i = 0; i < kTerminationSignals.size(); ++i)
        if (::sigaction(kTerminationSignals[i], nullptr, &_previousActions[i]) == 0 &&
            _previousActions[i].sa_handler != SIG_IGN)
            ::sigaction(kTerminationSignals[i], &action, nullptr);
}

TerminationSignals::~TerminationSignals()
{
    for (size_t i = 0; i < kTerminationSignals.size(); ++i)
        ::sigaction(kTerminationSignals[i], &_previousActions[i], nullptr);
    handlerPipe.store(_previousWriteEnd);
}

bool TerminationSignals::pending() const
{
    pollfd readable{_readEnd.get(), POLLIN, 0};
    return ::poll(&readable, 1, 0) > 0 && (readable.revents & POLLIN) != 0;
}

void TerminationSignals::readSignals()
{
    unsigned char bytes[16];
    ssize_t length;
    while ((length = ::read(_readEnd.get(), bytes, sizeof bytes)) > 0)
        for (ssize_t i = 0; i < length; ++i)
            emit received(bytes[i]);
}
