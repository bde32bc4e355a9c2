// SIGTERM and SIGINT raised in the test process itself: heard in the event
// loop while the object lives, the handlers before it back once it is gone.
#include "platform/TerminationSignals.h"

#include <QSignalSpy>

#include <gtest/gtest.h>

#include <csignal>
#include <memory>

namespace {

// A signal handler may portably write an object of this type. It stays 0 while another handler
// stands in for countSignal.
volatile sig_atomic_t counted = 0;
void countSignal(int) { counted = counted + 1; }

// install() answers with either the object or a QString that says why there is none. A failure is
// recorded here and null returned, so a caller that uses the object has to stop on null itself.
std::unique_ptr<TerminationSignals> installed()
{
    auto install = TerminationSignals::install();
    if (const auto* reason = std::get_if<QString>(&install)) {
        ADD_FAILURE() << reason->toStdString();
        return nullptr;
    }
    // std::get yields a reference to the pointer inside the variant, and a unique_ptr cannot be
    // copied out of it.
    return std::move(std::get<std::unique_ptr<TerminationSignals>>(install));
}

using Handler = void (*)(int);

Handler handlerOf(int signalNumber)
{
    // With null for the new action, sigaction just reports the current one, so asking changes
    // nothing.
    struct sigaction current {};
    ::sigaction(signalNumber, nullptr, &current);
    return current.sa_handler;
}

// The test's own handler for SIGTERM, the default one for SIGINT, as the process had them.
class TerminationHandlers : public testing::Test {
protected:
    // Whatever the test runner had set is saved first, so the tests start from two known and
    // different handlers.
    void SetUp() override
    {
        counted = 0;
        struct sigaction counting {};
        counting.sa_handler = countSignal;
        sigemptyset(&counting.sa_mask);
        ::sigaction(SIGTERM, &counting, &originalTerm);
        struct sigaction defaults {};
        defaults.sa_handler = SIG_DFL;
        ::sigaction(SIGINT, &defaults, &originalInt);
    }
    void TearDown() override
    {
        ::sigaction(SIGTERM, &originalTerm, nullptr);
        ::sigaction(SIGINT, &originalInt, nullptr);
    }
    struct sigaction originalTerm {}, originalInt {};
};

TEST_F(TerminationHandlers, EachSignalIsHeardInTheEventLoopAndTheProcessLivesOn)
{
    const auto stops = installed();
    ASSERT_TRUE(stops);
    QSignalSpy received(stops.get(), &TerminationSignals::received);
    // The handler runs within raise(): both are in the pipe before the loop reads it.
    ASSERT_EQ(std::raise(SIGTERM), 0);
    ASSERT_EQ(std::raise(SIGINT), 0);
    // wait() returns after the first emission. A count of 2 right after it means both signals came
    // out of one reading of the pipe.
    ASSERT_TRUE(received.wait(5000));
    ASSERT_EQ(received.count(), 2);
    EXPECT_EQ(received.at(0).at(0).toInt(), SIGTERM);
    EXPECT_EQ(received.at(1).at(0).toInt(), SIGINT);
    EXPECT_EQ(counted, 0);
}

TEST_F(TerminationHandlers, ThePreviousHandlersAreBackOnceTheObjectIsGone)
{
    // The object is destroyed within this statement, before the handlers are looked at.
    installed().reset();
    EXPECT_EQ(handlerOf(SIGTERM), &countSignal);
    EXPECT_EQ(handlerOf(SIGINT), SIG_DFL);
    // Only SIGTERM is raised: SIGINT is back at its default, which would end the test process.
    ASSERT_EQ(std::raise(SIGTERM), 0);
    EXPECT_EQ(counted, 1);
}

TEST_F(TerminationHandlers, ASignalTheProcessIgnoresStaysIgnored)
{
    struct sigaction ignoring {};
    ignoring.sa_handler = SIG_IGN;
    ::sigaction(SIGINT, &ignoring, nullptr);
    const auto stops = installed();
    ASSERT_TRUE(stops);
    EXPECT_EQ(handlerOf(SIGINT), SIG_IGN);
    // Ignoring is judged for each signal by itself: SIGTERM is still taken over.
    EXPECT_NE(handlerOf(SIGTERM), &countSignal);
}

TEST_F(TerminationHandlers, TheLatestObjectHearsThemAndTheEarlierOneAgainOnceItIsGone)
{
    const auto outer = installed();
    ASSERT_TRUE(outer);
    QSignalSpy outerReceived(outer.get(), &TerminationSignals::received);
    {
        const auto inner = installed();
        ASSERT_TRUE(inner);
        QSignalSpy innerReceived(inner.get(), &TerminationSignals::received);
        ASSERT_EQ(std::raise(SIGTERM), 0);
        EXPECT_TRUE(innerReceived.wait(5000));
    }
    // The inner wait ran the event loop, so a signal passed on to the outer object could have
    // shown by now.
    EXPECT_EQ(outerReceived.count(), 0);
    ASSERT_EQ(std::raise(SIGTERM), 0);
    EXPECT_TRUE(outerReceived.wait(5000));
    EXPECT_EQ(counted, 0);
}

} // namespace
