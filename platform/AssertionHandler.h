// Programming errors. A failed assertion goes to the current handler with the
// operation, what it was asked of, the source unit and line, and a description.
// The default handler throws std::logic_error; an operation whose handler
// returns carries on as its own text says.
#pragma once

#include <QString>

class AssertionHandler {
public:
    virtual ~AssertionHandler() = default;
    // method: the operation's name; receiver: the class or object it was asked of.
    virtual void handleFailureInMethod(const QString& method, const QString& receiver, const QString& sourceUnit,
                                       int line, const QString& description) = 0;

    // The throwing default, unless a replacement is installed.
    static AssertionHandler& current();
    // Installs a replacement (not owned); nullptr restores the default.
    static void setCurrent(AssertionHandler* replacement);
};
