// The support file: what it gathers from the session logs, and the file it writes.
#include "ReleaseLocation.h"
#include "SessionLog.h"
#include "SupportFile.h"

#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

namespace {

// Two sessions as the session log writes them, the newer one first.
const QString kOlder = QStringLiteral(
    "session-20261207-100000-000-1.log\n"
    "2026-12-07T10:00:00.100Z I tavlo.device: Instrument ports opened: input \"Tavlo:Tavlo MIDI 1 24:0\", output \"Tavlo:Tavlo MIDI 1 24:0\"\n"
    "2026-12-07T10:00:00.200Z D tavlo.device: SysEx sent: F0 00 03 01 02 01 F7\n"
    "2026-12-07T10:00:01.000Z I tavlo.download: Catalogue read (30 bytes):\n"
    "    [{\"version\":\"1.5.0\"}]\n"
    "2026-12-07T10:00:02.000Z D tavlo.storage: Volume tavloupd seen at /media/u/tavloupd\n");
const QString kNewer = QStringLiteral(
    "session-20261208-090000-000-2.log\n"
    "2026-12-08T09:00:00.100Z I tavlo.device: Instrument ports opened: input \"Tavlo:Tavlo MIDI 1 24:0\", output \"Tavlo:Tavlo MIDI 1 24:0\"\n"
    "2026-12-08T09:00:01.000Z I tavlo.download: Catalogue read (52 bytes):\n"
    "    [{\"version\":\"1.5.0\"},\n"
    "     {\"version\":\"1.6.0\"}]\n"
    "2026-12-08T09:00:01.500Z W tavlo.download: GET https://x/releases/a.tvq: HTTP 404, Not Found\n"
    "2026-12-08T09:00:02.000Z D tavlo.storage: Volume TAVLO seen at /media/u/TAVLO\n"
    "2026-12-08T09:00:03.000Z D tavlo.storage: Volume TAVLO seen at /media/u/TAVLO\n");

} // namespace

class SupportFileTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void composesWhatSupportNeeds();
    void emptyLogsSayNone();
    void namesTheProxy_data();
    void namesTheProxy();
    void computerReport_data();
    void computerReport();
    void midiProblemsSeen_data();
    void midiProblemsSeen();
    void savesPlainTextFromTheLogFolder();
    void unwritablePlaceIsSaid();
};

void SupportFileTest::composesWhatSupportNeeds()
{
    SupportFile::Facts facts;
    facts.program = QStringLiteral("Tavlo_App 1.3.1");
    facts.qtVersion = QStringLiteral("6.4.2 (built with 6.4.2)");
    facts.system = QStringLiteral("Debian GNU/Linux 12 (bookworm), linux 6.1.0, x86_64");
    facts.proxy = QStringLiteral("proxy.example:3128");
    facts.sessionLogs = {kNewer, kOlder};
    const QString text = SupportFile::compose(facts);

    QVERIFY(text.startsWith(QStringLiteral("Tavlo support file\n")));
    QVERIFY(text.contains(QStringLiteral("== Program ==\nTavlo_App 1.3.1\n")));
    QVERIFY(text.contains(QStringLiteral("== Qt ==\n6.4.2 (built with 6.4.2)\n")));
    QVERIFY(text.contains(QStringLiteral("== Operating system ==\nDebian GNU/Linux 12")));
    QVERIFY(text.contains(QStringLiteral("== Proxy for the release server ==\nproxy.example:3128\n")));
    // Each port and volume once, in the order first seen; the newest catalogue, whole.
    QVERIFY(text.contains(QStringLiteral(
        "== MIDI ports seen ==\nInstrument ports opened: input \"Tavlo:Tavlo MIDI 1 24:0\", output \"Tavlo:Tavlo MIDI 1 24:0\"\n\n")));
    QVERIFY(text.contains(QStringLiteral(
        "== Volumes seen ==\nVolume tavloupd seen at /media/u/tavloupd\nVolume TAVLO seen at /media/u/TAVLO\n\n")));
    QVERIFY(text.contains(QStringLiteral(
        "== Catalogue last read ==\nCatalogue read (52 bytes):\n[{\"version\":\"1.5.0\"},\n {\"version\":\"1.6.0\"}]\n\n")));
    // The sessions themselves, newest first, with their failures as they were logged.
    const int newer = text.indexOf(QStringLiteral("== Session log session-20261208-090000-000-2.log =="));
    const int older = text.indexOf(QStringLiteral("== Session log session-20261207-100000-000-1.log =="));
    QVERIFY(newer > 0 && older > newer);
    QVERIFY(text.contains(QStringLiteral("HTTP 404, Not Found")));
    QVERIFY(text.contains(QStringLiteral("SysEx sent: F0 00 03 01 02 01 F7")));
}

