// The command-line program end to end: its own process against the simulated instrument and
// a local release server (the harness), as a script or a user at a terminal meets it.
#include "CliProcess.h"

#include <QDateTime>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <QTest>

Q_DECLARE_METATYPE(CliProcess::Setup)

namespace {

QString joined(const QStringList& lines)
{
    return lines.join(QLatin1Char('\n'));
}

CliProcess::Setup setup(int instruments = 1, const QString& firmware = QStringLiteral("1.5.2"),
                        bool server = true, const QByteArray& input = QByteArray())
{
    CliProcess::Setup s;
    s.instruments = instruments;
    s.firmware = firmware;
    s.server = server;
    s.input = input;
    return s;
}

// The instrument comes back from an update reporting this firmware.
CliProcess::Setup comingBackWith(const QString& version, CliProcess::Setup s = setup())
{
    s.environment.insert(QStringLiteral("TAVLO_SIM_NEXT"), version);
    return s;
}

} // namespace

class CliTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void commandLines_data();
    void commandLines();
    void updateFromTheServer();
    void updateFromAFile();
    void updateToAChosenVersion();
    void updateModeNotReached();
    void jsonEventsParseBack();
    void transferThenDone();
    void transferEndsOnEnter();
    void interruptDuringDownloadChangesNothing();
    void interruptDuringCopyFinishesTheHandOver();
    void interruptWhileAwaitingTheReturnEndsAtOnce();
    void sessionLogHoldsTheSysExExchange();
    void unwritableLogFolderIsToldOnce();
    void sessionLogKeepsNoPassword();
    void midiProblems_data();
    void midiProblems();

private:
    CliProcess cli;
};

