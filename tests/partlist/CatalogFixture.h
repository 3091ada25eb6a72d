#pragma once

// Small catalogues made by the tests: an SQL script run into <folder>/<file>.

#include <QString>

namespace fixture {

// False (with a warning in the test log) when the script fails.
bool makeDatabase(const QString& file, const QString& sql);

// The text of a file of the source tree (data/...).
QString sourceText(const QString& relativePath);

} // namespace fixture
