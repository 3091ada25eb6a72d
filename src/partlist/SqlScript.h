#pragma once

// Runs a script of SQL statements (the catalogue source in data/, fixtures of
// the tests) on a connection, in one transaction.

#include <QSqlDatabase>
#include <QString>
#include <QStringList>

// Statements end with ';' outside quotes; "--" comments run to the end of
// the line. Quotes may hold ';' and doubled quotes.
QStringList SplitSqlScript(const QString& script);

// All statements or none: on failure rolls back and returns false with the
// failing statement and the driver's text in `error`.
bool ExecuteSqlScript(QSqlDatabase& db, const QString& script, QString* error = nullptr);
