// `info` of a measured flight is told from one walk over the dump's slots: byte for byte the text
// and JSON told from the decoded flight, in every unit, and so from the program too, whether it
// reads the dump from a file or whole from standard input.
#include "support/console_capture.h"
#include "support/dump_builder.h"
#include "support/example_files.h"
#include "tool/decoded_flight.h"
#include "tool/flight_info.h"
#include "tool_process.h"

#include <QFile>
#include <QtTest>

using namespace tavorin;
using namespace tavorin::test;
using namespace tavorin::tool;

namespace {

// Seven records go in while the header counts five. One first value is 0xFFFF, some second values
// are negative and the third values run out of order up to 11, so both ways of telling the flight
// must agree on input that no ordinary flight gives.
QByteArray odd_codes_dump()
{
    DumpHeader header;
    header.record_count = 5;
    header.baseline_x10 = 100; // out of range: a warning
    return standard_dump(header, {{100, 1, 1},
                                  {200, 2, 10},
                                  {0xFFFF, 1, 2},
                                  {300, 3, 10},
                                  {250, -4, 8},
                                  {90, 0, 11},
                                  {0, -1, 7}});
}

// The three outputs of `info` for one flight.
QList<QByteArray> outputs(const InfoFlight &flight, const InfoSource &source)
{
    // The order is relied on: program_prints_the_decoded_flights_info picks its expected output by
    // index, 0 for metres, 1 for feet and 2 for JSON.
    return {info_text(flight, source, LengthUnit::Metres),
            info_text(flight, source, LengthUnit::Feet), info_json(flight, source)};
}

// The reference that the walk and the program are compared with: the dump is decoded in full, then
// turned into an InfoFlight and printed by the same functions.
QList<QByteArray> decoded_outputs(const QByteArray &dump, double rate_hz, RateSource rate_source,
                                  const InfoSource &source)
{
    DecodedFlight flight = decode_flight(dump, rate_hz);
    // decode_flight is given the rate but not where it came from, so the source is set here,
    // before info_flight takes the flight.
    flight.rate_source = rate_source;
    return outputs(info_flight(flight), source);
}

// False if the file does not open or fewer bytes are written than given; an empty array passes, as
// 0 == 0. The file is closed on return, so the tool started afterwards finds all the bytes in it.
bool write_file(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

} // namespace

// Qt Test runs each private slot as a test. A slot ending in _data fills the table first, and its
// namesake then runs once per row.
class TestToolInfo : public QObject {
    Q_OBJECT

private slots:
    // `measured` says whether measured_info_flight must give a flight at all. Where it is false,
    // the row checks only that the walk declines, and no outputs are compared.
    void walked_info_is_the_decoded_flights_data()
    {
        QTest::addColumn<QByteArray>("dump");
        QTest::addColumn<double>("rate_hz");
        QTest::addColumn<bool>("measured");
        QTest::newRow("sample") << example_bytes("standard_flight.bin") << 200.0 << true;
        QTest::newRow("sample at 7 Hz") << example_bytes("standard_flight.bin") << 7.0 << true;
        // A negative rate still counts as measured and must be walked; only the 0 Hz row below,
        // with the same dump, is left to the decoder.
        QTest::newRow("sample, times backwards")
            << example_bytes("standard_flight.bin") << -200.0 << true;
        QTest::newRow("ballistic at 10 Hz")
            << example_bytes("ballistic_flight_10hz.bin") << 10.0 << true;
        QTest::newRow("odd codes, odd baseline") << odd_codes_dump() << 200.0 << true;
        QTest::newRow("256 KiB of the sample and zeros")
            << repeated_sample(256 * 1024) << 200.0 << true;
        QTest::newRow("summary: decoded instead")
            << example_bytes("arduino_summary.bin") << 200.0 << false;
        QTest::newRow("erased: decoded instead")
            << example_bytes("erased_eeprom.bin") << 200.0 << false;
        QTest::newRow("at 0 Hz: decoded instead")
            << example_bytes("standard_flight.bin") << 0.0 << false;
    }
    void walked_info_is_the_decoded_flights()
    {
        QFETCH(QByteArray, dump);
        QFETCH(double, rate_hz);
        QFETCH(bool, measured);
        const ConsoleCapture quiet;
        // Both sides are given this one source, so a difference in the outputs can only come from
        // the flight.
        const InfoSource source{QStringLiteral("uçuş.bin"), dump.size()};
        const std::optional<InfoFlight> walked =
            measured_info_flight(dump, rate_hz, RateSource::Logbook);
        // Checked before the outputs are compared: a walk that declined a measured dump would
        // otherwise skip the comparison and pass.
        QCOMPARE(walked.has_value(), measured);
        if (walked)
            QCOMPARE(outputs(*walked, source),
                     decoded_outputs(dump, rate_hz, RateSource::Logbook, source));
    }