void CliTest::commandLines_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<CliProcess::Setup>("setup");
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<QStringList>("outLines"); // each found within standard output
    QTest::addColumn<QString>("errText");      // found within standard error

    const QStringList none;
    QTest::newRow("help") << QStringList{"--help"} << setup() << 0
                          << QStringList{"Usage: tavlo", "Exit codes:", "130  stopped by Ctrl-C"} << QString();
    QTest::newRow("version") << QStringList{"--version"} << setup() << 0 << QStringList{QStringLiteral("tavlo " TAVLO_EXPECTED_VERSION)}
                             << QString();
    QTest::newRow("no command") << QStringList{} << setup() << 2 << none << "No command given.";
    QTest::newRow("unknown command") << QStringList{"frob"} << setup() << 2 << none
                                     << "Unknown command \"frob\"";
    QTest::newRow("unknown option") << QStringList{"list", "--frob"} << setup() << 2 << none
                                    << "Unknown option \"--frob\"";
    QTest::newRow("option of another command") << QStringList{"check", "--done"} << setup() << 2 << none
                                               << "--done belongs to the command transfer";
    QTest::newRow("file and version") << QStringList{"update", "--file", "a.tvq", "--version", "1.6.0"}
                                      << setup() << 2 << none << "either --version or --file";
    QTest::newRow("bad server address") << QStringList{"check", "--release-server", "ftp://x"} << setup()
                                        << 2 << none << "not an https address";

    QTest::newRow("list") << QStringList{"list"} << setup() << 0
                          << QStringList{"Tavlo:Tavlo MIDI 1", "USB 1D6B:0104", "firmware 1.5.2", "normal mode"}
                          << QString();
    QTest::newRow("list, none") << QStringList{"list"} << setup(0) << 3 << none << "No instrument found.";
    QTest::newRow("list, two") << QStringList{"list"} << setup(2) << 0
                               << QStringList{"Tavlo:Tavlo MIDI 1", "firmware 1.5.2", "Tavlo Two:Tavlo Two MIDI 1",
                                              "firmware unknown"} << QString();
    QTest::newRow("check, two") << QStringList{"check"} << setup(2) << 3
                                << QStringList{"Tavlo:Tavlo MIDI 1", "Tavlo Two:Tavlo Two MIDI 1"}
                                << "2 instruments are connected. Choose one with --port NAME.";
    // With --port the link sees the chosen instrument only: the second one of the bus is a
    // bare device that never answers, so choosing it cannot end with the first one's reply.
    QTest::newRow("check, two, first chosen") << QStringList{"check", "--port", "Tavlo:Tavlo MIDI 1"}
                                              << setup(2) << 100 << QStringList{"1.6.0 is available"} << QString();
    QTest::newRow("check, two, second chosen") << QStringList{"check", "--port", "Tavlo Two:Tavlo Two MIDI 1"}
                                               << setup(2) << 1 << none << "did not report its firmware version";
    QTest::newRow("check, port not there") << QStringList{"check", "--port", "Nothing"} << setup() << 3
                                           << none << "No instrument on the port \"Nothing\".";
    QTest::newRow("check, chosen port") << QStringList{"check", "--port", "Tavlo:Tavlo MIDI 1 99:0"}
                                        << setup() << 100 << QStringList{"1.6.0 is available"} << QString();
    QTest::newRow("check, update available") << QStringList{"check"} << setup() << 100
                                             << QStringList{"Firmware 1.5.2 is installed; 1.6.0 is available."}
                                             << QString();
    QTest::newRow("check, up to date") << QStringList{"check"} << setup(1, "1.6.0") << 0
                                       << QStringList{"Nothing to do."} << QString();
    QTest::newRow("check, no server") << QStringList{"check"} << setup(1, "1.5.2", false) << 4 << none
                                      << "The list of updates could not be read.";
    // One program drives the instrument at a time; a lock left by one that ended is taken over.
    const auto heldBy = [](const char* holder) {
        CliProcess::Setup s = setup();
        s.environment.insert(QStringLiteral("TAVLO_SIM_HELD_BY"), QString::fromLatin1(holder));
        return s;
    };
    QTest::newRow("update, the window holds the instrument") << QStringList{"update", "--yes"}
        << heldBy("window") << 11 << none << "Tavlo is already open in another window (process ";
    QTest::newRow("check, another tavlo holds it") << QStringList{"check"} << heldBy("tavlo") << 11
        << none << "The command \"tavlo update\" is using Tavlo (process ";
    QTest::newRow("check, lock of a program that crashed") << QStringList{"check"} << heldBy("crashed")
        << 100 << QStringList{"1.6.0"} << "";
    QTest::newRow("update, answered no") << QStringList{"update"} << setup(1, "1.5.2", true, "n\n") << 7
                                         << none << "Not installed; the instrument was not changed.";
    QTest::newRow("update, nobody to ask") << QStringList{"update"} << setup() << 7 << none
                                           << "Not installed";
    QTest::newRow("update, downgrade") << QStringList{"update", "--yes"} << setup(1, "1.7.0") << 7 << none
                                       << "--allow-downgrade";
    QTest::newRow("update, up to date") << QStringList{"update", "--yes"} << setup(1, "1.6.0") << 0
                                        << QStringList{"already has firmware 1.6.0"} << QString();
    QTest::newRow("update, missing file") << QStringList{"update", "--yes", "--file", "/nonexistent/a.tvq"}
                                          << setup() << 5 << none << "is not there";
    const QString text = cli.scratch() + QStringLiteral("/notes.txt");
    QFile notes(text);
    notes.open(QIODevice::WriteOnly);
    notes.write("not an update");
    notes.close();
    QTest::newRow("update, not an update file") << QStringList{"update", "--yes", "--file", text} << setup() << 5
                                                << none << "notes.txt";
    QTest::newRow("update, version not on offer") << QStringList{"update", "--yes", "--version", "9.9.9"} << setup()
                                                  << 2 << none << "Version 9.9.9 is not on offer. The versions on offer: 1.6.0, 1.5.5.";
    QTest::newRow("update, version is a downgrade") << QStringList{"update", "--yes", "--version", "1.6"}
                                                    << setup(1, "1.7.0") << 7 << none << "--allow-downgrade";
    QTest::newRow("update, not applied") << QStringList{"update", "--yes"} << comingBackWith("1.5.2") << 9
        << QStringList{"File transfer complete!"} << "Tavlo came back with firmware 1.5.2: the update was not applied.";
    QTest::newRow("history, nothing kept") << QStringList{"history"} << setup(0) << 0
                                           << QStringList{"Nothing has been done to Tavlo yet."} << QString();
    QTest::newRow("history takes no update option") << QStringList{"history", "--yes"} << setup(0) << 2 << none
                                                    << "--yes belongs to the commands update and restore";
    QTest::newRow("history while the window holds the instrument") << QStringList{"history"} << heldBy("window")
                                                                   << 0 << QStringList{"Nothing has been done"}
                                                                   << QString();
    QTest::newRow("transfer, old firmware") << QStringList{"transfer"} << setup(1, "1.4.0") << 1 << none
                                            << "Transfer mode needs firmware 1.5.0 or later";
    QTest::newRow("transfer --done, not in transfer") << QStringList{"transfer", "--done"} << setup() << 0
                                                      << QStringList{"not in transfer mode"} << QString();
}

