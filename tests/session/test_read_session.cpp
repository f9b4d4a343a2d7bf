// One read without a window: from the press of the read button to its one outcome, against the
// fake tool.
#include <QtTest>

#include <QTemporaryDir>

#include <csignal>

#include "session/read_session.h"
#include "support/fault_folder.h"

using tavorin::ReadSession;
using tavorin::UserMessage;

// Runs whole reads through ReadSession, with a fake tool process in the place of avrdude, and
// checks what a user would see. SessionFixture supplies the two callbacks the session needs,
// records their calls in steps, and turns the session's signals into a log, a list of outcomes and
// counters. A test sets the tool's actions, calls start, lets the event loop run until the session
// is no longer busy, and then compares those records and the files in the data folder. Waiting
// through the event loop matters, since a read ends some time after start has returned.
Q_DECLARE_METATYPE(std::optional<QString>)

namespace {

// Upper limit for each wait, not a delay: the waits end as soon as their condition holds.
constexpr int OUTCOME_TIMEOUT_MS = 20000;
// The dump's name is built from this moment, which is why the tests expect
// eeprom_dump_20260102_030405.bin.
const QDateTime PRESSED_AT(QDate(2026, 1, 2), QTime(3, 4, 5));

// Whether `text` is `dump` followed by a temporary's ending: ".{process id}-{read number}.part".
bool is_partial_of(const QString &text, const QString &dump)
{
    // Matched against only what follows `dump`: for "x.bin.4711-3.part" and "x.bin" that is
    // ".4711-3.part". Both anchors are needed so that no extra text passes.
    static const QRegularExpression ending(QStringLiteral("^\\.[0-9]+-[0-9]+\\.part$"));
    return text.startsWith(dump) && ending.match(text.mid(dump.size())).hasMatch();
}

// A session on a data folder of its own whose tool is the fake tool running `actions`, with
// every announcement recorded.
class SessionFixture {
public:
    // On a data folder of its own, or on `shared_data_dir` as a second console would be.
    explicit SessionFixture(QStringList actions = {}, const QString &shared_data_dir = {})
        : folder_(shared_data_dir.isEmpty() ? data_.path() : shared_data_dir),
          session(folder_,
                  {[this](const QString &dump_path) { steps << "store " + dump_path; },
                   [this](const QString &port, const QString &dump_path) {
                       // Both callbacks write to the same list, so a test can check their order as
                       // well as their arguments. The entry is added before command_error is
                       // looked at, so a refused command is recorded too.
                       steps << "command " + port + " " + dump_path;
                       if (command_error)
                           return ReadSession::DumpCommand{std::nullopt, *command_error};
                       // "{dump}" in an action stands for the path the tool is to write.
                       QStringList command_actions = tool_actions;
                       // Works on a copy, so tool_actions keeps its placeholder and the next read
                       // gets its own temporary's path.
                       command_actions.replaceInStrings(QStringLiteral("{dump}"), dump_path);
                       // The program comes first and its arguments follow; here each argument is
                       // one action for the fake tool.
                       return ReadSession::DumpCommand{
                           QStringList{QStringLiteral(TAVORIN_FAKE_TOOL)} + command_actions,
                           std::nullopt};
                   }}),
          tool_actions(std::move(actions))
    {
        QObject::connect(&session, &ReadSession::started, &context_, [this] { ++started; });
        // Behaves as a log view would: lines from before the signal disappear, so a test can put a
        // line in the log first and see whether a start removed it.
        QObject::connect(&session, &ReadSession::log_cleared, &context_, [this] {
            log.clear();
            ++clears;
        });
        QObject::connect(&session, &ReadSession::log_lines, &context_,
                         [this](const QStringList &lines) {
                             log += lines;
                             // Counts signals, not lines, which lets the flood test see how the
                             // lines were grouped.
                             ++batches;
                         });
        // Successes and failures share one list, so a read that announced two outcomes, or the
        // wrong one, fails a comparison with a one-entry list.
        QObject::connect(&session, &ReadSession::succeeded, &context_,
                         [this](const QString &path) { outcomes << "success " + path; });
        QObject::connect(&session, &ReadSession::failed, &context_,
                         [this](const QString &error) { outcomes << "error " + error; });
    }

