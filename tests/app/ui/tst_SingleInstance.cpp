/*
 * Checks the lock of TSingleInstance inside one process and between processes. The program plays
 * both sides: main looks for "--hold" and "--start" first and goes to HoldLock or
 * StartLikeTheProgram, and otherwise runs the tests. StartHolder starts the same executable and
 * waits for the line "held", so a test goes on once the other process owns the lock. Closing the
 * holder's input ends it in order, while killing it leaves its lock file behind.
 */
#include "app/SingleInstance.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTest>

#include <cstdio>
#include <cstring>
#include <memory>
#include <unistd.h>

using namespace Qt::StringLiterals;

// This program is also its own second instance: started with "--hold FOLDER"
// it takes the lock and keeps it until its input closes; with "--start FOLDER"
// it does what the program's start does and says "running" when it goes on.
namespace {

int HoldLock(const QString& folder)
{
    TSingleInstance instance(folder);
    // Exit code 3 comes without the line "held", so StartHolder gives back null instead of a
    // process that holds nothing.
    if (!instance.TryAcquire())
        return 3;
    std::puts("held");
    // Standard output is a pipe here and is buffered in blocks. Without the flush "held" would
    // stay in the buffer while the loop below waits, and StartHolder would time out.
    std::fflush(stdout);
    char line[16];
    // fgets gives null when closeWriteChannel in the test ends the input. The function then
    // returns and the instance is destroyed in the normal way.
    while (std::fgets(line, sizeof line, stdin)) {
    }
    return 0;
}

// An empty folder: the program's own default place.
int StartLikeTheProgram(const QString& folder)
{
    TSingleInstance instance(folder);
    // A start that finds the lock taken prints nothing and still returns 0, so the tests tell the
    // two outcomes apart by the output alone.
    if (!instance.TryAcquire())
        return 0;
    std::puts("running");
    return 0;
}

} // namespace

class TestSingleInstance : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<QProcess> StartHolder(const QString& folder)
    {
        auto process = std::make_unique<QProcess>();
        process->start(QCoreApplication::applicationFilePath(), {u"--hold"_s, folder});
        if (!process->waitForStarted(30000) || !process->waitForReadyRead(30000))
            return nullptr;
        if (process->readLine().trimmed() != "held")
            return nullptr;
        // The caller owns the process. If a check fails and the test returns early, the destructor
        // of QProcess kills a holder that is still running.
        return process;
    }

private slots:
    void secondLockFailsWhileFirstIsHeld();
    void secondStartEndsSilently();
    void lockOfAnotherProcessIsRespected();
    void oldLockOfARunningProcessIsNotStale();
    void lockOfAProcessThatIsGoneIsTakenOver();
    void unusableFolderDoesNotStopTheProgram();
    void defaultPlace_data();
    void defaultPlace();
};

void TestSingleInstance::secondLockFailsWhileFirstIsHeld()
{
    QTemporaryDir dir;
    auto first = std::make_unique<TSingleInstance>(dir.path());
    QVERIFY(first->TryAcquire());
    QVERIFY(QFile::exists(first->LockFileName()));
    QVERIFY(first->TryAcquire()); // asking again keeps it

    TSingleInstance second(dir.path());
    QVERIFY(!second.TryAcquire());
    QVERIFY(!second.IsHeld());

    // Destroying the owner frees the lock, and the same second object that was refused above can
    // then take it.
    first.reset();
    QVERIFY(second.TryAcquire());
}

void TestSingleInstance::secondStartEndsSilently()
{
    QTemporaryDir dir;
    TSingleInstance running(dir.path());
    QVERIFY(running.TryAcquire());

    QProcess second;
    second.start(QCoreApplication::applicationFilePath(), {u"--start"_s, dir.path()});
    QVERIFY(second.waitForFinished(30000));
    QCOMPARE(second.exitStatus(), QProcess::NormalExit);
    QCOMPARE(second.exitCode(), 0);
    QCOMPARE(second.readAllStandardOutput(), QByteArray());
    QCOMPARE(second.readAllStandardError(), QByteArray());

    // Alone, the same start goes on.
    QTemporaryDir other;
    QProcess alone;
    alone.start(QCoreApplication::applicationFilePath(), {u"--start"_s, other.path()});
    QVERIFY(alone.waitForFinished(30000));
    QCOMPARE(alone.readAllStandardOutput().trimmed(), QByteArray("running"));
}

void TestSingleInstance::lockOfAnotherProcessIsRespected()
{
    QTemporaryDir dir;
    auto holder = StartHolder(dir.path());
    QVERIFY(holder);

    TSingleInstance instance(dir.path());
    QVERIFY(!instance.TryAcquire());

    holder->closeWriteChannel();
    QVERIFY(holder->waitForFinished(30000));
    QCOMPARE(holder->exitCode(), 0);
    QVERIFY(instance.TryAcquire());
}