void CliTest::commandLines()
{
    QFETCH(QStringList, arguments);
    QFETCH(CliProcess::Setup, setup);
    QFETCH(int, exitCode);
    QFETCH(QStringList, outLines);
    QFETCH(QString, errText);

    const CliProcess::Result r = cli.run(arguments, setup);
    QVERIFY(!r.crashed);
    QVERIFY2(r.exitCode == exitCode, qPrintable(QStringLiteral("exit %1\n%2\n%3")
                                                    .arg(r.exitCode).arg(joined(r.out), r.err)));
    for (const QString& line : outLines)
        QVERIFY2(joined(r.out).contains(line), qPrintable(line + QStringLiteral(" not in:\n") + joined(r.out)));
    if (!errText.isEmpty())
        QVERIFY2(r.err.contains(errText), qPrintable(r.err));
    if (exitCode != 0 && exitCode != 100)
        QVERIFY(!r.err.isEmpty());
}

void CliTest::updateFromTheServer()
{
    const CliProcess::Result r = cli.run({"update", "--yes"}, setup());
    QVERIFY2(r.exitCode == 0, qPrintable(joined(r.out) + r.err));
    QVERIFY(joined(r.out).contains("File transfer complete! Tavlo will now reboot to apply the update."));
    QVERIFY(joined(r.out).contains("Downloading 100%"));
    QVERIFY(joined(r.out).contains("Copying to the instrument 100%"));
    QVERIFY(joined(r.out).endsWith("Tavlo now runs firmware 1.6.0."));
    QCOMPARE(r.state.value("applied"), QStringLiteral("1.6.0 ") + CliProcess::sha256(cli.updateFile()));
    QCOMPARE(r.state.value("firmware"), QStringLiteral("1.6.0"));
}

void CliTest::updateFromAFile()
{
    // No release server at all: the file at hand is all it takes.
    const CliProcess::Result r =
        cli.run({"update", "--file", cli.updateFilePath()}, setup(1, "1.5.2", false, "y\n"));
    QVERIFY2(r.exitCode == 0, qPrintable(joined(r.out) + r.err));
    QVERIFY(r.err.contains("Install the update file tavlo-1.6.0.tvq on the instrument (firmware 1.5.2)?"));
    QCOMPARE(r.state.value("applied"), QStringLiteral("1.6.0 ") + CliProcess::sha256(cli.updateFile()));
}

void CliTest::updateToAChosenVersion()
{
    // The version is picked from the list as the window picks it; going down needs the option.
    const CliProcess::Result r =
        cli.run({"update", "--version", "1.5.5", "--yes", "--allow-downgrade"},
                comingBackWith("1.5.5", setup(1, "1.5.6")));
    QVERIFY2(r.exitCode == 0, qPrintable(joined(r.out) + r.err));
    QVERIFY(joined(r.out).endsWith("Tavlo now runs firmware 1.5.5."));
    QVERIFY(r.state.value("applied").endsWith(CliProcess::sha256(cli.earlierUpdateFile())));
}

void CliTest::updateModeNotReached()
{
    CliProcess::Setup failing = setup();
    failing.environment.insert(QStringLiteral("TAVLO_SIM_UPDATE_MODE_FAILS"), QStringLiteral("1"));
    const CliProcess::Result r = cli.run({"update", "--yes"}, failing);
    QVERIFY2(r.exitCode == 1, qPrintable(joined(r.out) + r.err));
    QVERIFY2(r.err.contains("could not be told to switch to update mode, so nothing was written"), qPrintable(r.err));
    QVERIFY(!r.err.contains("is in update mode"));
    // Still in normal mode, on the bus, its volume never shown, nothing applied.
    QCOMPARE(r.state.value("on_bus"), QStringLiteral("1"));
    QCOMPARE(r.state.value("firmware"), QStringLiteral("1.5.2"));
    QCOMPARE(r.state.value("mounted_tavloupd"), QStringLiteral("0"));
    QVERIFY(!r.state.contains("applied"));
}