    QString expected_dump_path() const
    {
        // Uses native separators because the session reports its paths that way, and the tests
        // compare them as text.
        return QDir::toNativeSeparators(QDir(folder_).filePath("eeprom_dump_20260102_030405.bin"));
    }
    bool log_contains(const QString &line) const { return log.contains(line); }
    // The data folder's files, hidden ones included.
    QStringList data_files() const
    {
        // Lists files only: a folder in the data folder does not appear here, which the test with
        // a folder at the dump's name relies on.
        return QDir(folder_).entryList(QDir::Files | QDir::Hidden, QDir::Name);
    }
    QString data_path() const { return folder_; }
    QString data_dir() const { return folder_; }

private:
    // Must stay above folder_, and folder_ above session: members are initialised in the order of
    // their declaration, and each of these is used to build the next.
    QTemporaryDir data_;
    const QString folder_;
    QObject context_;

public:
    ReadSession session;
    QStringList tool_actions;
    // When set, the command callback returns this error in place of a command, as when the tool
    // cannot be found.
    std::optional<QString> command_error;
    QStringList steps;
    QStringList log;
    QStringList outcomes;
    int started = 0;
    int clears = 0;
    int batches = 0;
};

} // namespace

// Each test slot builds its own SessionFixture, so no log, counter or folder carries over from one
// test or data row to the next.
class TestReadSession : public QObject {
    Q_OBJECT

private slots:
    void a_successful_read_logs_in_order()
    {
        // The doubled backslash sends the tool a backslash and an 'n' as two characters; the
        // expected log shows them as a line's end.
        SessionFixture fixture({"out:avrdude: reading\\n", "err:avrdude done.  Thank you.\\n"});
        fixture.log << "previous read";
        // The spaces around the port must be gone in the callback and in the log. The empty return
        // value means that there is no box to show.
        QCOMPARE(fixture.session.start(" COM3 ", PRESSED_AT), std::nullopt);
        QVERIFY(fixture.session.is_busy());
        QCOMPARE(fixture.started, 1);
        QCOMPARE(fixture.clears, 1);
        QVERIFY(fixture.session.worker());
        QTRY_VERIFY_WITH_TIMEOUT(!fixture.session.is_busy(), OUTCOME_TIMEOUT_MS);

        const QString path = fixture.expected_dump_path();
        QCOMPARE(fixture.session.dump_path(), path);
        // The settings name the file before the locator is asked for the command, which has
        // the tool write under the temporary name.
        QCOMPARE(fixture.steps.size(), 2);
        QCOMPARE(fixture.steps.first(), "store " + path);
        QVERIFY(is_partial_of(fixture.steps.last(), "command COM3 " + path));
        // The shape the other tests build on: three heading lines, the tool's lines, an empty line
        // and the result. Standard output and standard error both end up in this log.
        QCOMPARE(fixture.log,
                 QStringList({">>> BAĞLANTI BAŞLATILIYOR...", "Port: COM3", "Dosya: " + path,
                              "avrdude: reading", "avrdude done.  Thank you.", "",
                              ">>> İŞLEM BAŞARILI: " + path}));
        QCOMPARE(fixture.outcomes, QStringList({"success " + path}));
    }

    void a_failed_read_logs_the_error_and_names_its_box()
    {
        SessionFixture fixture({"err:avrdude error: gone\\n", "exit:1"});
        QCOMPARE(fixture.session.start("/dev/ttyUSB0", PRESSED_AT), std::nullopt);
        QTRY_VERIFY_WITH_TIMEOUT(!fixture.session.is_busy(), OUTCOME_TIMEOUT_MS);
        // Skips the three heading lines, which the successful read's test already covers.
        QCOMPARE(fixture.log.mid(3),
                 QStringList({"avrdude error: gone", "", ">>> HATA: Çıkış kodu: 1"}));
        QCOMPARE(fixture.outcomes, QStringList({"error Çıkış kodu: 1"}));

        // Needs no session: the box is built from the error text alone, the same text that the
        // failed signal carries.
        const UserMessage box = ReadSession::failure_message("Çıkış kodu: 1");
        QCOMPARE(box.kind, UserMessage::Kind::Critical);
        QCOMPARE(box.title, QStringLiteral("EEPROM Okuma Hatası"));
        QCOMPARE(box.text, QStringLiteral("EEPROM okuma sırasında bir hata oluştu.\n\nDetay: "
                                          "Çıkış kodu: 1\n\nLütfen COM portunu, bağlantıyı ve "
                                          "avrdude ayarlarını kontrol et."));
    }

