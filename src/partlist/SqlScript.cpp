/*
 * Cuts a script into statements with a character scan that tracks the open quote, then runs them
 * in order inside one transaction. A failed statement or commit rolls the transaction back; a
 * script without statements commits nothing and succeeds.
 */
#include "partlist/SqlScript.h"

#include <QSqlError>
#include <QSqlQuery>

QStringList SplitSqlScript(const QString& script)
{
    QStringList statements;
    QString current;
    QChar quote; // the open quote character, or null
    const qsizetype size = script.size();
    for (qsizetype i = 0; i < size; ++i) {
        const QChar c = script.at(i);
        if (!quote.isNull()) {
            current.append(c);
            if (c == quote)
                quote = QChar(); // a doubled quote reopens at the next character
            continue;
        }
        if (c == u'-' && i + 1 < size && script.at(i + 1) == u'-') {
            // Stops on the newline, which the loop's own step then skips; the newline added below
            // replaces it, so words on either side of the comment stay apart.
            while (i < size && script.at(i) != u'\n')
                ++i;
            current.append(u'\n');
            continue;
        }
        if (c == u'\'' || c == u'"') {
            quote = c;
            current.append(c);
            continue;
        }
        if (c == u';') {
            if (!current.trimmed().isEmpty())
                statements.append(current.trimmed());
            current.clear();
            continue;
        }
        current.append(c);
    }
    if (!current.trimmed().isEmpty())
        statements.append(current.trimmed());
    return statements;
}

bool ExecuteSqlScript(QSqlDatabase& db, const QString& script, QString* error)
{
    if (!db.transaction()) {
        if (error)
            *error = db.lastError().text();
        return false;
    }
    QSqlQuery query(db);
    for (const QString& statement : SplitSqlScript(script)) {
        if (!query.exec(statement)) {
            if (error)
                *error = statement.left(200) + QStringLiteral(": ") + query.lastError().text();
            // The error text is taken first. Finishing the query then releases its statement,
            // since an active one can keep some drivers from rolling back.
            query.finish();
            db.rollback();
            return false;
        }
    }
    query.finish();
    if (!db.commit()) {
        if (error)
            *error = db.lastError().text();
        db.rollback();
        return false;
    }
    return true;
}
