#include "platform/AssertionHandler.h"

#include <stdexcept>

namespace {

class ThrowingAssertionHandler final : public AssertionHandler {
public:
    void handleFailureInMethod(const QString& method, const QString& receiver, const QString& sourceUnit, int line,
                               const QString& description) override
    {
        const QString what = QStringLiteral("Assertion failure in [%1 %2], %3:%4: %5")
                                 .arg(receiver, method, sourceUnit, QString::number(line), description);
        throw std::logic_error(what.toStdString());
    }
};

AssertionHandler* gReplacement = nullptr;

} // namespace

AssertionHandler& AssertionHandler::current()
{
    static ThrowingAssertionHandler throwing;
    return gReplacement ? *gReplacement : throwing;
}

void AssertionHandler::setCurrent(AssertionHandler* replacement) { gReplacement = replacement; }