    // The probable cause stands just before the error line; the box stays as it was.
    void a_failed_read_names_its_probable_cause()
    {
        // Two error lines, of which the one about target power decides the cause named below; the
        // signature error that follows it does not displace it.
        SessionFixture fixture(
            {"err:avrdude error: bad response to read memory command: RSP_NO_TARGET_POWER\\n",
             "err:avrdude error: unable to read signature data, rc=-2\\n", "exit:1"});
        QCOMPARE(fixture.session.start("/dev/ttyUSB0", PRESSED_AT), std::nullopt);
        QTRY_VERIFY_WITH_TIMEOUT(!fixture.session.is_busy(), OUTCOME_TIMEOUT_MS);
        QCOMPARE(fixture.log.mid(3),
                 QStringList({"avrdude error: bad response to read memory command: "
                              "RSP_NO_TARGET_POWER",
                              "avrdude error: unable to read signature data, rc=-2", "",
                              ">>> Olası neden: Kartta güç yok: altimetrenin beslemesini (pil, "
                              "anahtar) ve programlayıcının karta bağlantısını kontrol edin.",
                              ">>> HATA: Çıkış kodu: 1"}));
        // The cause goes to the log only: the announced error, from which the box is made, is
        // still the bare exit code.
        QCOMPARE(fixture.outcomes, QStringList({"error Çıkış kodu: 1"}));
        // A successful read after it names none: the lines of the previous read are gone.
        fixture.tool_actions = QStringList{"out:avrdude done.  Thank you.\\n", "exit:1"};
        QCOMPARE(fixture.session.start("/dev/ttyUSB0", PRESSED_AT.addSecs(1)), std::nullopt);
        QTRY_VERIFY_WITH_TIMEOUT(!fixture.session.is_busy(), OUTCOME_TIMEOUT_MS);
        // This run exits with 1 as well, but none of its lines points to a cause. A cause line
        // here could come only from lines left over from the first run.
        QCOMPARE(fixture.log.mid(3),
                 QStringList({"avrdude done.  Thank you.", "", ">>> HATA: Çıkış kodu: 1"}));
    }