void SupportFileTest::emptyLogsSayNone()
{
    const QString text = SupportFile::compose(SupportFile::Facts{});
    QVERIFY(text.contains(QStringLiteral("== MIDI ports seen ==\n(none)\n")));
    QVERIFY(text.contains(QStringLiteral("== Catalogue last read ==\n(none)\n")));
    QVERIFY(text.contains(QStringLiteral("== Proxy for the release server ==\n(none)\n")));
    QVERIFY(!text.contains(QStringLiteral("== Session log")));
}

void SupportFileTest::namesTheProxy_data()
{
    QTest::addColumn<QByteArray>("httpsProxy");
    QTest::addColumn<QByteArray>("noProxy");
    QTest::addColumn<QString>("shown");
    const QByteArray server = ReleaseLocation::defaultServer().host().toUtf8();
    QTest::newRow("none set") << QByteArray() << QByteArray() << "(none)";
    QTest::newRow("a proxy") << QByteArray("http://proxy.example:3128") << QByteArray()
                             << "proxy.example:3128";
    QTest::newRow("its user name and password left out")
        << QByteArray("http://jane:s3cret@proxy.example:3128") << QByteArray() << "proxy.example:3128";
    QTest::newRow("the release server exempted") << QByteArray("http://proxy.example:3128")
                                                 << server << "(none)";
}

void SupportFileTest::namesTheProxy()
{
    QFETCH(QByteArray, httpsProxy);
    QFETCH(QByteArray, noProxy);
    QFETCH(QString, shown);
#if defined(Q_OS_WIN) || defined(Q_OS_MACOS)
    QSKIP("the proxy comes from the system's settings here, not from the environment");
#endif
    for (const char* name : {"http_proxy", "https_proxy", "all_proxy", "no_proxy", "HTTP_PROXY",
                             "HTTPS_PROXY", "ALL_PROXY", "NO_PROXY"})
        qunsetenv(name);
    if (!httpsProxy.isEmpty())
        qputenv("https_proxy", httpsProxy);
    if (!noProxy.isEmpty())
        qputenv("no_proxy", noProxy);
    QTemporaryDir logs;
    const QString text = SupportFile::compose(SupportFile::gather(logs.path()));
    qunsetenv("https_proxy");
    qunsetenv("no_proxy");
    QVERIFY2(text.contains(QStringLiteral("== Proxy for the release server ==\n") + shown + QLatin1Char('\n')),
             qPrintable(text));
    QVERIFY(!text.contains(QLatin1String("s3cret")));
    QVERIFY(!text.contains(QLatin1String("jane")));
}

void SupportFileTest::computerReport_data()
{
    QTest::addColumn<QString>("report");
    QTest::addColumn<QString>("section");
    QTest::addColumn<QString>("lacks");
    const QString report = QStringLiteral("Check of this computer, 2026-12-09 23:05:00\n"
                                          "MIDI system: OK. The MIDI system opens.\n"
                                          "Release server: Problem. https://mirror/releases/releases.json could not be reached.\n");
    // The session's last report as it was shown, its time in its heading.
    QTest::newRow("a check of this session") << report
        << "== Check of this computer ==\n" + report.trimmed() + "\n" << "Not run in this session";
    QTest::newRow("none run") << QString()
        << "== Check of this computer ==\nNot run in this session (\"Check this computer…\" in the window's menu).\n"
        << "MIDI system:";
    // A report naming a mirror with credentials loses them like every other part of the file.
    QTest::newRow("credentials removed") << "Release server: Problem. https://user:secret@mirror/ failed.\n"
        << "Release server: Problem. https://mirror/ failed." << "secret";
}

