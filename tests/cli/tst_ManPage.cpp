// The manual page kesta-cli(1) against the program: every command its usage
// lists has an entry, so the page cannot fall behind a new command.

#include "cli/Cli.h"
#include "support/TestSupport.h"

#include <QFile>
#include <QRegularExpression>
#include <QTest>
#include <QTextStream>

using namespace Qt::StringLiterals;

class tst_ManPage : public QObject
{
    Q_OBJECT

private slots:
    void everyCommandHasAnEntry();
};

void tst_ManPage::everyCommandHasAnEntry()
{
    QString usage, errors;
    QTextStream out(&usage), err(&errors);
    QCOMPARE(RunKestaCli({u"kesta-cli"_s, u"--help"_s}, out, err), 0);
    out.flush();
    QStringList commands;
    bool listing = false;
    for (const QString& line : usage.split(u'\n')) {
        if (line.startsWith(u"Commands:"_s))
            listing = true;
        else if (listing && line.startsWith(u"  "_s))
            commands << line.trimmed().section(u' ', 0, 0);
        else if (listing)
            listing = false;
    }
    QVERIFY(commands.contains(u"report"_s));

    QFile file(testsupport::sourceDir() + u"/data/man/kesta-cli.1"_s);
    QVERIFY(file.open(QIODevice::ReadOnly | QIODevice::Text));
    const QString page = QString::fromUtf8(file.readAll());
    for (const QString& command : commands) {
        // An item of the COMMANDS section: .TP, then the command first.
        const QRegularExpression entry(u"\\.TP\\n\\.BI? \"?"_s +
                                       QRegularExpression::escape(command) + u"[ \"\\n]"_s);
        QVERIFY2(
            entry.match(page).hasMatch(),
            qPrintable(u"data/man/kesta-cli.1 has no entry for \"%1\"; add one"_s.arg(command)));
    }
}

QTEST_GUILESS_MAIN(tst_ManPage)
#include "tst_ManPage.moc"
