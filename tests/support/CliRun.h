#pragma once

// Runs a kesta-cli command in-process and keeps what it wrote, for the tests
// that link kesta_cli_lib.

#include "cli/Cli.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QString>
#include <QStringList>
#include <QTextStream>

namespace testsupport {

struct TCliRun
{
    int code = -1;
    QString out;
    QString err;
    // What --json printed.
    QJsonObject json() const { return QJsonDocument::fromJson(out.toUtf8()).object(); }
};

// `arguments` without the program's name: {"report", file, "--json"}.
inline TCliRun RunCli(const QStringList& arguments)
{
    TCliRun r;
    QTextStream out(&r.out);
    QTextStream err(&r.err);
    r.code = RunKestaCli(QStringList{QStringLiteral("kesta-cli")} + arguments, out, err);
    out.flush();
    err.flush();
    return r;
}

} // namespace testsupport