void CliTest::jsonEventsParseBack()
{
    const CliProcess::Result list = cli.run({"--json", "list"}, setup());
    QCOMPARE(list.exitCode, 0);
    QCOMPARE(list.out.size(), 1);
    const QJsonObject instrument = QJsonDocument::fromJson(list.out.first().toUtf8()).object();
    QCOMPARE(instrument.value("event").toString(), QStringLiteral("instrument"));
    QVERIFY(instrument.value("input").toString().startsWith("Tavlo:Tavlo MIDI 1"));
    QVERIFY(instrument.value("output").toString().startsWith("Tavlo:Tavlo MIDI 1"));
    QCOMPARE(instrument.value("vendor_id").toString(), QStringLiteral("1D6B"));
    QCOMPARE(instrument.value("product_id").toString(), QStringLiteral("0104"));
    QCOMPARE(instrument.value("firmware").toString(), QStringLiteral("1.5.2"));
    QCOMPARE(instrument.value("mode").toString(), QStringLiteral("normal"));

    const CliProcess::Result check = cli.run({"check", "--json"}, setup());
    QCOMPARE(check.exitCode, 100);
    const QJsonObject verdict = QJsonDocument::fromJson(check.out.value(0).toUtf8()).object();
    QCOMPARE(verdict.value("event").toString(), QStringLiteral("check"));
    QCOMPARE(verdict.value("latest").toString(), QStringLiteral("1.6.0"));
    QCOMPARE(verdict.value("update_available").toBool(), true);

    const CliProcess::Result update = cli.run({"--json", "update", "--yes"}, setup());
    QCOMPARE(update.exitCode, 0);
    QStringList events;
    int lastCopy = -1;
    for (const QString& line : update.out) {
        QJsonParseError error;
        const QJsonObject o = QJsonDocument::fromJson(line.toUtf8(), &error).object();
        QVERIFY2(error.error == QJsonParseError::NoError, qPrintable(line));
        QString event = o.value("event").toString();
        if (event == QLatin1String("progress")) {
            if (o.value("stage").toString() == QLatin1String("copy"))
                lastCopy = o.value("percent").toInt();
            event = QStringLiteral("progress:") + o.value("stage").toString();
        }
        if (events.isEmpty() || events.last() != event)
            events << event;
    }
    QCOMPARE(events, (QStringList{"progress:download", "update_mode", "progress:copy", "file_in_place", "done", "confirmed"}));
    QCOMPARE(lastCopy, 100);

    const CliProcess::Result bad = cli.run({"--json", "check"}, setup(0));
    QCOMPARE(bad.exitCode, 3);
    const QJsonObject error = QJsonDocument::fromJson(bad.out.value(0).toUtf8()).object();
    QCOMPARE(error.value("event").toString(), QStringLiteral("error"));
    QCOMPARE(error.value("exit_code").toInt(), 3);
    QVERIFY(!error.value("message").toString().isEmpty());
}

void CliTest::transferThenDone()
{
    // The first run leaves the instrument in transfer mode (nobody presses Enter), the second
    // ends it: both against the same instrument.
    const CliProcess::Result r = cli.run({"--json", "transfer", "+++", "--json", "transfer", "--done"}, setup());
    QVERIFY2(r.exitCode == 0, qPrintable(joined(r.out) + r.err));
    QString mountPath;
    QStringList events;
    for (const QString& line : r.out) {
        const QJsonObject o = QJsonDocument::fromJson(line.toUtf8()).object();
        events << o.value("event").toString();
        if (o.value("event").toString() == QLatin1String("transfer"))
            mountPath = o.value("mount_path").toString();
    }
    QCOMPARE(events, (QStringList{"entering_transfer", "transfer", "leaving_transfer", "transfer_ended"}));
    QVERIFY(!mountPath.isEmpty());
    QVERIFY(r.err.contains("tavlo transfer --done"));
    QCOMPARE(r.state.value("mounted_TAVLO"), QStringLiteral("0"));
    QCOMPARE(r.state.value("on_bus"), QStringLiteral("1"));
}

