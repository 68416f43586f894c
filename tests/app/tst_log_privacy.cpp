// The session logs and the support file are the user's alone: rights, a log file named by the
// user, the programs started while a log is open, and the user names and passwords of
// addresses, which never reach a log line.
#include "DownloadLog.h"
#include "OwnerOnlyFiles.h"
#include "SessionLog.h"
#include "SupportFile.h"
#include "UrlCredentials.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QProcess>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#ifdef Q_OS_UNIX
#include <sys/stat.h>
#endif

namespace {

int modeOf(const QString& path)
{
#ifdef Q_OS_UNIX
    struct stat status = {};
    if (::stat(QFile::encodeName(path).constData(), &status) != 0)
        return -1;
    return int(status.st_mode & 0777);
#else
    Q_UNUSED(path);
    return -1;
#endif
}

QStringList g_lines;

void collect(QtMsgType, const QMessageLogContext&, const QString& text)
{
    g_lines << text;
}

QByteArray contentsOf(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace

class LogPrivacyTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void cleanupTestCase();
    void credentialsRemoved_data();
    void credentialsRemoved();
    void sessionFolderAndFiles_data();
    void sessionFolderAndFiles();
    void logFileByName_data();
    void logFileByName();
    void logNotInheritedByChildren();
    void logLinesHoldNoPassword();
    void requestLogHoldsNoPassword();
    void supportFile();

private:
#ifdef Q_OS_UNIX
    mode_t umaskBefore = 022;
#endif
};

void LogPrivacyTest::initTestCase()
{
#ifdef Q_OS_UNIX
    umaskBefore = ::umask(022);
#endif
}

void LogPrivacyTest::cleanupTestCase()
{
#ifdef Q_OS_UNIX
    ::umask(umaskBefore);
#endif
}

void LogPrivacyTest::credentialsRemoved_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("logged");

    QTest::newRow("user and password") << "GET https://alice:s3cret@mirror.example/releases/a.tvq: HTTP 200"
                                       << "GET https://mirror.example/releases/a.tvq: HTTP 200";
    QTest::newRow("user only") << "https://alice@mirror.example" << "https://mirror.example";
    QTest::newRow("with a port") << "https://a:b@127.0.0.1:8443/x" << "https://127.0.0.1:8443/x";
    QTest::newRow("'@' inside the password") << "https://alice:p@ss@host/x" << "https://host/x";
    QTest::newRow("encoded characters") << "https://al%40ice:p%3Ass@host" << "https://host";
    QTest::newRow("empty user part") << "https://@host/" << "https://host/";
    QTest::newRow("command line words") << "check --release-server https://alice:s3cret@m.example --log-file /tmp/l"
                                        << "check --release-server https://m.example --log-file /tmp/l";
    QTest::newRow("option with =") << "--release-server=https://alice:s3cret@m.example/"
                                   << "--release-server=https://m.example/";
    QTest::newRow("two addresses") << "https://a:1@x/ then http://b:2@y?q"
                                   << "https://x/ then http://y?q";
    QTest::newRow("address in quotes") << "Error transferring \"https://a:b@host/x\" - server replied"
                                       << "Error transferring \"https://host/x\" - server replied";
    QTest::newRow("address begins in an authority") << "x://a:b://c:d@e" << "x://a:b://e";
    QTest::newRow("mail address in the path stays") << "https://host/u/alice@example.org"
                                                    << "https://host/u/alice@example.org";
    QTest::newRow("'@' in the query stays") << "https://host?to=a@b" << "https://host?to=a@b";
    QTest::newRow("no address") << "alice@example.org wrote: a:b@c" << "alice@example.org wrote: a:b@c";
    QTest::newRow("empty") << "" << "";
    QTest::newRow("marker at the end") << "see https://" << "see https://";
}

void LogPrivacyTest::credentialsRemoved()
{
    QFETCH(QString, text);
    QFETCH(QString, logged);
    QCOMPARE(UrlCredentials::removedFrom(text), logged);
}

