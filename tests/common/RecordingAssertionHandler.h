// Records failed assertions and returns, as a lenient handler may; installed
// while it lives.
#pragma once

#include "platform/AssertionHandler.h"

#include <QString>

#include <vector>

struct AssertionFailure {
    QString method, receiver, sourceUnit, description;
};

class RecordingAssertionHandler : public AssertionHandler {
public:
    RecordingAssertionHandler() { AssertionHandler::setCurrent(this); }
    ~RecordingAssertionHandler() override { AssertionHandler::setCurrent(nullptr); }
    RecordingAssertionHandler(const RecordingAssertionHandler&) = delete;
    RecordingAssertionHandler& operator=(const RecordingAssertionHandler&) = delete;
    void handleFailureInMethod(const QString& method, const QString& receiver, const QString& sourceUnit, int,
                               const QString& description) override
    {
        failures.push_back({method, receiver, sourceUnit, description});
    }
    std::vector<AssertionFailure> failures;
};