void CliTest::transferEndsOnEnter()
{
    const CliProcess::Result r = cli.run({"transfer"}, setup(1, "1.5.2", true, "\n"));
    QVERIFY2(r.exitCode == 0, qPrintable(joined(r.out) + r.err));
    QVERIFY(joined(r.out).contains("The instrument's storage is at "));
    QVERIFY(joined(r.out).contains("The instrument is back in normal mode."));
    QCOMPARE(r.state.value("mounted_TAVLO"), QStringLiteral("0"));
}

void CliTest::interruptDuringDownloadChangesNothing()
{
    CliProcess::Setup slow = setup();
    slow.slowDownload = true;
    const CliProcess::Result r = cli.run({"update", "--yes"}, slow, [](const QString& out) {
        return out.contains(QLatin1String("Downloading 10%"));
    });
    QCOMPARE(r.exitCode, 130);
    QVERIFY2(r.err.contains("Stopped. The instrument was not changed; it is in normal mode."), qPrintable(r.err));
    QVERIFY(!joined(r.out).contains("update mode"));
    QCOMPARE(r.state.value("firmware"), QStringLiteral("1.5.2"));
    QCOMPARE(r.state.value("mounted_tavloupd"), QStringLiteral("0"));
    QVERIFY(!r.state.contains("applied"));
}

void CliTest::interruptDuringCopyFinishesTheHandOver()
{
    const CliProcess::Result r = cli.run({"update", "--yes"}, setup(), [](const QString& out) {
        return out.contains(QLatin1String("switching to update mode"));
    });
    QCOMPARE(r.exitCode, 130);
    QVERIFY2(r.err.contains("Stopping after this step"), qPrintable(r.err));
    QVERIFY(joined(r.out).contains("File transfer complete!"));
    // The instrument took the whole file and runs the new firmware; no volume is left with
    // a hand-over file on it.
    QCOMPARE(r.state.value("applied"), QStringLiteral("1.6.0 ") + CliProcess::sha256(cli.updateFile()));
    QCOMPARE(r.state.value("mounted_tavloupd"), QStringLiteral("0"));
    QCOMPARE(r.state.value("on_bus"), QStringLiteral("1"));
}

void CliTest::interruptWhileAwaitingTheReturnEndsAtOnce()
{
    // The file is handed over; the instrument comes back with its old firmware, which leaves
    // the command waiting for a further reboot. Ctrl-C ends that wait, not the update.
    const CliProcess::Result r = cli.run({"update", "--yes"}, comingBackWith("1.5.2"), [](const QString& out) {
        return out.contains(QLatin1String("Tavlo will now reboot to apply the update"));
    });
    QCOMPARE(r.exitCode, 130);
    QVERIFY2(r.err.contains("it goes on applying the update by itself"), qPrintable(r.err));
    QVERIFY(!joined(r.out).contains("Tavlo now runs"));
}

void CliTest::sessionLogHoldsTheSysExExchange()
{
    const QString path = cli.scratch() + QStringLiteral("/logs/check.log");
    const CliProcess::Result r = cli.run({"check", "--log-file", path}, setup());
    QCOMPARE(r.exitCode, 100);
    QFile log(path);
    QVERIFY(log.open(QIODevice::ReadOnly));
    const QString text = QString::fromUtf8(log.readAll());
    QVERIFY2(text.contains("tavlo.device: SysEx sent: F0 00 03 01 02 01 F7"), qPrintable(text));
    QVERIFY(text.contains("tavlo.device: SysEx received: F0 7D 01 31 2E 35 2E 32 F7"));
    QVERIFY(text.contains(QRegularExpression("tavlo.download: GET https://127.0.0.1:\\d+/releases/releases.json: HTTP 200")));
    QVERIFY(text.contains("tavlo.wiring: tavlo: exit code 100"));
}

void CliTest::unwritableLogFolderIsToldOnce()
{
    // A state folder below a plain file cannot be made, not even by root.
    const QString blocker = cli.scratch() + QStringLiteral("/not-a-folder");
    QFile file(blocker);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.close();
    CliProcess::Setup s = setup();
    s.environment.insert(QStringLiteral("XDG_STATE_HOME"), blocker + QStringLiteral("/state"));
    const CliProcess::Result r = cli.run({"list"}, s);
    QCOMPARE(r.exitCode, 0);
    QVERIFY(joined(r.out).contains("firmware 1.5.2"));
    QCOMPARE(r.err.count(QStringLiteral("this run keeps no log")), 1);

    // A log file asked for by name that cannot be written: the command is done, and the exit
    // code says the log is missing.
    const CliProcess::Result named = cli.run({"list", "--log-file", blocker + QStringLiteral("/x.log")}, setup());
    QCOMPARE(named.exitCode, 8);
    QVERIFY(joined(named.out).contains("firmware 1.5.2"));
    QCOMPARE(named.err.count(QStringLiteral("cannot be written; this run keeps no log")), 1);
}