void LogPrivacyTest::sessionFolderAndFiles_data()
{
    QTest::addColumn<int>("umask");
    QTest::addColumn<int>("existingFolderMode"); // -1: the folder is made

    QTest::newRow("usual umask, new folder") << 022 << -1;
    QTest::newRow("no umask, new folder") << 0 << -1;
    QTest::newRow("usual umask, folder open to all") << 022 << 0755;
    QTest::newRow("no umask, folder writable by all") << 0 << 0777;
    QTest::newRow("strict umask, strict folder") << 077 << 0700;
}

void LogPrivacyTest::sessionFolderAndFiles()
{
#ifndef Q_OS_UNIX
    QSKIP("file modes are POSIX");
#else
    QFETCH(int, umask);
    QFETCH(int, existingFolderMode);
    QTemporaryDir home;
    const QString folder = home.filePath(QStringLiteral("data/logs"));
    if (existingFolderMode >= 0) {
        QVERIFY(QDir().mkpath(folder));
        QVERIFY(::chmod(QFile::encodeName(folder).constData(), mode_t(existingFolderMode)) == 0);
    }
    ::umask(mode_t(umask));
    SessionLog log = SessionLog::inFolder(folder);
    ::umask(022);
    QVERIFY2(log.isOpen(), qPrintable(log.problem()));
    QCOMPARE(modeOf(folder), 0700);
    QCOMPARE(modeOf(log.path()), 0600);
#endif
}

void LogPrivacyTest::logFileByName_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<bool>("opened");
    QTest::newRow("new file") << "new" << true;
    QTest::newRow("existing file readable by all") << "existing" << true;
    QTest::newRow("symbolic link to a file") << "link" << false;
    QTest::newRow("symbolic link to nothing") << "dangling" << false;
}

void LogPrivacyTest::logFileByName()
{
#ifndef Q_OS_UNIX
    QSKIP("file modes and symbolic links are POSIX here");
#else
    QFETCH(QString, kind);
    QFETCH(bool, opened);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("run.log"));
    const QString target = dir.filePath(QStringLiteral("target"));
    QFile existing(kind == QLatin1String("existing") ? path : target);
    if (kind != QLatin1String("new") && kind != QLatin1String("dangling")) {
        QVERIFY(existing.open(QIODevice::WriteOnly));
        existing.write("before\n");
        existing.close();
        QVERIFY(::chmod(QFile::encodeName(existing.fileName()).constData(), 0644) == 0);
    }
    if (kind == QLatin1String("link") || kind == QLatin1String("dangling"))
        QVERIFY(QFile::link(target, path));
    {
        SessionLog log = SessionLog::toFile(path);
        QCOMPARE(log.isOpen(), opened);
        if (opened) {
            log.install(SessionLog::Echo::None);
            qInfo("a line");
        }
        else {
            QVERIFY2(log.problem().contains(QStringLiteral("is a symbolic link")), qPrintable(log.problem()));
        }
    }
    if (opened) {
        QCOMPARE(modeOf(path), 0600);
        QVERIFY(contentsOf(path).endsWith(" I default: a line\n"));
        QCOMPARE(contentsOf(path).startsWith("before\n"), kind == QLatin1String("existing"));
    } else {
        // Nothing written through the link, nothing made at its end.
        QCOMPARE(contentsOf(target), QByteArray(kind == QLatin1String("link") ? "before\n" : ""));
        QCOMPARE(QFileInfo::exists(target), kind == QLatin1String("link"));
    }
#endif
}

void LogPrivacyTest::logNotInheritedByChildren()
{
#ifndef Q_OS_LINUX
    QSKIP("reads the child's open files from /proc");
#else
    QTemporaryDir dir;
    const QString named = dir.filePath(QStringLiteral("named.log"));
    SessionLog byName = SessionLog::toFile(named);
    SessionLog inFolder = SessionLog::inFolder(dir.filePath(QStringLiteral("logs")));
    QVERIFY(byName.isOpen() && inFolder.isOpen());
    QProcess child;
    child.start(QStringLiteral("/bin/sh"),
                {QStringLiteral("-c"), QStringLiteral("for f in /proc/$$/fd/*; do readlink \"$f\"; done")});
    QVERIFY(child.waitForFinished(10000));
    const QString open = QString::fromLocal8Bit(child.readAllStandardOutput());
    QVERIFY2(open.contains(QStringLiteral("/proc/")) || open.contains(QStringLiteral("pipe:")), qPrintable(open));
    QVERIFY2(!open.contains(named), qPrintable(open));
    QVERIFY2(!open.contains(inFolder.path()), qPrintable(open));
#endif
}