void SupportFileTest::computerReport()
{
    QFETCH(QString, report);
    QFETCH(QString, section);
    QFETCH(QString, lacks);
    SupportFile::Facts facts;
    facts.computerReport = report;
    const QString text = SupportFile::compose(facts);
    QVERIFY2(text.contains(section), qPrintable(text));
    QVERIFY2(!text.contains(lacks), qPrintable(text));
}

void SupportFileTest::midiProblemsSeen_data()
{
    QTest::addColumn<QString>("logs");
    QTest::addColumn<QString>("section"); // what follows "== MIDI system problems ==\n"
    const QString missing = QStringLiteral(
        "2026-12-09T23:47:34.739Z W tavlo.device: MIDI problem: service missing (/dev/snd/seq: no such file or directory)\n");
    const QString gone = QStringLiteral("2026-12-09T23:48:00.000Z I tavlo.device: MIDI problem gone\n");
    const QString inUse = QStringLiteral(
        "2026-12-09T23:49:00.000Z W tavlo.device: MIDI problem: port in use (held by another program)\n");
    QTest::newRow("none in the logs") << kNewer << "(none)\n";
    QTest::newRow("service missing")
        << kNewer + missing << "service missing (/dev/snd/seq: no such file or directory)\n\n";
    // Each once, in the order met; the line that says it went is not one.
    QTest::newRow("met twice, gone between, then a port in use")
        << kNewer + missing + gone + missing + inUse
        << "service missing (/dev/snd/seq: no such file or directory)\nport in use (held by another program)\n\n";
    // Another part's line with the same words is not the device link's.
    QTest::newRow("another category")
        << QStringLiteral("x\n2026-12-09T23:47:34.739Z W tavlo.wiring: MIDI problem: service missing\n") << "(none)\n";
}

void SupportFileTest::midiProblemsSeen()
{
    QFETCH(QString, logs);
    QFETCH(QString, section);
    SupportFile::Facts facts;
    facts.sessionLogs = {logs};
    const QString text = SupportFile::compose(facts);
    const QString title = QStringLiteral("== MIDI system problems ==\n");
    const int at = text.indexOf(title);
    QVERIFY(at >= 0);
    QVERIFY2(text.mid(at + title.size()).startsWith(section), qPrintable(text.mid(at, 200)));
    // Said before the ports, which then may be none.
    QVERIFY(at < text.indexOf(QStringLiteral("== MIDI ports seen ==")));
}

void SupportFileTest::savesPlainTextFromTheLogFolder()
{
    QTemporaryDir home;
    qputenv("XDG_STATE_HOME", QFile::encodeName(home.filePath(QStringLiteral("state"))));
    {
        SessionLog log = SessionLog::inFolder(SessionLog::defaultFolder());
        QVERIFY2(log.isOpen(), qPrintable(log.problem()));
        log.install(SessionLog::Echo::None);
        qInfo("a line of this session");
    }
    SupportFile support;
    // The window hands it the session's last computer check.
    support.setComputerReport(QStringLiteral("Check of this computer, 2026-12-09 23:05:00\n"
                                             "MIDI ports: OK. Ports seen: 1 in, 1 out.\n"));
    QSignalSpy changed(&support, &SupportFile::lastResultChanged);
    const QString path = home.filePath(support.suggestedName());
    QVERIFY(support.save(QUrl::fromLocalFile(path).toString()));
    QCOMPARE(changed.size(), 1);
    QVERIFY(support.lastResult().contains(path));
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly | QIODevice::Text));
    const QString text = QString::fromUtf8(file.readAll());
    QVERIFY(text.contains(QStringLiteral("I default: a line of this session")));
    QVERIFY(text.contains(QStringLiteral("== Qt ==\n") + QLatin1String(qVersion())));
    QVERIFY(text.contains(QStringLiteral("== Check of this computer ==\nCheck of this computer, "
                                         "2026-12-09 23:05:00\nMIDI ports: OK. Ports seen: 1 in, 1 out.\n")));
}

void SupportFileTest::unwritablePlaceIsSaid()
{
    QTemporaryDir home;
    QFile blocker(home.filePath(QStringLiteral("file")));
    QVERIFY(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    SupportFile support;
    QVERIFY(!support.save(home.filePath(QStringLiteral("file/support.txt"))));
    QVERIFY(support.lastResult().contains(QStringLiteral("could not be saved")));
}

QTEST_GUILESS_MAIN(SupportFileTest)
#include "tst_support_file.moc"
