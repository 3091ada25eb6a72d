#include "plan/StrUtils.h"

#include <QTest>

class TestStrUtils : public QObject
{
    Q_OBJECT

private slots:
    void separators_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("separator");
        QTest::addColumn<QString>("before");
        QTest::addColumn<QString>("after");
        QTest::addColumn<QString>("lastAfter");
        QTest::newRow("dots") << "a.b.c"
                              << "."
                              << "a"
                              << "b.c"
                              << "c";
        QTest::newRow("absent") << "abc"
                                << "."
                                << "abc"
                                << ""
                                << "abc";
        QTest::newRow("at start") << ".abc"
                                  << "."
                                  << ""
                                  << "abc"
                                  << "abc";
        QTest::newRow("at end") << "abc."
                                << "."
                                << "abc"
                                << ""
                                << "";
        QTest::newRow("long separator") << "k=>v=>w"
                                        << "=>"
                                        << "k"
                                        << "v=>w"
                                        << "w";
        QTest::newRow("empty text") << ""
                                    << "."
                                    << ""
                                    << ""
                                    << "";
    }

    void separators()
    {
        QFETCH(QString, text);
        QFETCH(QString, separator);
        QFETCH(QString, before);
        QFETCH(QString, after);
        QFETCH(QString, lastAfter);
        QCOMPARE(StrBefore(text, separator), before);
        QCOMPARE(LStrBefore(text, separator), before);
        QCOMPARE(StrAfter(text, separator), after);
        QCOMPARE(LastStrAfter(text, separator), lastAfter);
    }

    void shortHelpersSeeOnly255Characters()
    {
        const QString longText = QString(300, QLatin1Char('x')) + QStringLiteral(".tail");
        QCOMPARE(StrBefore(longText, QStringLiteral(".")), QString(255, QLatin1Char('x')));
        QCOMPARE(LStrBefore(longText, QStringLiteral(".")), QString(300, QLatin1Char('x')));
        QCOMPARE(StrAfter(longText, QStringLiteral(".")), QString());
        QCOMPARE(LastStrAfter(longText, QStringLiteral(".")), QStringLiteral("tail"));

        const QString shortHead = QStringLiteral("a.") + QString(300, QLatin1Char('y'));
        QCOMPARE(StrAfter(shortHead, QStringLiteral(".")).size(), 253);
    }

    void names_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("name");
        QTest::newRow("mixed") << "hELLO"
                               << "Hello";
        QTest::newRow("one letter") << "q"
                                    << "Q";
        QTest::newRow("empty") << ""
                               << "";
        QTest::newRow("digits first") << "1ABC"
                                      << "1abc";
    }

    void names()
    {
        QFETCH(QString, text);
        QFETCH(QString, name);
        QCOMPARE(StrName(text), name);
        QCOMPARE(StrToName(text), name);
    }

    void fileNames_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("nameExt");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("ext");
        QTest::addColumn<QString>("dev");
        QTest::newRow("windows path") << "C:\\Plans\\Hall.GRD"
                                      << "\\Hall.GRD"
                                      << "\\Hall"
                                      << "GRD"
                                      << "C:";
        QTest::newRow("local path") << "/home/u/Hall.KVD"
                                    << "/Hall.KVD"
                                    << "/Hall"
                                    << "KVD"
                                    << "";
        QTest::newRow("drive only") << "C:Hall.bmp"
                                    << ":Hall.bmp"
                                    << ":Hall"
                                    << "bmp"
                                    << "C:Hall.bmp";
        QTest::newRow("bare name") << "Hall"
                                   << "Hall"
                                   << "Hall"
                                   << ""
                                   << "Hall";
        QTest::newRow("two dots") << "a.b.c"
                                  << "a.b.c"
                                  << "a"
                                  << "b.c"
                                  << "a.b.c";
        QTest::newRow("dot in folder") << "x.y\\z"
                                       << "\\z"
                                       << "\\z"
                                       << "y\\z"
                                       << "x.y";
        QTest::newRow("leading dot") << ".hidden"
                                     << ".hidden"
                                     << ".hidden"
                                     << "hidden"
                                     << ".hidden";
    }

    void fileNames()
    {
        QFETCH(QString, path);
        QFETCH(QString, nameExt);
        QFETCH(QString, name);
        QFETCH(QString, ext);
        QFETCH(QString, dev);
        QCOMPARE(StrFileNameExt(path), nameExt);
        QCOMPARE(StrFileName(path), name);
        QCOMPARE(StrFileExt(path), ext);
        QCOMPARE(StrFileDev(path), dev);
    }

    void intToStrEx_data()
    {
        QTest::addColumn<qlonglong>("number");
        QTest::addColumn<int>("width");
        QTest::addColumn<QString>("text");
        QTest::newRow("padded") << 7LL << 3 << "007";
        QTest::newRow("longer") << 1234LL << 3 << "1234";
        QTest::newRow("exact") << 123LL << 3 << "123";
        QTest::newRow("minus after padding") << -5LL << 4 << "00-5";
        QTest::newRow("zero width") << 0LL << 0 << "0";
        QTest::newRow("negative width") << 42LL << -3 << "42";
    }

    void intToStrEx()
    {
        QFETCH(qlonglong, number);
        QFETCH(int, width);
        QFETCH(QString, text);
        QCOMPARE(IntToStrEx(number, width), text);
    }

    void even_data()
    {
        QTest::addColumn<qlonglong>("number");
        QTest::addColumn<bool>("even");
        QTest::newRow("48") << 48LL << true;
        QTest::newRow("3") << 3LL << false;
        QTest::newRow("0") << 0LL << true;
        QTest::newRow("-2") << -2LL << true;
        QTest::newRow("-3") << -3LL << false;
    }

    void even()
    {
        QFETCH(qlonglong, number);
        QFETCH(bool, even);
        QCOMPARE(Even(number), even);
    }
};

QTEST_GUILESS_MAIN(TestStrUtils)
#include "tst_StrUtils.moc"
