// The database a command works on and the standard it names, as every command
// that keeps standards finds them; what goes wrong is said on err.
#pragma once

#include "cli/Arguments.h"
#include "comparison/TableWriters.h"
#include "standards/Database.h"
#include "standards/StandardsStore.h"

#include <QTextStream>

#include <memory>
#include <optional>
#include <variant>

class UserDefaults;

namespace cli {

// --database, else the preference database, else the default file.
std::unique_ptr<Database> databaseOf(const Arguments& options, const UserDefaults& defaults, QTextStream& err);
// The current version of the name.
std::optional<Standard> currentStandard(const StandardsStore& store, const QString& name, QTextStream& err);

// Whether the database is read-only here, which is said on err: no trial can be recorded.
bool refusesTrials(const Database& database, QTextStream& err);

// A sample compared with the standard under its own choices, as check does it,
// and the trial that records it: the sample's absolute path and SHA-256, this
// host; the operator and the note are the caller's to add.
struct CheckedSample {
    ComparedBatch batch;
    bool passes;
    Trial trial;
};
CheckedSample checkSample(const Standard& standard, const Document& reference, const Document& sample,
                          const QString& sha256, const QDateTime& measured);

} // namespace cli