void CliTest::sessionLogKeepsNoPassword()
{
    // A mirror given with a user name and password (nothing listens there): neither the
    // command line nor the request lines carry them into the log, which is the user's alone.
    const QString path = cli.scratch() + QStringLiteral("/logs/mirror.log");
    const CliProcess::Result r =
        cli.run({"check", "--release-server", "https://alice:s3cret@127.0.0.1:9", "--log-file", path}, setup());
    QCOMPARE(r.exitCode, 4);
    QFile log(path);
    QVERIFY(log.open(QIODevice::ReadOnly));
    QCOMPARE(log.permissions() & (QFile::ReadGroup | QFile::ReadOther), QFile::Permissions());
    const QString text = QString::fromUtf8(log.readAll());
    QVERIFY2(text.contains("check --release-server https://127.0.0.1:9 --log-file"), qPrintable(text));
    QVERIFY2(text.contains("GET https://127.0.0.1:9/releases/releases.json"), qPrintable(text));
    QVERIFY2(!text.contains("s3cret") && !text.contains("alice"), qPrintable(text));

    // A log file that is a symbolic link is not written through.
    const QString target = cli.scratch() + QStringLiteral("/elsewhere");
    const QString link = cli.scratch() + QStringLiteral("/link.log");
    QVERIFY(QFile::link(target, link));
    const CliProcess::Result linked = cli.run({"list", "--log-file", link}, setup());
    QCOMPARE(linked.exitCode, 8);
    QCOMPARE(linked.err.count(QStringLiteral("is a symbolic link")), 1);
    QVERIFY(!QFile::exists(target));
}

void CliTest::midiProblems_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("midi");     // TAVLO_SIM_MIDI
    QTest::addColumn<QString>("sentence"); // a part of the one line printed
    const QString closed = QStringLiteral("This computer's MIDI system could not be opened (/dev/snd/seq: ");
    const QString inUse = QStringLiteral("another program is using its MIDI port");
    QTest::newRow("list, service missing") << QStringList{"list"} << "missing" << closed + "no such file or directory)";
    QTest::newRow("list, permission denied") << QStringList{"list"} << "denied" << closed + "permission denied)";
    QTest::newRow("list, port in use") << QStringList{"list"} << "in-use" << inUse;
    QTest::newRow("check, service missing") << QStringList{"check"} << "missing" << "sudo modprobe snd-seq";
    QTest::newRow("check, port in use") << QStringList{"check"} << "in-use" << inUse;
    QTest::newRow("update, permission denied") << QStringList{"update", "--yes"} << "denied" << "audio group";
    QTest::newRow("transfer, port in use") << QStringList{"transfer"} << "in-use" << inUse;
    QTest::newRow("backup, service missing") << QStringList{"backup"} << "missing" << closed;
}

void CliTest::midiProblems()
{
    QFETCH(QStringList, arguments);
    QFETCH(QString, midi);
    QFETCH(QString, sentence);
    CliProcess::Setup s = setup();
    s.environment.insert(QStringLiteral("TAVLO_SIM_MIDI"), midi);
    const CliProcess::Result r = cli.run(arguments, s);
    QVERIFY(!r.crashed);
    QCOMPARE(r.exitCode, 14);
    // One line in all: the sentence, as every problem is said; nothing of the libraries.
    const QStringList all = r.out + r.err.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    QCOMPARE(all.size(), 1);
    QVERIFY2(r.out.isEmpty(), qPrintable(joined(r.out)));
    QVERIFY2(all.first().startsWith(QLatin1String("tavlo: ")), qPrintable(all.first()));
    QVERIFY2(all.first().contains(sentence), qPrintable(all.first()));
    // The instrument was not set on a way of its own.
    QCOMPARE(r.state.value(QStringLiteral("woken")), QStringLiteral("0"));
}

QTEST_GUILESS_MAIN(CliTest)
#include "tst_cli.moc"