    // The program takes the walk for a measured flight and decodes the rest; both print what the
    // decoded flight tells.
    void program_prints_the_decoded_flights_info_data()
    {
        QTest::addColumn<QByteArray>("dump");
        QTest::addColumn<QStringList>("options");
        QTest::addColumn<double>("rate_hz");
        const QByteArray long_dump = repeated_sample(2 * 1024 * 1024);
        // No config is written for these rows, so without --rate the tool is expected to use 200
        // Hz and to name the config as its source.
        QTest::newRow("long") << long_dump << QStringList{} << 200.0;
        // The number after --rate and the rate_hz column must be kept equal, since the expected
        // text is decoded at rate_hz.
        QTest::newRow("long, feet, 7 Hz")
            << long_dump << QStringList{"--units", "ft", "--rate", "7"} << 7.0;
        QTest::newRow("long, JSON") << long_dump << QStringList{"--json"} << 200.0;
        QTest::newRow("summary, JSON")
            << example_bytes("arduino_summary.bin") << QStringList{"--json"} << 200.0;
    }
    void program_prints_the_decoded_flights_info()
    {
        QFETCH(QByteArray, dump);
        QFETCH(QStringList, options);
        QFETCH(double, rate_hz);
        ToolHome home;
        const QString path = home.path(QStringLiteral("uçuş.bin"));
        QVERIFY(write_file(path, dump));
        const ToolRun run = home.run(QStringList{"info", path} + options);
        QVERIFY2(run.exit_code == 0, run.err.constData());
        QVERIFY(run.err.isEmpty());

        const ConsoleCapture quiet;
        // The expected source follows the options as the tool's does: Option with --rate, else
        // Config. The path is passed as it was given on the command line, because the output names
        // it.
        const QList<QByteArray> expected = decoded_outputs(
            dump, rate_hz, options.contains("--rate") ? RateSource::Option : RateSource::Config,
            {path, dump.size()});
        // --json is looked for first, so it would win over ft; the list holds a single JSON for
        // both units. The row "long, feet, 7 Hz" has only ft and takes index 1.
        const qsizetype shown = options.contains("--json") ? 2 : options.contains("ft") ? 1 : 0;
        QCOMPARE(run.out, expected[shown]);
    }

    // Standard input is read to its end in a few large reads: 64 MiB is told as from the file,
    // a byte more is refused.
    void standard_input_up_to_its_limit()
    {
        ToolHome home;
        // 64 * 1024 * 1024 is 67108864, the byte count written out in the lines expected below;
        // change them together.
        const QByteArray dump = repeated_sample(64 * 1024 * 1024);
        const QString path = home.path(QStringLiteral("uçuş.bin"));
        QVERIFY(write_file(path, dump));
        const ToolRun from_file = home.run({"info", path});
        QVERIFY2(from_file.exit_code == 0, from_file.err.constData());

        const ToolRun whole = home.run({"info", "-"}, dump);
        QCOMPARE(whole.exit_code, 0);
        QVERIFY(whole.err.isEmpty());
        const QByteArray file_line = "Dosya: " + path.toUtf8() + " (67108864 bayt)\n";
        QVERIFY(from_file.out.startsWith(file_line));
        // The two outputs may differ only in the first line, which names the source. It was
        // checked just above, so cutting its length in bytes off the file's output leaves exactly
        // the rest.
        QCOMPARE(whole.out, "Dosya: - (67108864 bayt)\n" + from_file.out.mid(file_line.size()));

        // One zero byte makes 67108865 bytes, the smallest input over the limit. Nothing may reach
        // standard output, so the refusal has to come before any printing.
        const ToolRun over = home.run({"info", "-"}, dump + '\0');
        QCOMPARE(over.exit_code, 1);
        QVERIFY(over.out.isEmpty());
        // replace() edits in place and `over` is const, so the line ends are evened out in a copy.
        QByteArray error = over.err;
        error.replace("\r\n", "\n"); // standard error stays a text stream on Windows
        QCOMPARE(error, QByteArray("HATA: Standart girdi 64 MiB'den büyük; döküm olamaz\n"));
    }
};

QTEST_GUILESS_MAIN(TestToolInfo)
#include "test_tool_info.moc"