void TestSingleInstance::oldLockOfARunningProcessIsNotStale()
{
    // The program keeps its lock for hours; age alone must not free it.
    QTemporaryDir dir;
    auto holder = StartHolder(dir.path());
    QVERIFY(holder);

    TSingleInstance instance(dir.path());
    QFile lockFile(instance.LockFileName());
    // ReadWrite opens the file without emptying it, so the holder's entry stays intact and just
    // the modification time changes, to two hours ago.
    QVERIFY(lockFile.open(QIODevice::ReadWrite));
    QVERIFY(lockFile.setFileTime(QDateTime::currentDateTime().addSecs(-7200),
                                 QFileDevice::FileModificationTime));
    lockFile.close();
    QVERIFY(!instance.TryAcquire());

    holder->closeWriteChannel();
    QVERIFY(holder->waitForFinished(30000));
}

void TestSingleInstance::lockOfAProcessThatIsGoneIsTakenOver()
{
    QTemporaryDir dir;
    auto holder = StartHolder(dir.path());
    QVERIFY(holder);
    // On Unix kill() sends SIGKILL, so the holder runs no destructor and its lock file stays, as
    // the exists check below confirms.
    holder->kill();
    QVERIFY(holder->waitForFinished(30000));

    TSingleInstance instance(dir.path());
    QVERIFY(QFile::exists(instance.LockFileName()));
    QVERIFY(instance.TryAcquire());
    QVERIFY(instance.IsHeld());
}

void TestSingleInstance::unusableFolderDoesNotStopTheProgram()
{
    QTemporaryDir dir;
    const QString notAFolder = dir.filePath(u"plain-file"_s);
    QFile file(notAFolder);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.close();
    TSingleInstance instance(notAFolder);
    // TryAcquire answers whether the program may go on, IsHeld whether a lock is really owned.
    // With a plain file in place of the folder the answers are yes and no.
    QVERIFY(instance.TryAcquire());
    QVERIFY(!instance.IsHeld());
}

void TestSingleInstance::defaultPlace_data()
{
    QTest::addColumn<bool>("withRuntimeFolder");
    QTest::newRow("runtime folder") << true;
    QTest::newRow("no runtime folder") << false;
}

void TestSingleInstance::defaultPlace()
{
    // The test and its second start both use the default place, in an
    // environment of the test's own making.
    QFETCH(bool, withRuntimeFolder);
    QTemporaryDir runtime;
    QTemporaryDir temp;
    QVERIFY(QFile::setPermissions(runtime.path(), QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                                      QFileDevice::ExeOwner));
    const QByteArray savedRuntime = qgetenv("XDG_RUNTIME_DIR");
    const QByteArray savedTemp = qgetenv("TMPDIR");
    // The guard also runs when a failed check leaves the function early. A null saved value means
    // the variable was not set, so it is removed and not set to an empty text.
    const auto restore = qScopeGuard([&] {
        savedRuntime.isNull() ? qunsetenv("XDG_RUNTIME_DIR")
                              : qputenv("XDG_RUNTIME_DIR", savedRuntime);
        savedTemp.isNull() ? qunsetenv("TMPDIR") : qputenv("TMPDIR", savedTemp);
    });
    if (withRuntimeFolder)
        qputenv("XDG_RUNTIME_DIR", runtime.path().toLocal8Bit());
    else
        qunsetenv("XDG_RUNTIME_DIR");
    qputenv("TMPDIR", temp.path().toLocal8Bit());

    TSingleInstance running;
    QVERIFY(running.TryAcquire());
    const QFileInfo lock(running.LockFileName());
    QCOMPARE(lock.absolutePath(),
             QFileInfo(withRuntimeFolder ? runtime.path() : temp.path()).absoluteFilePath());
    // In a folder every user shares, the name says whose lock it is.
    QCOMPARE(lock.fileName().contains(QString::number(::getuid())), !withRuntimeFolder);

    QProcess second;
    // The child inherits the changed environment. With "--start" alone argc is 2, so main passes
    // an empty folder and both sides look in the default place.
    second.start(QCoreApplication::applicationFilePath(), {u"--start"_s});
    QVERIFY(second.waitForFinished(30000));
    QCOMPARE(second.exitCode(), 0);
    QCOMPARE(second.readAllStandardOutput(), QByteArray());
    QCOMPARE(second.readAllStandardError(), QByteArray());
}

int main(int argc, char* argv[])
{
    // This comes before QCoreApplication and qExec, because QTest would read "--hold" as one of
    // its own options.
    if (argc == 3 && std::strcmp(argv[1], "--hold") == 0)
        return HoldLock(QString::fromLocal8Bit(argv[2]));
    if (argc == 3 && std::strcmp(argv[1], "--start") == 0)
        return StartLikeTheProgram(QString::fromLocal8Bit(argv[2]));
    if (argc == 2 && std::strcmp(argv[1], "--start") == 0)
        return StartLikeTheProgram(QString());
    QCoreApplication app(argc, argv);
    TestSingleInstance test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_SingleInstance.moc"