    // A data folder that takes no file: one error line naming it, and nothing else happens
    // (no settings stored, no tool run, the log of the previous read kept).
    void a_read_into_an_unwritable_folder_is_refused()
    {
        // The tool must not run at all; if it did, "never" would turn up in the log.
        SessionFixture fixture({"out:never\\n"});
        const QString folder = fixture.data_dir();
        const tavorin::test::ReadOnlyFolder read_only(folder);
        // A system that refuses the mount cannot make the folder read-only, so the test is
        // skipped. Any other failure to prepare the folder counts as a failed test.
        if (read_only.mount_refused())
            QSKIP(qPrintable(*read_only.failure()));
        QVERIFY2(!read_only.failure(), qPrintable(read_only.failure().value_or(QString())));
        fixture.log << "previous read";

        // This refusal returns no box, unlike a missing port or tool: the user learns of it from
        // the log line alone.
        QCOMPARE(fixture.session.start("COM3", PRESSED_AT), std::nullopt);
        QVERIFY(!fixture.session.is_busy());
        QVERIFY(!fixture.session.worker());
        // One old line plus one error line: neither the clearing nor the three heading lines of a
        // started read took place.
        QCOMPARE(fixture.log.size(), 2);
        QCOMPARE(fixture.log.first(), QStringLiteral("previous read"));
        const QString line = fixture.log.last();
        QVERIFY2(line.startsWith(">>> HATA: Veri klasörüne yazılamıyor, okuma başlatılmadı: " +
                                 QDir::toNativeSeparators(folder) + " ("),
                 qPrintable(line));
        QCOMPARE(fixture.steps, QStringList());
        // Neither counter can go below zero, so a sum of 0 proves that both are 0.
        QCOMPARE(fixture.started + fixture.clears, 0);
        // Lists hidden entries and folders too, so anything left behind by the check for writing
        // would show.
        QCOMPARE(QDir(folder).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden),
                 QStringList());
    }

    void refused_starts_never_get_busy_data()
    {
        QTest::addColumn<QString>("port");
        QTest::addColumn<std::optional<QString>>("command_error");
        // The kind travels as an int, so the enum needs no metatype of its own; the optional
        // column relies on the declaration at the top.
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("steps");
        // A port of nothing but spaces counts as none. With 0 steps expected, the refusal has to
        // come before the settings are stored.
        QTest::newRow("no port") << "  " << std::optional<QString>()
                                 << int(UserMessage::Kind::Warning) << "Port seçilmedi." << 0;
        // The settings stay saved when the tool is missing.
        QTest::newRow("no tool") << "COM3"
                                 << std::optional<QString>("avrdude bulunamadı! 'tools' klasörünü "
                                                           "kontrol edin.")
                                 << int(UserMessage::Kind::Critical)
                                 << "avrdude bulunamadı! 'tools' klasörünü kontrol edin." << 2;
    }
    void refused_starts_never_get_busy()
    {
        QFETCH(QString, port);
        QFETCH(std::optional<QString>, command_error);
        QFETCH(int, kind);
        QFETCH(QString, text);
        QFETCH(int, steps);
        SessionFixture fixture;
        // Set before start, because the session asks for the command during that call.
        fixture.command_error = command_error;
        const std::optional<UserMessage> box = fixture.session.start(port, PRESSED_AT);
        // The box comes back from start itself, so this test needs no wait, and the checks below
        // hold straight after the call.
        QVERIFY(box);
        QCOMPARE(int(box->kind), kind);
        QCOMPARE(box->title, QStringLiteral("Hata"));
        QCOMPARE(box->text, text);
        QCOMPARE(fixture.steps.size(), steps);
        QVERIFY(!fixture.session.is_busy());
        QVERIFY(!fixture.session.worker());
        QCOMPARE(fixture.started + fixture.clears + fixture.batches, 0);
    }

    void only_one_read_at_a_time()
    {
        // The long sleep keeps the first read running while the second start is tried.
        SessionFixture fixture({"out:started\\n", "sleep:60000"});
        QCOMPARE(fixture.session.start("COM3", PRESSED_AT), std::nullopt);
        tavorin::AvrdudeDumpThread *first = fixture.session.worker();
        // A start during a read is ignored without a box. The worker, the started count and the 2
        // steps of the first read stay as they were, so no new settings are stored either.
        QCOMPARE(fixture.session.start("COM3", PRESSED_AT.addSecs(1)), std::nullopt);
        QCOMPARE(fixture.session.worker(), first);
        QCOMPARE(fixture.started, 1);
        QCOMPARE(fixture.steps.size(), 2);
        // Ends the sleeping tool now, so the test does not have to sit out its 60 seconds.
        fixture.session.abandon();
    }

    void stop_ends_the_read_as_failed()
    {
        SessionFixture fixture({"out:started\\n", "sleep:60000", "out:never\\n"});
        fixture.session.stop(); // nothing runs: nothing happens
        QCOMPARE(fixture.session.start("COM3", PRESSED_AT), std::nullopt);
        // Waits for the tool's first line, so that the stop meets a running tool and not one that
        // is still starting.
        QTRY_VERIFY_WITH_TIMEOUT(fixture.log_contains("started"), OUTCOME_TIMEOUT_MS);
        fixture.session.stop();
        QTRY_VERIFY_WITH_TIMEOUT(!fixture.session.is_busy(), OUTCOME_TIMEOUT_MS);
        // A stop ends like any failed read, with an empty line and an error line. "never" is
        // absent, so the tool did not get past its sleep.
        QCOMPARE(fixture.log.mid(3),
                 QStringList({"started", "", ">>> HATA: Kritik Hata: İşlem durduruldu"}));
        QCOMPARE(fixture.outcomes, QStringList({"error Kritik Hata: İşlem durduruldu"}));
    }

    void an_abandoned_read_says_nothing_more()
    {
        SessionFixture fixture({"out:started\\n", "sleep:60000"});
        QCOMPARE(fixture.session.start("COM3", PRESSED_AT), std::nullopt);
        QTRY_VERIFY_WITH_TIMEOUT(fixture.log_contains("started"), OUTCOME_TIMEOUT_MS);
        // Taken after "started" has arrived, so any difference found later comes from the
        // abandoned read.
        const QStringList log_before = fixture.log;
        fixture.session.abandon();
        // Checked at once, without waiting: abandon has let go of the worker by the time it
        // returns, whereas stop is followed by a wait for the end of the read.
        QVERIFY(!fixture.session.is_busy());
        QVERIFY(!fixture.session.worker());
        QTest::qWait(50); // late signals of the killed tool
        QVERIFY(fixture.outcomes.isEmpty());
        QCOMPARE(fixture.log, log_before);
    }

    void a_flood_arrives_in_order_and_in_few_batches()
    {
        constexpr int LINE_COUNT = 30000;
        // The last action has no line end, so this also shows that an unfinished final line is
        // passed on when the tool exits.
        SessionFixture fixture({"lines:" + QString::number(LINE_COUNT), "out:last"});
        QCOMPARE(fixture.session.start("COM3", PRESSED_AT), std::nullopt);
        QTRY_VERIFY_WITH_TIMEOUT(!fixture.session.is_busy(), OUTCOME_TIMEOUT_MS);
        QCOMPARE(fixture.log.first(), QStringLiteral(">>> BAĞLANTI BAŞLATILIYOR..."));
        QCOMPARE(fixture.log.last(), ">>> İŞLEM BAŞARILI: " + fixture.expected_dump_path());
        QCOMPARE(fixture.log.at(fixture.log.size() - 2), QString());
        QCOMPARE(fixture.log.at(fixture.log.size() - 3), QStringLiteral("last"));
        // The tool's lines arrive in order; lines older than the log's newest ones may be left
        // out (the log would push them out), never any of the newest.
        const QStringList tool_lines = fixture.log.mid(3, fixture.log.size() - 6);
        int previous = -1;
        for (const QString &line : tool_lines) {
            const int number = line.mid(5).toInt();
            // Numbers may be skipped but not repeated or swapped, so strictly greater is the right
            // test, not one more than the previous.
            QVERIFY2(number > previous, qPrintable(line));
            previous = number;
        }
        // "last" takes one of the newest LOG_MAX_LINES places, which leaves one fewer for the
        // numbered lines.
        const int newest = tavorin::LOG_MAX_LINES - 1; // and "last"
        QVERIFY(tool_lines.size() >= newest);
        for (int i = 0; i < newest; ++i)
            QCOMPARE(tool_lines.at(tool_lines.size() - newest + i),
                     QStringLiteral("line %1").arg(LINE_COUNT - newest + i));
        // One insertion per frame, not per line.
        QVERIFY2(fixture.batches < LINE_COUNT / 100, qPrintable(QString::number(fixture.batches)));
    }

    void a_burst_below_the_log_size_arrives_whole()
    {
        SessionFixture fixture({"lines:3000"});
        QCOMPARE(fixture.session.start("COM3", PRESSED_AT), std::nullopt);
        QTRY_VERIFY_WITH_TIMEOUT(!fixture.session.is_busy(), OUTCOME_TIMEOUT_MS);
        // Three heading lines, 3000 from the tool, then the empty line and the result. The exact
        // size shows that nothing was left out or added.
        QCOMPARE(fixture.log.size(), 3 + 3000 + 2);
        for (int i = 0; i < 3000; ++i)
            QCOMPARE(fixture.log.at(3 + i), QStringLiteral("line %1").arg(i));
    }

    // Only a read that succeeds leaves a dump under a dump's name; whatever else the tool had
    // written is gone, so it can never be taken for a flight later.
    void only_a_complete_dump_is_kept_data()
    {
        QTest::addColumn<QStringList>("actions");
        QTest::addColumn<QString>("ending"); // "run" to its end, "stop" or "abandon" once written
        // A bare "success" or "error" stands for a pattern, an empty text means that nothing is
        // announced, and any other text must match the outcome exactly.
        QTest::addColumn<QString>("outcome");
        QTest::addColumn<int>("dump_bytes"); // -1: no dump file

        QTest::newRow("success") << QStringList{"write:256:{dump}"} << "run"
                                 << "success" << 256;
        QTest::newRow("tool fails after a partial write")
            << QStringList{"write:100:{dump}", "exit:1"} << "run"
            << "error Çıkış kodu: 1" << -1;
        // Only "error" is given, so the test checks the start of the message and leaves the
        // wording for a crash open.
        QTest::newRow("tool crashes after a partial write")
            << QStringList{"write:100:{dump}", "crash"} << "run"
            << "error" << -1;
        QTest::newRow("stopped after a partial write")
            << QStringList{"write:100:{dump}", "out:written\\n", "sleep:60000"} << "stop"
            << "error Kritik Hata: İşlem durduruldu" << -1;
        QTest::newRow("abandoned after a partial write")
            << QStringList{"write:100:{dump}", "out:written\\n", "sleep:60000"} << "abandon"
            << "" << -1;
        // A tool that ends well without creating a file still counts as a success, and no dump
        // appears. Many tests here rely on this, since their actions write nothing.
        QTest::newRow("success without a file") << QStringList{"out:done\\n"} << "run"
                                                << "success" << -1;
        // avrdude's own way of meeting a full disk: success, and an empty file.
        QTest::newRow("success with an empty file")
            << QStringList{"write:0:{dump}"} << "run"
            << "error Kritik Hata: Döküm kaydedilemedi: avrdude dosyaya hiç bayt yazamadı (disk "
               "dolu olabilir); uçuş verisi cihazda duruyor"
            << -1;
    }
    void only_a_complete_dump_is_kept()
    {
        QFETCH(QStringList, actions);
        QFETCH(QString, ending);
        QFETCH(QString, outcome);
        QFETCH(int, dump_bytes);
        SessionFixture fixture(actions);
        QCOMPARE(fixture.session.start("COM3", PRESSED_AT), std::nullopt);
        // The tool prints "written" after its write action, so once that line is in the log the
        // partial file is on disk and the stop or abandon meets it there.
        if (ending != "run") {
            QTRY_VERIFY_WITH_TIMEOUT(fixture.log_contains("written"), OUTCOME_TIMEOUT_MS);
            // While the tool runs, the folder holds its temporary and nothing under the dump's own
            // name.
            QCOMPARE(fixture.data_files().size(), 1);
            QVERIFY(is_partial_of(fixture.data_files().first(), "eeprom_dump_20260102_030405.bin"));
            if (ending == "stop")
                fixture.session.stop();
            else
                fixture.session.abandon();
        }
        // After an abandon this holds at once; the other endings need the event loop to run.
        QTRY_VERIFY_WITH_TIMEOUT(!fixture.session.is_busy(), OUTCOME_TIMEOUT_MS);
        const QString path = fixture.expected_dump_path();
        // The path is known only once the fixture exists, so the data row cannot hold it and it is
        // added here.
        if (outcome == "success")
            QCOMPARE(fixture.outcomes, QStringList{"success " + path});
        else if (outcome == "error")
            QVERIFY(fixture.outcomes.value(0).startsWith("error Kritik Hata: "));
        else if (outcome.isEmpty())
            QVERIFY(fixture.outcomes.isEmpty());
        else
            QCOMPARE(fixture.outcomes, QStringList{outcome});
        if (dump_bytes < 0) {
            // An empty folder is required, so a temporary left behind fails the test just as a
            // dump would.
            QCOMPARE(fixture.data_files(), QStringList{});
        } else {
            QCOMPARE(fixture.data_files(), QStringList{"eeprom_dump_20260102_030405.bin"});
            QCOMPARE(QFileInfo(path).size(), qint64(dump_bytes));
        }
        // The log names the dump, never its temporary.
        for (const QString &line : fixture.log)
            QVERIFY2(!line.contains(".part"), qPrintable(line));
    }

    // Two reads in one second name one dump: the newer one replaces it whole.
    void a_second_read_of_the_same_second_replaces_the_dump()
    {
        SessionFixture fixture({"write:100:{dump}"});
        const QString path = fixture.expected_dump_path();
        QCOMPARE(fixture.session.start("COM3", PRESSED_AT), std::nullopt);
        QTRY_VERIFY_WITH_TIMEOUT(!fixture.session.is_busy(), OUTCOME_TIMEOUT_MS);
        // A different size tells the two dumps apart: 100 bytes at the end would mean that the old
        // one stayed.
        fixture.tool_actions = QStringList{"write:256:{dump}"};
        // The same moment gives the same name again. As the session itself wrote the file there,
        // it replaces it and does not go on to "_2".
        QCOMPARE(fixture.session.start("COM3", PRESSED_AT), std::nullopt);
        QTRY_VERIFY_WITH_TIMEOUT(!fixture.session.is_busy(), OUTCOME_TIMEOUT_MS);
        QCOMPARE(fixture.outcomes, QStringList({"success " + path, "success " + path}));
        QCOMPARE(QFileInfo(path).size(), qint64(256));
        QCOMPARE(fixture.data_files(), QStringList{"eeprom_dump_20260102_030405.bin"});
    }

    // Two consoles on one data folder read in the same second: both tools write at once, the
    // first to finish keeps the name, and the other's dump goes to the next numbered one. The
    // first's dump is never replaced, and neither tool writes into the other's file.
    void reads_of_two_consoles_in_one_second_keep_both_dumps()
    {
        // The signal file lives outside the data folder, so it does not appear among the files
        // counted at the end.
        QTemporaryDir signals_dir;
        const QString go = signals_dir.filePath("go");
        // Writes its dump, says so, and then waits for the go file. This holds the first read open
        // until the second one has finished.
        SessionFixture first(
            {"write:256:{dump}", "out:written\\n", QStringLiteral("wait-file:") + go});
        // Declared after `first`, whose temporary folder it uses: it is destroyed before `first`,
        // so the folder outlives it.
        SessionFixture second({"write:200:{dump}"}, first.data_dir());
        QCOMPARE(first.session.start("COM3", PRESSED_AT), std::nullopt);
        QTRY_VERIFY_WITH_TIMEOUT(first.log_contains("written"), OUTCOME_TIMEOUT_MS);
        QCOMPARE(second.session.start("COM4", PRESSED_AT), std::nullopt);
        // The second console must be done before the go file appears; that is what gives it the
        // plain name and leaves "_2" to the first.
        QTRY_VERIFY_WITH_TIMEOUT(!second.session.is_busy(), OUTCOME_TIMEOUT_MS);
        // Creating the file is enough to let the first tool go on; it stays empty, and the
        // temporary QFile closes it straight away.
        QVERIFY(QFile(go).open(QIODevice::WriteOnly));
        QTRY_VERIFY_WITH_TIMEOUT(!first.session.is_busy(), OUTCOME_TIMEOUT_MS);

        const QString path = first.expected_dump_path();
        const QString numbered =
            QDir::toNativeSeparators(first.data_dir() + "/eeprom_dump_20260102_030405_2.bin");
        QCOMPARE(second.outcomes, QStringList{"success " + path});
        QCOMPARE(first.outcomes, QStringList{"success " + numbered});
        // The sizes show whose dump is where: 200 bytes from the second console under the plain
        // name, 256 from the first under the numbered one.
        QCOMPARE(QFileInfo(path).size(), qint64(200));
        QCOMPARE(QFileInfo(numbered).size(), qint64(256));
        QCOMPARE(first.data_files(), QStringList({"eeprom_dump_20260102_030405.bin",
                                                  "eeprom_dump_20260102_030405_2.bin"}));
        // The settings and the log name the file the flight is in.
        QCOMPARE(first.steps.last(), "store " + numbered);
        // The warning stands just before the success line and gives both paths, so the user can
        // see why the name differs from the one in the heading.
        QCOMPARE(first.log.mid(first.log.size() - 2),
                 QStringList({">>> UYARI: " + path + " başka bir okumanın dökümü; bu okuma " +
                                  numbered + " olarak kaydedildi.",
                              ">>> İŞLEM BAŞARILI: " + numbered}));
        QCOMPARE(first.session.dump_path(), numbered);
    }

    // A complete dump that cannot take its name (a folder holds it) is not thrown away.
    void a_dump_that_cannot_take_its_name_is_kept()
    {
        SessionFixture fixture({"write:256:{dump}"});
        const QString path = fixture.expected_dump_path();
        // A folder at the dump's path blocks the name. The data folder exists already, so mkdir
        // has only this last level to make.
        QVERIFY(QDir().mkdir(path));
        QCOMPARE(fixture.session.start("COM3", PRESSED_AT), std::nullopt);
        QTRY_VERIFY_WITH_TIMEOUT(!fixture.session.is_busy(), OUTCOME_TIMEOUT_MS);
        const QStringList files = fixture.data_files();
        // The blocking folder is not listed, so the one entry must be the temporary with the
        // read's data.
        QCOMPARE(files.size(), 1);
        QVERIFY(is_partial_of(files.first(), "eeprom_dump_20260102_030405.bin"));
        const QString partial = QDir::toNativeSeparators(fixture.data_dir() + "/" + files.first());
        QCOMPARE(fixture.outcomes.size(), 1);
        QVERIFY2(fixture.outcomes.first().startsWith("error Kritik Hata: Döküm kaydedilemedi: "),
                 qPrintable(fixture.outcomes.first()));
        // The error ends with the temporary's path, the only way for the user to find the data
        // that was read.
        QVERIFY(fixture.outcomes.first().endsWith("(okunan veri: " + partial + ")"));
        // The whole dump is still there, not a shortened or emptied file.
        QCOMPARE(QFileInfo(partial).size(), qint64(256));
    }

    // The unplugged programmer: no new line for the read timeout stops the read with the
    // usual error box.
    void a_silent_tool_is_stopped_after_the_read_timeout()
    {
        SessionFixture fixture(
            {"out:avrdude: jtagmkII_getsync(): attempt 1 of 10\\n", "pid", "sleep:60000"});
        // Set before start and cut to 1 second, so the test is short; the tool's sleep of 60
        // seconds is far longer.
        fixture.session.set_read_timeout_s(1);
        QElapsedTimer clock;
        clock.start();
        QCOMPARE(fixture.session.start("COM3", PRESSED_AT), std::nullopt);
        QTRY_VERIFY_WITH_TIMEOUT(!fixture.session.is_busy(), OUTCOME_TIMEOUT_MS);
        // Rules out that the read ended because the tool's sleep ran out.
        QVERIFY(clock.elapsed() < 20000);
        const QString error = QStringLiteral("Kritik Hata: Cihaz 1 sn yanıt vermedi");
        QCOMPARE(fixture.log.last(), ">>> HATA: " + error);
        QCOMPARE(fixture.outcomes, QStringList{"error " + error});
        QVERIFY(ReadSession::failure_message(error).text.contains("Detay: " + error));
        // Index 4 is the tool's second line: 0 to 2 are the heading and 3 is the getsync line.
        const QString pid_line = fixture.log.value(4);
        QVERIFY2(pid_line.startsWith("pid "), qPrintable(pid_line));
        // Signal 0 delivers nothing and only asks whether the process can be signalled. It would
        // still succeed for a child that has exited but not been waited for, so a failure shows
        // that the tool is really gone.
        QVERIFY(::kill(pid_t(pid_line.mid(4).toLongLong()), 0) != 0);
    }

    void permission_denied_gets_one_hint()
    {
        const QString port = QStringLiteral("/nonexistent/ttyACM7");
        const QString denied =
            "avrdude: ser_open(): can't open device " + port + ": Permission denied";
        // The same refusal is printed twice, so that a hint given for each line would show up as a
        // second one.
        SessionFixture fixture({"err:" + denied + "\\n", "err:" + denied + "\\n", "exit:1"});
        QCOMPARE(fixture.session.start(port, PRESSED_AT), std::nullopt);
        QTRY_VERIFY_WITH_TIMEOUT(!fixture.session.is_busy(), OUTCOME_TIMEOUT_MS);
        const QStringList tool_part = fixture.log.mid(3);
#ifdef Q_OS_LINUX
        // The six lines are the refusal, the hint, the refusal again, an empty line, the probable
        // cause and the error.
        QCOMPARE(tool_part.size(), 6);
        QCOMPARE(tool_part.at(0), denied);
        QVERIFY(tool_part.at(1).startsWith(QStringLiteral("İpucu: Porta erişim izniniz yok.")));
        QVERIFY(tool_part.at(1).contains(QStringLiteral("dialout")));
        QCOMPARE(tool_part.at(2), denied);
        // The probable cause before the error line repeats the advice.
        QCOMPARE(tool_part.at(4), QStringLiteral(">>> Olası neden: ") +
                                      tool_part.at(1).mid(QString("İpucu: ").size()));
#else
        // One line fewer than on Linux, where the hint about access rights is added.
        QCOMPARE(tool_part.size(), 5);
#endif
        QCOMPARE(tool_part.last(), QStringLiteral(">>> HATA: Çıkış kodu: 1"));
    }
};

// Runs the slots under a QCoreApplication, which gives the event loop the waits need without
// requiring a display.
QTEST_GUILESS_MAIN(TestReadSession)
#include "test_read_session.moc"
