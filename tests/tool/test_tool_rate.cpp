// The rate tavorin-flight-tool decodes a dump at: --rate, else the rate the console's logbook
// keeps for that dump, else config.json's default; `info --json` names which. The logbook is
// only read.
#include "flight/eeprom_parser.h"
#include "logbook/flight_logbook.h"
#include "support/example_files.h"
#include "tool_process.h"

#include <nlohmann/json.hpp>

#include <QCryptographicHash>
#include <QDir>
#include <QtTest>

using namespace tavorin::test;

namespace {

// Records a dump in the console's logbook as the window does after showing it at `rate_hz`.
bool record_in_console_logbook(const QString &data_dir, const QString &dump_path, double rate_hz)
{
    // The bytes are read once and used both for parsing and for the record, so the logbook entry
    // belongs to exactly the dump that was parsed.
    const QByteArray dump = read_whole(dump_path);
    tavorin::EEPROMParser parser;
    parser.parse_eeprom_data(dump, rate_hz);
    auto logbook = tavorin::FlightLogbook::open(data_dir, 100).logbook;
    // The checks run left to right, so neither the logbook nor the flight is dereferenced when it
    // is missing. The result is true only if the record got an id.
    return logbook && parser.flight() &&
           logbook->record_flight(dump_path, dump, *parser.flight(), rate_hz).id.has_value();
}

// Stands for the file's whole content, so that a change to any part of the logbook shows when two
// hashes are compared.
QByteArray file_hash(const QString &path)
{
    return QCryptographicHash::hash(read_whole(path), QCryptographicHash::Sha256);
}

} // namespace

class TestToolRate : public QObject {
    Q_OBJECT

private slots:
    void the_rate_and_where_it_came_from_data()
    {
        QTest::addColumn<QString>("dump");
        QTest::addColumn<bool>("in_logbook");
        QTest::addColumn<QStringList>("option");
        QTest::addColumn<double>("rate_hz");
        QTest::addColumn<QString>("source");
        // Each source has a rate of its own: 2 from the logbook, 12.5 from the option, 100 from
        // the config. A wrong choice therefore shows in the number as well as in the name.
        QTest::newRow("known to the logbook")
            << "standard_flight.bin" << true << QStringList{} << 2.0 << "logbook";
        QTest::newRow("--rate over the logbook")
            << "standard_flight.bin" << true << QStringList{"--rate", "12.5"} << 12.5 << "option";
        // The logbook exists here but holds only the other dump, recorded at 7 Hz; a lookup that
        // took any entry would give 7 instead of 100.
        QTest::newRow("unknown to the logbook")
            << "standard_flight.bin" << false << QStringList{} << 100.0 << "config";
        QTest::newRow("no logbook at all")
            << "arduino_summary.bin" << false << QStringList{} << 100.0 << "config";
    }
    void the_rate_and_where_it_came_from()
    {
        QFETCH(QString, dump);
        QFETCH(bool, in_logbook);
        QFETCH(QStringList, option);
        QFETCH(double, rate_hz);
        QFETCH(QString, source);
        ToolHome home;
        QVERIFY(home.write_config("{\"flight_frequency\": 100}"));
        const QString logbook_path =
            QDir(home.data_dir()).filePath(tavorin::FlightLogbook::FILE_NAME);
        if (dump == "standard_flight.bin") {
            // Another dump is known in any case, so that the logbook exists.
            QVERIFY(record_in_console_logbook(home.data_dir(), example("arduino_summary.bin"), 7));
            if (in_logbook)
                QVERIFY(record_in_console_logbook(home.data_dir(), example(dump), 2));
        }
        // Taken after the recording above and before the tool runs, so that whatever differs later
        // was done by the tool.
        const bool logbook_made = QFileInfo::exists(logbook_path);
        const QByteArray logbook_before = logbook_made ? file_hash(logbook_path) : QByteArray();

        const ToolRun run = home.run(QStringList{"info", example(dump), "--json"} + option);
        QCOMPARE(run.exit_code, 0);
        // The last argument turns exceptions off: output that is not JSON gives a discarded value,
        // which fails is_object() below instead of throwing out of the test.
        const auto info = nlohmann::ordered_json::parse(run.out.toStdString(), nullptr, false);
        QVERIFY(info.is_object());
        QCOMPARE(info["sample_rate_hz"].get<double>(), rate_hz);
        QCOMPARE(QString::fromStdString(info["rate_source"].get<std::string>()), source);
        // A synthesised flight has no check to weigh.
        const auto &check = info["analysis"]["sample_rate_check"];
        QCOMPARE(check.is_null(), dump == "arduino_summary.bin");
        if (!check.is_null())
            QCOMPARE(check["configured_rate_hz"].get<double>(), rate_hz);

        // The same rate for the other subcommands: the CSV names it.
        const ToolRun csv = home.run(QStringList{"csv", example(dump), "-o", "-"} + option);
        QCOMPARE(csv.exit_code, 0);
        // QByteArray::number writes 12.5 as "12.5" and 100.0 as "100". The line end is part of the
        // match, so a rate of 2 is not found in a line that says 200.
        QVERIFY(csv.out.contains(QByteArray("# sample_rate_hz: ") + QByteArray::number(rate_hz) +
                                 '\n'));

        // Covers both runs, info and csv: a logbook that was not there must not have been created,
        // and one that was must have the same bytes.
        QCOMPARE(QFileInfo::exists(logbook_path), logbook_made);
        if (logbook_made)
            QCOMPARE(file_hash(logbook_path), logbook_before);
    }

    // The dump is recorded under its file path but arrives without one, so only its content can
    // lead to the entry. The recorded 2 Hz and the source "logbook" together show that it was
    // found.
    void standard_input_is_looked_up_by_its_bytes()
    {
        ToolHome home;
        QVERIFY(record_in_console_logbook(home.data_dir(), example("standard_flight.bin"), 2));
        const ToolRun run =
            home.run({"info", "-", "--json"}, read_whole(example("standard_flight.bin")));
        QCOMPARE(run.exit_code, 0);
        const auto info = nlohmann::ordered_json::parse(run.out.toStdString(), nullptr, false);
        QCOMPARE(info["sample_rate_hz"].get<double>(), 2.0);
        QCOMPARE(info["rate_source"].get<std::string>(), "logbook");
    }
};

QTEST_MAIN(TestToolRate)
#include "test_tool_rate.moc"