void LogPrivacyTest::logLinesHoldNoPassword()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("run.log"));
    {
        SessionLog log = SessionLog::toFile(path);
        QVERIFY(log.isOpen());
        log.install(SessionLog::Echo::None);
        qInfo("tavlo 1.3.1, check --release-server https://alice:s3cret@mirror.example/x");
        qWarning() << "Redirected to" << QUrl(QStringLiteral("https://bob:hunter2@other.example/y"));
    }
    const QByteArray text = contentsOf(path);
    QVERIFY2(text.contains("check --release-server https://mirror.example/x\n"), text.constData());
    QVERIFY2(text.contains("other.example/y"), text.constData());
    QVERIFY2(!text.contains("s3cret") && !text.contains("alice") && !text.contains("hunter2")
                 && !text.contains("bob"), text.constData());
}

void LogPrivacyTest::requestLogHoldsNoPassword()
{
    // The request lines themselves, before any session log: nothing listens on port 9, so the
    // request fails at once and its error line is logged too.
    g_lines.clear();
    QLoggingCategory::setFilterRules(QStringLiteral("tavlo.download=true"));
    const QtMessageHandler previous = qInstallMessageHandler(collect);
    QNetworkAccessManager network;
    QNetworkReply* reply = network.get(QNetworkRequest(QUrl(QStringLiteral("http://alice:s3cret@127.0.0.1:9/releases/releases.json"))));
    DownloadLog::request(reply);
    QSignalSpy finished(reply, &QNetworkReply::finished);
    const bool ended = finished.wait(10000);
    qInstallMessageHandler(previous);
    QLoggingCategory::setFilterRules(QString());
    reply->deleteLater();
    QVERIFY(ended);
    const QString all = g_lines.join(QLatin1Char('\n'));
    QVERIFY2(g_lines.size() == 2, qPrintable(all));
    QCOMPARE(g_lines.first(), QStringLiteral("GET http://127.0.0.1:9/releases/releases.json"));
    QVERIFY2(!all.contains(QStringLiteral("s3cret")) && !all.contains(QStringLiteral("alice")), qPrintable(all));
}

void LogPrivacyTest::supportFile()
{
    // A log written before addresses lost their user part in it.
    SupportFile::Facts facts;
    facts.sessionLogs = {QStringLiteral("session-20261208-090000-000-2.log\n"
                                        "2026-12-08T09:00:00.100Z I default: tavlo 1.3.1, check "
                                        "--release-server https://alice:s3cret@mirror.example\n")};
    const QString text = SupportFile::compose(facts);
    QVERIFY(text.contains(QStringLiteral("--release-server https://mirror.example")));
    QVERIFY(!text.contains(QStringLiteral("s3cret")));

#ifdef Q_OS_UNIX
    QTemporaryDir home;
    qputenv("XDG_STATE_HOME", QFile::encodeName(home.filePath(QStringLiteral("state"))));
    SupportFile support;
    const QString fresh = home.filePath(QStringLiteral("fresh.txt"));
    const QString older = home.filePath(QStringLiteral("older.txt"));
    QFile old(older);
    QVERIFY(old.open(QIODevice::WriteOnly));
    old.close();
    QVERIFY(::chmod(QFile::encodeName(older).constData(), 0644) == 0);
    ::umask(0);
    const bool savedFresh = support.save(fresh);
    const bool savedOver = support.save(older);
    ::umask(022);
    QVERIFY(savedFresh && savedOver);
    QCOMPARE(modeOf(fresh), 0600);
    QCOMPARE(modeOf(older), 0600);
#endif
}

QTEST_GUILESS_MAIN(LogPrivacyTest)
#include "tst_log_privacy.moc"
