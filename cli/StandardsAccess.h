// The database a command works on and the standard it names, as every command
// that keeps standards finds them; what goes wrong is said on err.
#pragma once

#include "cli/Arguments.h"
#include "standards/Database.h"
#include "standards/StandardsStore.h"

#include <QTextStream>

#include <memory>
#include <optional>

class UserDefaults;

namespace cli {

// --database, else the preference database, else the default file.
std::unique_ptr<Database> databaseOf(const Arguments& options, const UserDefaults& defaults, QTextStream& err);
// The current version of the name.
std::optional<Standard> currentStandard(const StandardsStore& store, const QString& name, QTextStream& err);

} // namespace cli
