// tavorin-flight-tool as a script runs it: each subcommand's output against what the window's
// own code writes for the same dump and rate, and every failure as one line and an exit code.
#include "build_version.h"
#include "flight/eeprom_parser.h"
#include "flight/flight_analysis.h"
#include "flight/flight_csv.h"
#include "logbook/flight_logbook.h"
#include "support/dump_builder.h"
#include "support/example_files.h"
#include "support/fake_dialogs.h"
#include "tool/picture_font.h"
#include "tool_process.h"
#include "views/flight_analysis_text.h"
#include "views/flight_data_table.h"
#include "views/hex_viewer.h"
#include "views/simple_graph_widget.h"

#include <nlohmann/json.hpp>

#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QProcess>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTextEdit>
#include <QtTest>
#include <sys/stat.h>
#include <unistd.h>

using namespace tavorin::test;

namespace {

// The window's decode of a dump at a rate, quietly.
tavorin::EEPROMParser window_decode(const QString &dump_path, double rate_hz)
{
    // The result of the parse is not looked at here. Callers go on to dereference window.header or
    // window.flight(), so use this for dumps that decode to a flight, not for the erased or
    // cut-short ones.
    tavorin::EEPROMParser parser;
    parser.parse_eeprom_data(read_whole(dump_path), rate_hz);
    return parser;
}

// QByteArray::number writes a double with six significant digits and no trailing zeros, so 2
// becomes `"flight_frequency": 2` and 12.5 would become 12.5. A rate with more digits would reach
// the tool rounded, while the test's own decode used the unrounded one.
QByteArray config_with_rate(double rate_hz)
{
    return QByteArray("{\n  \"flight_frequency\": ") + QByteArray::number(rate_hz) + "\n}";
}

// The run ended with `code` after exactly one "HATA: " line and printed nothing else.
bool failed_cleanly(const ToolRun &run, int code, const QString &line_start)
{
    // The text is matched by its start because many messages go on with a path or a system reason
    // that differs between machines.
    const QStringList lines = run.error_lines();
    if (run.exit_code != code || !run.out.isEmpty() || lines.size() != 1 ||
        !lines.first().startsWith(line_start)) {
        // QVERIFY around this function would report no more than the failed expression, so the
        // actual exit code, the size of stdout and the whole of stderr are printed here first.
        qWarning("exit %d, stdout %d bytes, stderr: %s", run.exit_code, int(run.out.size()),
                 run.err.constData());
        return false;
    }
    return true;
}

} // namespace

// Qt Test runs the private slots as tests. A slot whose name ends in _data fills the table for the
// slot of the same name without that ending, which then runs once per row and builds its own
// ToolHome, so no row sees another row's files. The expected values come from calling the window's
// own classes in this process, while the tool runs as a separate process; the two sides meet in
// the bytes compared.
class TestFlightTool : public QObject {
    Q_OBJECT

private slots:
    // The last column is the rate the tool should end up with, not one it is told: --rate wins
    // over config.json, and config.json wins over the default of 200 Hz. A wrong choice shows up
    // as a different report, since the expected one is decoded at this rate.
    void report_is_the_panels_export_data()
    {
        QTest::addColumn<QString>("dump");
        QTest::addColumn<QByteArray>("config");
        QTest::addColumn<QStringList>("rate_option");
        QTest::addColumn<double>("window_rate_hz");

        // A bare string literal streams into a row as a QString. The config column is declared as
        // QByteArray, so its values need the explicit type or Qt Test stops on a type mismatch.
        QTest::newRow("no config: 200 Hz")
            << "standard_flight.bin" << QByteArray() << QStringList{} << 200.0;
        QTest::newRow("rate from config.json")
            << "standard_flight.bin" << config_with_rate(2) << QStringList{} << 2.0;
        QTest::newRow("--rate over config.json") << "standard_flight.bin" << config_with_rate(2)
                                                 << QStringList{"--rate", "12.5"} << 12.5;
        // The broken file has to lead to the same report as no file at all: exit code 0 and 200
        // Hz.
        QTest::newRow("config.json that does not parse")
            << "standard_flight.bin" << QByteArray("{ not json") << QStringList{} << 200.0;
        QTest::newRow("summary only: the same synthesised flight")
            << "arduino_summary.bin" << QByteArray() << QStringList{} << 200.0;
    }
    void report_is_the_panels_export()
    {
        QFETCH(QString, dump);
        QFETCH(QByteArray, config);
        QFETCH(QStringList, rate_option);
        QFETCH(double, window_rate_hz);
        ToolHome home;
        // An empty config means that no config.json is written, which is a different case from
        // writing an empty one.
        if (!config.isEmpty())
            QVERIFY(home.write_config(config));

        const QString output = home.path("rapor.txt");
        const ToolRun run =
            home.run(QStringList{"report", example(dump), "-o", output} + rate_option);
        // The report goes to the file, so stdout must stay empty. Stderr is left unchecked here.
        QCOMPARE(run.exit_code, 0);
        QVERIFY(run.out.isEmpty());

        // The expected report takes the user's path: decode the dump, load the flight into the
        // table panel and press its export. Comparing with that, and not with a stored file, keeps
        // the tool and the panel from drifting apart when the report's format changes.
        const tavorin::EEPROMParser window = window_decode(example(dump), window_rate_hz);
        const QString exported = home.path("panel.txt");
        tavorin::FlightDataTable panel;
        panel.load_flight_data(*window.flight());
        tavorin::test::FakeDialogs dialogs;
        // The answer has to be queued before the export starts, because export_to_txt asks for the
        // file name while it runs.
        dialogs.answer_next(exported);
        panel.export_to_txt();
        // The one message must be the success notice. Without this check a failed export would
        // show up later as a puzzling difference between two files.
        QCOMPARE(dialogs.messages.size(), 1);
        QCOMPARE(dialogs.messages.first().title, "Başarılı");
        // A synthesised flight's report says so in its note line.
        QCOMPARE(read_whole(output).contains(tavorin::SYNTHESIZED_RECORDS_NOTE),
                 window.records_synthesized);
        QCOMPARE(read_whole(output), read_whole(exported));

        // "-" writes the same bytes to standard output.
        const ToolRun to_stdout =
            home.run(QStringList{"report", example(dump), "-o", "-"} + rate_option);
        // The exit code is compared first, so that a failed run is reported as such and not as
        // missing output.
        QCOMPARE(to_stdout.exit_code, 0);
        QCOMPARE(to_stdout.out, read_whole(exported));
    }

    // A name starting with '@' is not an example file but a length: the test writes that many
    // bytes to a file of its own.
    void hex_is_the_viewers_text_data()
    {
        QTest::addColumn<QString>("dump");
        QTest::newRow("standard flight") << example("standard_flight.bin");
        QTest::newRow("summary only") << example("arduino_summary.bin");
        QTest::newRow("erased EEPROM: no flight, still bytes") << example("erased_eeprom.bin");
        QTest::newRow("17 bytes: a short last line") << QStringLiteral("@17");
        QTest::newRow("empty file") << QStringLiteral("@0");
    }
    void hex_is_the_viewers_text()
    {
        QFETCH(QString, dump);
        ToolHome home;
        if (dump.startsWith('@')) {
            // "@17" gives mid(1) = "17" and so the 17 letters A to Q; "@0" gives an empty array.
            // The literal holds just 17 letters, and left() returns the whole of it for a larger
            // number, so a longer row needs a longer literal.
            const QByteArray bytes = QByteArray("ABCDEFGHIJKLMNOPQ").left(dump.mid(1).toInt());
            dump = home.path("bytes.bin");
            // The file object lives in this block, and its destructor flushes and closes it at the
            // closing brace. Moved outside, the bytes could still sit in Qt's buffer when the tool
            // opens the file.
            QFile file(dump);
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write(bytes);
        }
        const ToolRun run = home.run({"hex", dump});
        QCOMPARE(run.exit_code, 0);
        QVERIFY(run.err.isEmpty());

        tavorin::HexViewer viewer;
        viewer.load_data(read_whole(dump));
        const QString shown = viewer.hex_text->toPlainText();
        // The tool ends its text with a newline that the viewer's text lacks. With no bytes the
        // viewer is empty and the tool must print nothing, not a lone newline, hence the two
        // cases.
        QCOMPARE(QString::fromLatin1(run.out), shown.isEmpty() ? shown : shown + '\n');
    }

    // These rows call the font loader directly and do not run the tool. Empty file_bytes stand for
    // a missing font file, so the first row tests "not found" and the second a file that is there
    // but cannot be loaded.
    void picture_font_fails_with_its_reason_data()
    {
        QTest::addColumn<QByteArray>("file_bytes");
        QTest::addColumn<QString>("reason_start");
        QTest::newRow("no font file") << QByteArray() << "Resim yazı tipi bulunamadı: ";
        QTest::newRow("not a font")
            << QByteArray("\r\n\x1a not a font") << "Resim yazı tipi yüklenemedi: ";
    }
    void picture_font_fails_with_its_reason()
    {
        QFETCH(QByteArray, file_bytes);
        QFETCH(QString, reason_start);
        QTemporaryDir folder;
        QVERIFY(folder.isValid());
        if (!file_bytes.isEmpty()) {
            // As the file is local to this block, it is closed and its bytes are on disk before
            // the loader below looks for it.
            QFile file(folder.filePath(QLatin1String(tavorin::tool::PICTURE_FONT_FILE)));
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write(file_bytes);
        }
        const std::variant<QFont, QString> font = tavorin::tool::load_picture_font(folder.path());
        // get_if returns null when the variant holds a font, so the QVERIFY after it fails the
        // test if the loader accepted the bytes, and guards the dereference that follows.
        const auto *reason = std::get_if<QString>(&font);
        QVERIFY(reason);
        QVERIFY2(reason->startsWith(reason_start), qPrintable(*reason));
    }

    // The Windows folder and the build tree keep the font in fonts/ beside the program.
    void picture_font_is_found_beside_the_program()
    {
        // The temporary folder plays the part of the program's folder. The font is copied into its
        // fonts/ subfolder under the name the loader looks for, so finding the folder and loading
        // from it are tested together.
        QTemporaryDir folder;
        QVERIFY(folder.isValid());
        QVERIFY(QDir(folder.path()).mkpath("fonts"));
        QVERIFY(QFile::copy(QStringLiteral(TAVORIN_PICTURE_FONT_DIR "/") +
                                QLatin1String(tavorin::tool::PICTURE_FONT_FILE),
                            folder.filePath(QStringLiteral("fonts/") +
                                            QLatin1String(tavorin::tool::PICTURE_FONT_FILE))));
        const QString found = tavorin::tool::picture_font_dir(folder.path());
        // Both sides must be in the same clean form, since QCOMPARE on strings would tell
        // "a/fonts" from "a/./fonts".
        QCOMPARE(found, QDir::cleanPath(folder.filePath("fonts")));
        const std::variant<QFont, QString> font = tavorin::tool::load_picture_font(found);
        QVERIFY(std::holds_alternative<QFont>(font));
        // The family name proves that the file's own font was picked up, and the pixel size pins
        // the text size that the pictures are drawn with. Changing either changes the pixels of
        // the pictures.
        QCOMPARE(std::get<QFont>(font).family(), QStringLiteral("Liberation Sans"));
        QCOMPARE(std::get<QFont>(font).pixelSize(), 15);
    }

    // The size column repeats what the options ask for, and the same value sizes the window's
    // graph in the test. The 100x60 row must still give a picture of exactly that size, although
    // no plot fits in it.
    void png_is_the_windows_graph_data()
    {
        QTest::addColumn<QStringList>("size_option");
        QTest::addColumn<QSize>("size");
        QTest::newRow("default 1600x900") << QStringList{} << QSize(1600, 900);
        QTest::newRow("--size 640x360") << QStringList{"--size", "640x360"} << QSize(640, 360);
        QTest::newRow("too small for a plot") << QStringList{"--size", "100x60"} << QSize(100, 60);
        QTest::newRow("--units ft")
            << QStringList{"--size", "640x360", "--units", "ft"} << QSize(640, 360);
    }
    void png_is_the_windows_graph()
    {
        QFETCH(QStringList, size_option);
        QFETCH(QSize, size);
        ToolHome home;
        const QString dump = example("standard_flight.bin");
        const QString output = home.path("grafik.png");
        const ToolRun run = home.run(QStringList{"png", dump, "-o", output} + size_option);
        QCOMPARE(run.exit_code, 0);
        QVERIFY2(run.err.isEmpty(), run.err.constData());
        // A file that is missing or is not a PNG loads as a null image of size 0x0, so the size
        // comparison below also catches an unreadable picture.
        const QImage picture(output, "PNG");
        QCOMPARE(picture.size(), size);

        // The window's graph at that size, saved by its own export, in the pictures' shipped
        // font (the tool draws in it whatever fonts the machine has).
        const std::variant<QFont, QString> font =
            tavorin::tool::load_picture_font(QStringLiteral(TAVORIN_PICTURE_FONT_DIR));
        if (const auto *error = std::get_if<QString>(&font))
            QFAIL(qPrintable(*error));
        // No row passes --rate and no config.json is written, so 200 Hz has to match the tool's
        // default. A different rate would move the samples along the time axis.
        const tavorin::EEPROMParser window = window_decode(dump, 200);
        QList<double> times, altitudes, velocities;
        QList<int> phases;
        // The graph takes four parallel lists, where index i of each belongs to the same record.
        // The altitudes and velocities go in as metres and metres per second even for the feet
        // row; set_units does the conversion.
        for (const tavorin::FlightRecord &record : window.records) {
            times.append(record.time_s);
            altitudes.append(record.altitude_m());
            velocities.append(record.velocity_ms_float());
            phases.append(record.phase);
        }
        // The graph gets the same font, size and data as the tool's picture before it is exported.
        // Leaving out setFont would draw the labels in the machine's default font, and the pixel
        // comparison would then depend on the machine.
        tavorin::SimpleGraphWidget graph;
        graph.setFont(std::get<QFont>(font));
        graph.resize(size);
        graph.set_data(times, altitudes, velocities, phases);
        if (size_option.contains("ft"))
            graph.set_units(tavorin::LengthUnit::Feet);
        tavorin::test::FakeDialogs dialogs;
        const QString exported = home.path("pencere.png");
        dialogs.answer_next(exported);
        graph.export_png();
        const QImage expected(exported, "PNG");
        QCOMPARE(expected.size(), size);
        // The two files may load in different pixel formats, so both are brought to ARGB32 first.
        // After that the comparison is exact: one differing pixel fails the test.
        QVERIFY(picture.convertToFormat(QImage::Format_ARGB32) ==
                expected.convertToFormat(QImage::Format_ARGB32));
    }

    // The first_row column shows how the time's decimals follow the rate. At 200 Hz a step is
    // 1/200 = 0.005 s, which three decimals write exactly, hence 0.000. At 3 Hz a step is 1/3 s,
    // which no number of decimals writes exactly, and nine are used. The synthesised profile
    // starts with 0.0.
    void csv_is_the_shared_writers_text_data()
    {
        QTest::addColumn<QString>("dump");
        QTest::addColumn<QStringList>("rate_option");
        QTest::addColumn<double>("rate_hz");
        QTest::addColumn<QByteArray>("first_row");
        QTest::newRow("standard flight at 200 Hz") << "standard_flight.bin" << QStringList{}
                                                   << 200.0 << QByteArray("0.000,0.00,0,1,Yerde");
        QTest::newRow("standard flight at 3 Hz: times that no decimals write exactly")
            << "standard_flight.bin" << QStringList{"--rate", "3"} << 3.0
            << QByteArray("0.000000000,0.00,0,1,Yerde");
        QTest::newRow("summary only: synthesised profile")
            << "arduino_summary.bin" << QStringList{} << 200.0
            << QByteArray("0.0,0.00,40,2,Motorlu Uçuş");
    }
    void csv_is_the_shared_writers_text()
    {
        QFETCH(QString, dump);
        QFETCH(QStringList, rate_option);
        QFETCH(double, rate_hz);
        QFETCH(QByteArray, first_row);
        ToolHome home;
        const QString output = home.path("ucus.csv");
        const ToolRun run = home.run(QStringList{"csv", example(dump), "-o", output} + rate_option);
        QCOMPARE(run.exit_code, 0);

        const tavorin::EEPROMParser window = window_decode(example(dump), rate_hz);
        // The writer receives the dump's path and the rate beside the flight, so the test must
        // hand it the same path string and rate as the tool was given.
        const QByteArray expected = tavorin::flight_csv_bytes(
            {*window.header, window.records, window.records_synthesized}, example(dump), rate_hz);
        const QByteArray written = read_whole(output);
        QCOMPARE(written, expected);
        const QList<QByteArray> lines = written.split('\n');
        // indexOf gives -1 when the column line is missing. The check for more than 0 rejects that
        // and also demands at least one line ahead of the column names.
        const qsizetype header_row =
            lines.indexOf("time_s,altitude_m,velocity_ms,phase,phase_name");
        QVERIFY(header_row > 0);
        // value() returns an empty array when the index is past the end, so a file that stops
        // after the column line fails the comparison instead of reading out of range.
        QCOMPARE(lines.value(header_row + 1), first_row);
        // Two lines are neither records nor lines ahead of the column names: the column line
        // itself and the empty piece after the last newline. With 5 lines ahead of it and 58
        // records, split gives 5 + 1 + 58 + 1 = 65 pieces, and 65 - 5 - 2 = 58.
        QCOMPARE(lines.size() - header_row - 2, window.records.size()); // last: after '\n'
    }

    // The documents hold what the window's pages show for the same dump and rate, and the
    // logbook's fields once the console's logbook has the flight.
    void documents_hold_the_windows_figures_data()
    {
        QTest::addColumn<QString>("dump");
        QTest::addColumn<QStringList>("rate_option");
        QTest::addColumn<double>("rate_hz");
        QTest::addColumn<tavorin::LengthUnit>("unit"); // the PDF's, given with --units ft
        QTest::newRow("standard flight")
            << "standard_flight.bin" << QStringList{} << 200.0 << tavorin::LengthUnit::Metres;
        QTest::newRow("standard flight at 50 Hz")
            << "standard_flight.bin" << QStringList{"--rate", "50"} << 50.0
            << tavorin::LengthUnit::Metres;
        QTest::newRow("standard flight at 2 Hz in feet")
            << "standard_flight.bin" << QStringList{"--rate", "2"} << 2.0
            << tavorin::LengthUnit::Feet;
        QTest::newRow("summary only")
            << "arduino_summary.bin" << QStringList{} << 200.0 << tavorin::LengthUnit::Metres;
    }
    void documents_hold_the_windows_figures()
    {
        QFETCH(QString, dump);
        QFETCH(QStringList, rate_option);
        QFETCH(double, rate_hz);
        QFETCH(tavorin::LengthUnit, unit);
        // The PDF's words are read back with an outside program, so the whole row is skipped where
        // that is not installed, the xlsx part included.
        if (QStandardPaths::findExecutable("pdftotext").isEmpty())
            QSKIP("pdftotext (poppler-utils) is not installed");
        ToolHome home;
        {
            // The block ends the logbook's life before the file's bytes are taken below and before
            // the tool runs. If it stayed open, the later byte comparison could pick up this
            // test's own writes.
            tavorin::LogbookOpening opening =
                tavorin::FlightLogbook::open(home.data_dir(), rate_hz);
            QVERIFY(opening.logbook);
            const tavorin::EEPROMParser window = window_decode(example(dump), rate_hz);
            // The flight is recorded with the same dump bytes and rate that the tool gets later,
            // so that the tool can find this entry and print the fields set next.
            const tavorin::RecordOutcome recorded = opening.logbook->record_flight(
                example(dump), read_whole(example(dump)),
                {*window.header, window.records, window.records_synthesized}, rate_hz);
            QVERIFY(recorded.id);
            // set_own_fields hands back an empty optional on success. The four values carry
            // Turkish letters on purpose, so the search in the PDF's text also proves that those
            // letters survive the page's font and encoding.
            QCOMPARE(opening.logbook->set_own_fields(*recorded.id,
                                                     {"Gökdoğan", "Çelik F40", "Şile", "Rüzgârlı"}),
                     std::nullopt);
        }
        const QString pdf = home.path("rapor.pdf");
        const QString xlsx = home.path("ucus.xlsx");
        const QString logbook_file = QDir(home.data_dir()).filePath("logbook.sqlite");
        // Taken after the setup and before the tool's two runs, so a difference at the end can
        // come only from the runs.
        const QByteArray logbook_before = read_whole(logbook_file);
        // The option goes to the pdf run alone. The tool refuses --units for commands outside
        // info, csv, png and pdf, so adding it to the xlsx run would turn that run into a usage
        // error.
        const QStringList units_option =
            unit == tavorin::LengthUnit::Feet ? QStringList{"--units", "ft"} : QStringList{};
        QCOMPARE(home.run(QStringList{"pdf", example(dump), "-o", pdf} + rate_option + units_option)
                     .exit_code,
                 0);
        QCOMPARE(home.run(QStringList{"xlsx", example(dump), "-o", xlsx} + rate_option).exit_code,
                 0);
        // An xlsx file is a ZIP archive, which starts with the letters PK. This proves the
        // container, not the contents of the sheets.
        QVERIFY(read_whole(xlsx).startsWith("PK"));

        QProcess text;
        // The "-" sends the text to stdout, and -layout keeps words that share a line on the page
        // on one line of text, which the label searches below rely on.
        text.start("pdftotext", {"-layout", pdf, "-"});
        QVERIFY(text.waitForFinished());
        const QString pdf_text = QString::fromUtf8(text.readAllStandardOutput());
        const tavorin::EEPROMParser window = window_decode(example(dump), rate_hz);
        const tavorin::FlightAnalysis analysis = tavorin::analyse_flight(
            {*window.header, window.records, window.records_synthesized}, rate_hz);
        // A long value (the summary's note) may wrap onto the next line of the page.
        const QString flowing_text = pdf_text.simplified();
        // The values are searched for in the text with its white space collapsed, because one that
        // wraps on the page would otherwise be split by a newline and spaces.
        for (const tavorin::TextRow &row : tavorin::figure_rows(analysis.figures, unit))
            QVERIFY2(flowing_text.contains(row.value), qPrintable(row.value));
        const QString symbol = QString::fromLatin1(tavorin::length_symbol(unit));
        QVERIFY(pdf_text.contains(QStringLiteral("Yükseklik (%1)").arg(symbol)));
        // The space after the label demands that it ends there, so a longer word that merely
        // begins with the label does not count as a match.
        for (const tavorin::EventRow &row : tavorin::event_rows(analysis))
            QVERIFY2(pdf_text.contains(row.label + QString(' ')), qPrintable(row.label));
        for (const char *own : {"Gökdoğan", "Çelik F40", "Şile", "Rüzgârlı", "Uçuş Raporu"})
            QVERIFY2(pdf_text.contains(QString::fromUtf8(own)), own);
        // arg() writes the double without trailing zeros, so 200.0 is looked for as "200 Hz" and
        // 2.0 as "2 Hz".
        QVERIFY(pdf_text.contains(QStringLiteral("%1 Hz").arg(rate_hz)));
        // Comparing two bools checks both directions: the note must be there for a synthesised
        // flight and must be absent for a measured one.
        QCOMPARE(pdf_text.contains(QStringLiteral("Özetten üretildi")), window.records_synthesized);

        // The logbook was only read.
        QCOMPARE(QDir(home.data_dir()).entryList({"*.bad"}, QDir::Files), QStringList{});
        // QVERIFY with == keeps a failure from dumping two binary files into the test log.
        QVERIFY(read_whole(logbook_file) == logbook_before);
    }

    // A csv written row by row onto a file system that fills up half way: the error line, the
    // earlier file as it was, and no piece of the new one left behind.
    void csv_onto_a_full_disk_keeps_the_earlier_file()
    {
        if (::geteuid() != 0)
            QSKIP("needs root to mount a small tmpfs");
        ToolHome home;
        const QString disk = home.path("full");
        QVERIFY(QDir().mkpath(disk));
        // Returns false as well when mount cannot be started or takes more than 10 seconds, which
        // leads to a skip and not to a failure.
        const auto mount = [](const QStringList &arguments) {
            QProcess process;
            process.start(QStringLiteral("mount"), arguments);
            return process.waitForFinished(10000) && process.exitStatus() == QProcess::NormalExit &&
                   process.exitCode() == 0;
        };
        if (!mount({"-t", "tmpfs", "-o", "size=1m", "tmpfs", disk}))
            QSKIP("mount -t tmpfs failed here (no permission to mount)");
        // The guard is created after the mount succeeded and is destroyed before home, as locals
        // go in reverse order. The small disk is therefore unmounted before the folder around it
        // goes, also when a failed check returns from the middle of the test.
        const auto unmount =
            qScopeGuard([&] { QProcess::execute(QStringLiteral("umount"), {disk}); });

        // About 40,000 rows: some 1.4 MB of text, more than the disk holds.
        tavorin::test::DumpHeader header;
        // The header's count has to agree with the number of slots appended below, so change both
        // together, and keep the resulting text above the 1 MiB that the disk holds: 40000 rows at
        // about 35 bytes make 1.4 MB.
        header.record_count = 40000;
        QList<tavorin::test::DumpSlot> slots_list;
        for (int i = 0; i < 40000; ++i)
            slots_list.append(
                {std::uint16_t(i % 60000), std::int8_t(i % 100), std::uint8_t(i % 8)});
        const QString dump = home.path("long.bin");
        QFile dump_file(dump);
        QVERIFY(dump_file.open(QIODevice::WriteOnly));
        dump_file.write(tavorin::test::standard_dump(header, slots_list));
        // Closing flushes the buffered bytes, so the tool finds the complete dump. The dump lies
        // in the home folder and not on the small disk, whose room is meant for the output.
        dump_file.close();
        const QString output = disk + QStringLiteral("/ucus.csv");
        QFile earlier(output);
        QVERIFY(earlier.open(QIODevice::WriteOnly));
        earlier.write("earlier\n");
        earlier.close();

        const ToolRun run = home.run({"csv", dump, "-o", output});
        // Exit code 1 stands for a run that failed at its work; mistakes on the command line give
        // 2.
        QCOMPARE(run.exit_code, 1);
        QVERIFY2(run.error_lines().value(0).startsWith("HATA: Dosya yazılamadı: " + output + ": "),
                 run.err.constData());
        QCOMPARE(read_whole(output), QByteArray("earlier\n"));
        // Hidden files are listed too, so a temporary file with a leading dot would also count as
        // a piece left behind.
        QCOMPARE(QDir(disk).entryList(QDir::Files | QDir::Hidden), QStringList{"ucus.csv"});

        // With room enough the same run writes the whole text.
        QVERIFY(QFile::remove(output));
        const QString roomy = home.path("ucus.csv");
        QCOMPARE(home.run({"csv", dump, "-o", roomy}).exit_code, 0);
        // The dump holds real records, so the flight is passed as measured (false), and 200 Hz is
        // the rate used without --rate or a config.json.
        const tavorin::EEPROMParser window = window_decode(dump, 200.0);
        QCOMPARE(read_whole(roomy),
                 tavorin::flight_csv_bytes({*window.header, window.records, false}, dump, 200.0));
    }

    // The searched lines end in "\n", so "58" cannot match the start of a longer number such as
    // 580.
    void info_tells_layout_and_figures()
    {
        ToolHome home;
        const ToolRun text = home.run({"info", example("standard_flight.bin")});
        QCOMPARE(text.exit_code, 0);
        const QString shown = QString::fromUtf8(text.out);
        QVERIFY(shown.contains("Örnek sayısı: 58\n"));
        QVERIFY(shown.contains("Veri: ölçülmüş\n"));
        QVERIFY(shown.contains("Örnekleme hızı: 200 Hz\n"));
        QVERIFY(shown.contains("Maksimum Yükseklik: 604.00 m\n"));

        const ToolRun summary = home.run({"info", example("arduino_summary.bin")});
        QCOMPARE(summary.exit_code, 0);
        QVERIFY(QString::fromUtf8(summary.out).contains("Veri: üretilmiş"));

        // A phase code without a name is counted under the name that carries the code, once.
        tavorin::test::DumpHeader header;
        header.record_count = 3;
        // One record has phase 1 and two have phase 10, a code without a name. The expected line
        // is therefore "Bilinmeyen Faz (10): 2 kayıt", one line for both records, beside one
        // record under "Yerde (1)". The newlines around the searched text pin down the entire
        // line.
        const QByteArray odd_phases =
            tavorin::test::standard_dump(header, {{100, 1, 1}, {200, 2, 10}, {300, 3, 10}});
        QFile odd(home.path("odd.bin"));
        QVERIFY(odd.open(QIODevice::WriteOnly) && odd.write(odd_phases) == odd_phases.size());
        odd.close();
        const ToolRun unknown = home.run({"info", home.path("odd.bin")});
        QCOMPARE(unknown.exit_code, 0);
        const QString unknown_shown = QString::fromUtf8(unknown.out);
        QVERIFY2(unknown_shown.contains("\nBilinmeyen Faz (10): 2 kayıt\n"),
                 unknown.out.constData());
        QVERIFY(unknown_shown.contains("\nYerde (1): 1 kayıt\n"));
    }

    // The sample counts differ in origin: 58 is what the standard dump holds, and 100 is the
    // length of the profile made from the summary.
    void info_json_keys_data()
    {
        QTest::addColumn<QString>("dump");
        QTest::addColumn<QString>("layout");
        QTest::addColumn<bool>("synthesized");
        QTest::addColumn<int>("sample_count");
        QTest::newRow("standard flight") << "standard_flight.bin"
                                         << "header_and_records" << false << 58;
        QTest::newRow("summary only") << "arduino_summary.bin"
                                      << "summary" << true << 100;
    }
    void info_json_keys()
    {
        QFETCH(QString, dump);
        QFETCH(QString, layout);
        QFETCH(bool, synthesized);
        QFETCH(int, sample_count);
        ToolHome home;
        // Through standard input, at the configured rate.
        QVERIFY(home.write_config(config_with_rate(100)));
        // With "-" as the dump the tool reads standard input, and the "file" key then holds "-".
        // The rate of 100 Hz comes from config.json, which rate_source must report as "config".
        const ToolRun run = home.run({"info", "-", "--json"}, read_whole(example(dump)));
        QCOMPARE(run.exit_code, 0);
        // The null callback and the false turn off exceptions: bad JSON yields a discarded value,
        // which is not an object, so the next check fails cleanly. ordered_json keeps the members
        // in the order of the text, whereas the plain json type would sort them and hide a changed
        // order.
        const auto info = nlohmann::ordered_json::parse(run.out.toStdString(), nullptr, false);
        QVERIFY(info.is_object());

        std::vector<std::string> keys;
        for (auto member = info.begin(); member != info.end(); ++member)
            keys.push_back(member.key());
        const std::vector<std::string> expected_keys = {"file",
                                                        "size_bytes",
                                                        "layout",
                                                        "sample_rate_hz",
                                                        "rate_source",
                                                        "synthesized",
                                                        "plausible",
                                                        "plausibility_reasons",
                                                        "sample_count",
                                                        "first_time_s",
                                                        "last_time_s",
                                                        "header",
                                                        "records",
                                                        "phases",
                                                        "analysis",
                                                        "valid",
                                                        "validation_messages"};
        // Names and order are both fixed here, so a key that is added, renamed or moved needs the
        // same change in the list above.
        QVERIFY(keys == expected_keys);
        QCOMPARE(info["file"].get<std::string>(), "-");
        QCOMPARE(info["size_bytes"].get<int>(), 256);
        QCOMPARE(QString::fromStdString(info["layout"].get<std::string>()), layout);
        QCOMPARE(info["sample_rate_hz"].get<double>(), 100.0);
        QCOMPARE(info["rate_source"].get<std::string>(), "config");
        QCOMPARE(info["synthesized"].get<bool>(), synthesized);
        QCOMPARE(info["plausible"].get<bool>(), true);
        QVERIFY(info["plausibility_reasons"].empty());
        QCOMPARE(info["sample_count"].get<int>(), sample_count);

        const tavorin::EEPROMParser window = window_decode(example(dump), 100);
        const auto &header = info["header"];
        // The window's getter gives the pressure in hundreds of pascals, while the JSON key
        // promises pascals: a reading of 1013.25 has to appear as 101325.
        QCOMPARE(header["baseline_pressure_pa"].get<double>(),
                 window.header->baseline_pressure() * 100);
        QCOMPARE(header["max_altitude_m"].get<double>(), window.header->max_altitude_m());
        QCOMPARE(header["record_count"].get<int>(), window.header->record_count);
        QCOMPARE(info["last_time_s"].get<double>(), window.records.last().time_s);
        const std::optional<tavorin::FlightStatistics> statistics = window.get_flight_statistics();
        QCOMPARE(info["records"]["max_ascent_velocity_m_s"].get<double>(),
                 statistics->records.max_yukselis_hizi);
        // The descent speed carries the opposite sign in the JSON from the one in the window's
        // statistics, hence the minus. The ascent speed above is compared as it is.
        QCOMPARE(info["records"]["max_descent_velocity_m_s"].get<double>(),
                 -statistics->records.max_inis_hizi);

        // The analysis of the same flight at the same rate; absent figures are null.
        const tavorin::FlightAnalysis analysis = tavorin::analyse_flight(*window.flight(), 100);
        const auto &analysed = info["analysis"];
        // The sizes are compared first, so that reading events[0] further down stays within the
        // array for a measured flight.
        QCOMPARE(analysed["events"].size(), size_t(analysis.events().size()));
        // Samples made from a summary have no events; a measured flight lifts off.
        QCOMPARE(analysis.events().isEmpty(), synthesized);
        if (!synthesized) {
            QCOMPARE(analysed["events"][0]["event"].get<std::string>(), "lift_off");
            QCOMPARE(analysed["events"][0]["time_s"].get<double>(), analysis.lift_off->time_s);
        }
        const auto &figures = analysed["figures"];
        QCOMPARE(figures["apogee_m"].get<double>(), *analysis.figures.apogee_m);
        // An absent optional has to appear as null and not as a left-out key or a zero. The same
        // holds for sample_rate_check below.
        QCOMPARE(figures["flight_time_s"].is_null(), !analysis.figures.flight_time_s);
        QCOMPARE(figures.size(), size_t(10));
        QCOMPARE(analysed["sample_rate_check"].is_null(), !analysis.figures.sample_rate);
        // The counts per phase must add up to the number of samples, so a sample that is dropped
        // or counted under two phases changes the sum.
        int phase_samples = 0;
        for (const auto &phase : info["phases"])
            phase_samples += phase["sample_count"].get<int>();
        QCOMPARE(phase_samples, sample_count);
    }

    // --units ft: info's lengths and speeds and the CSV in feet; the header's values as read.
    void units_in_feet()
    {
        // The example's peak of 604.00 m is 604 / 0.3048 = 1981.63 ft, and its top climb speed of
        // 393.70 ft/s is 120 m/s. Both runs show the apogee in both units; the option decides
        // which comes first.
        ToolHome home;
        const ToolRun metres = home.run({"info", example("standard_flight.bin")});
        const ToolRun feet = home.run({"info", example("standard_flight.bin"), "--units", "ft"});
        QCOMPARE(feet.exit_code, 0);
        const QString shown = QString::fromUtf8(feet.out);
        QVERIFY(shown.contains("Maksimum Yükseklik: 604.00 m\n")); // the header, as recorded
        QVERIFY2(shown.contains("\nApogee: 1981.63 ft\nApogee: 604.00 m\n"), feet.out.constData());
        QVERIFY(shown.contains("Max Yükseklik: 1981.63 ft\n"));
        QVERIFY(shown.contains("En büyük yükselme hızı: 393.70 ft/s\n"));
        QVERIFY(QString::fromUtf8(metres.out).contains("\nApogee: 604.00 m\nApogee: 1981.6"));
        QVERIFY(metres.out != feet.out);

        const QString output = home.path("ucus.csv");
        QCOMPARE(home.run({"csv", example("standard_flight.bin"), "-o", output, "--units", "ft"})
                     .exit_code,
                 0);
        const QByteArray written = read_whole(output);
        QVERIFY(written.contains("\ntime_s,altitude_ft,velocity_fts,phase,phase_name\n"));
        // The file in feet is read back with the shared reader, which has to recognise the unit
        // from the column names. Each record must return to the same alt_cm, so the written
        // decimals have to be fine enough to survive the conversion both ways.
        const tavorin::FlightCsvReadResult read = tavorin::read_flight_csv(written);
        QVERIFY(read.csv.has_value());
        const tavorin::EEPROMParser window = window_decode(example("standard_flight.bin"), 200);
        // The equal sizes make it safe to use one index for both lists in the loop below.
        QCOMPARE(read.csv->flight.records.size(), window.records.size());
        for (qsizetype i = 0; i < window.records.size(); ++i)
            QCOMPARE(read.csv->flight.records[i].alt_cm, window.records[i].alt_cm);
    }

    // The table is filled before a ToolHome exists, so "@/" stands for its folder and is replaced
    // in the test. Code 1 marks a dump or output that could not be handled, code 2 a command line
    // that was refused.
    void failures_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<int>("exit_code");
        QTest::addColumn<QString>("line_start");

        const QString dump = example("standard_flight.bin");
        QTest::newRow("missing dump")
            << QStringList{"report", "@/yok.bin", "-o", "@/out"} << 1 << "HATA: Dosya bulunamadı: ";
        QTest::newRow("a folder") << QStringList{"info", EXAMPLES} << 1
                                  << "HATA: Bir klasör, döküm dosyası değil: ";
        QTest::newRow("a device node") << QStringList{"png", "/dev/zero", "-o", "@/out"} << 1
                                       << "HATA: Normal bir dosya değil";
        // Opening a FIFO for reading blocks until someone opens it for writing, and nobody does
        // here. The tool must therefore look at the kind of file before it opens it.
        QTest::newRow("a FIFO: refused, never waited on")
            << QStringList{"report", "@/fifo", "-o", "@/out"} << 1
            << "HATA: Normal bir dosya değil";
        // The file is one byte over the limit. Its path is part of the expected line, which is why
        // the placeholder is replaced in line_start too.
        QTest::newRow("above 64 MiB")
            << QStringList{"info", "@/big.bin"} << 1 << "HATA: @/big.bin 64 MiB'den büyük";
        QTest::newRow("erased EEPROM")
            << QStringList{"report", example("erased_eeprom.bin"), "-o", "@/out"} << 1
            << "HATA: Döküm çözülemedi: EEPROM tamamen temizlenmiş - veri yok";
        QTest::newRow("empty dump: the reason is said")
            << QStringList{"info", "@/empty.bin"} << 1
            << "HATA: Döküm çözülemedi: dosya boş (0 bayt)";
        QTest::newRow("3 bytes: too short for a header")
            << QStringList{"csv", "@/short.bin", "-o", "@/out"} << 1
            << "HATA: Döküm çözülemedi: 3 bayt, bir uçuş başlığı için çok kısa";
        QTest::newRow("output folder missing")
            << QStringList{"csv", dump, "-o", "@/yok/out"} << 1 << "HATA: Dosya yazılamadı: ";
        QTest::newRow("output is a folder")
            << QStringList{"png", dump, "-o", "@/"} << 1 << "HATA: Dosya yazılamadı: ";
        // "nan" and "inf" are on the list because number parsers commonly accept them, so a check
        // for a failed conversion alone would let them through. The empty string is passed as a
        // real, empty argument, which differs from leaving the value out.
        for (const char *rate : {"0", "-5", "abc", "nan", "inf", ""}) {
            QTest::addRow("rate '%s'", rate)
                << QStringList{"report", dump, "-o", "@/out", "--rate", rate} << 2
                << "HATA: Geçersiz örnekleme hızı: ";
        }
        QTest::newRow("unknown subcommand")
            << QStringList{"export", dump} << 2 << "HATA: Bilinmeyen komut: export";
        QTest::newRow("unknown option")
            << QStringList{"info", dump, "--fast"} << 2 << "HATA: Bilinmeyen seçenek: --fast";
        QTest::newRow("no subcommand") << QStringList{} << 2 << "HATA: Komut verilmedi";
        QTest::newRow("no dump") << QStringList{"info"} << 2 << "HATA: DÖKÜM dosyası verilmedi";
        QTest::newRow("report without -o")
            << QStringList{"report", dump} << 2 << "HATA: Çıktı dosyası verilmedi";
        QTest::newRow("-o without its value")
            << QStringList{"report", dump, "-o"} << 2 << "HATA: Seçenek eksik";
        QTest::newRow("--json with report") << QStringList{"report", dump, "-o", "@/out", "--json"}
                                            << 2 << "HATA: --json yalnızca info ile kullanılır";
        QTest::newRow("-o with hex")
            << QStringList{"hex", dump, "-o", "@/out"} << 2 << "HATA: --output yalnızca";
        // A width of zero by a height of 900: the form is right, but the size is not usable.
        QTest::newRow("bad size") << QStringList{"png", dump, "-o", "@/out", "--size", "0x900"} << 2
                                  << "HATA: Geçersiz resim boyutu: 0x900";
        // The rows for read are refused while the command line is checked, so they need no device
        // on the named port.
        QTest::newRow("read without a port")
            << QStringList{"read", "-o", "@/out"} << 2 << "HATA: Port verilmedi";
        QTest::newRow("read takes no dump argument")
            << QStringList{"read", dump, "--port", "/dev/ttyUSB9", "-o", "@/out"} << 2
            << "HATA: Fazla argüman: ";
        QTest::newRow("two dumps")
            << QStringList{"info", dump, dump} << 2 << "HATA: Fazla argüman: ";
        QTest::newRow("unknown programmer")
            << QStringList{"read",  "--port",       "/dev/ttyUSB9", "-o",
                           "@/out", "--programmer", "usbasp"}
            << 2 << "HATA: Bilinmeyen programlayıcı: usbasp (jtag2updi ya da serialupdi)";
        QTest::newRow("--programmer with info")
            << QStringList{"info", dump, "--programmer", "serialupdi"} << 2
            << "HATA: --programmer yalnızca read ile kullanılır";
        QTest::newRow("unknown unit") << QStringList{"info", dump, "--units", "yd"} << 2
                                      << "HATA: Geçersiz birim: yd (m ya da ft)";
        QTest::newRow("--units with report")
            << QStringList{"report", dump, "-o", "@/out", "--units", "ft"} << 2
            << "HATA: --units yalnızca info (metin), csv, png ve pdf ile kullanılır";
    }
    void failures()
    {
        QFETCH(QStringList, arguments);
        QFETCH(int, exit_code);
        QFETCH(QString, line_start);
        ToolHome home;
        // path("x") ends in "/x"; dropping the last character leaves the folder with its slash,
        // which is what replaces "@/". The row with "@/" alone thus names the folder itself as the
        // output.
        const QString root = home.path("x").chopped(1); // the folder, with its final slash
        QVERIFY(::mkfifo(home.path("fifo").toLocal8Bit().constData(), 0600) == 0);
        QFile big(home.path("big.bin"));
        // resize() sets the length to 64 * 1024 * 1024 + 1 = 67108865 bytes without writing them,
        // which keeps the preparation quick although it is repeated for each row.
        QVERIFY(big.open(QIODevice::WriteOnly) && big.resize(64 * 1024 * 1024 + 1));
        big.close();
        QFile empty(home.path("empty.bin"));
        QVERIFY(empty.open(QIODevice::WriteOnly));
        empty.close();
        QFile short_dump(home.path("short.bin"));
        // The length is given so that write() takes the three bytes as they are, and the count it
        // returns proves that they were accepted.
        QVERIFY(short_dump.open(QIODevice::WriteOnly) && short_dump.write("\x16\x16\x90", 3) == 3);
        short_dump.close();
        for (QString &argument : arguments)
            argument.replace("@/", root);
        line_start.replace("@/", root);

        const ToolRun run = home.run(arguments, {}, 10000);
        // Checked first, so that a run stuck on the FIFO or on the endless /dev/zero is reported
        // as hanging and not as a wrong exit code.
        QVERIFY2(run.finished, "the tool did not end");
        QVERIFY(failed_cleanly(run, exit_code, line_start));
        // A refused run must leave no output file, and the row with the missing output folder must
        // not create that folder either.
        QVERIFY(!QFileInfo::exists(home.path("out")));
        QVERIFY(!QFileInfo::exists(home.path("yok")));
    }

    void failure_keeps_an_earlier_output()
    {
        ToolHome home;
        const QString output = home.path("rapor.txt");
        QFile earlier(output);
        QVERIFY(earlier.open(QIODevice::WriteOnly) && earlier.write("önceki rapor\n") > 0);
        earlier.close();
        const ToolRun run = home.run({"report", example("erased_eeprom.bin"), "-o", output});
        QVERIFY(failed_cleanly(run, 1, "HATA: Döküm çözülemedi"));
        QCOMPARE(read_whole(output), QByteArray("önceki rapor\n"));
        // The earlier report must be the sole file left, so a temporary file beside it would raise
        // the count to 2.
        QCOMPARE(QDir(home.path(QString())).entryList(QDir::Files).size(), 1); // no leftovers
    }

    void config_json_is_only_read()
    {
        ToolHome home;
        // The spacing, the extra key and the non-ASCII letter make a rewrite visible: a parser
        // that loaded and saved the file would be likely to change some of these bytes.
        const QByteArray config = "{\n  \"flight_frequency\": 50,\n  \"theme\": \"ß\"\n}";
        QVERIFY(home.write_config(config));
        const QString path = QDir(home.data_dir()).filePath("config.json");
        const QDateTime modified = QFileInfo(path).lastModified();
        for (const QStringList &arguments :
             {QStringList{"info", example("standard_flight.bin")},
              QStringList{"report", example("standard_flight.bin"), "-o", home.path("r.txt")}}) {
            QCOMPARE(home.run(arguments).exit_code, 0);
        }
        QCOMPARE(read_whole(path), config);
        // The time stamp catches what the byte comparison cannot, namely a rewrite with identical
        // contents.
        QCOMPARE(QFileInfo(path).lastModified(), modified);
        // The one name in the list also rules out that the tool left a logbook or other files in
        // the data folder.
        QCOMPARE(QDir(home.data_dir()).entryList(QDir::Files), QStringList{"config.json"});

        // Without a data folder the tool creates none.
        QVERIFY(QDir(home.data_dir()).removeRecursively());
        QCOMPARE(home.run({"info", example("standard_flight.bin")}).exit_code, 0);
        QVERIFY(!QFileInfo::exists(home.data_dir()));
    }

    void help_and_version()
    {
        ToolHome home;
        const ToolRun help = home.run({"--help"});
        QCOMPARE(help.exit_code, 0);
        const QString text = QString::fromUtf8(help.out);
        QVERIFY(text.startsWith("Kullanım: tavorin-flight-tool KOMUT"));
        // The two leading spaces belong to the usage lines of the subcommands, so a mention of the
        // same words inside a sentence does not match.
        for (const char *line : {"  info DÖKÜM", "  report DÖKÜM -o DOSYA", "  csv DÖKÜM -o DOSYA",
                                 "  png DÖKÜM -o DOSYA", "  hex DÖKÜM", "  read --port PORT",
                                 "--rate HZ", "--version", "Çıkış kodları"}) {
            QVERIFY2(text.contains(QString::fromUtf8(line)), line);
        }
        // Help wins over the checks for missing arguments: "info -h" has no dump and still prints
        // the same text as --help.
        QCOMPARE(home.run({"info", "-h"}).out, help.out);

        const ToolRun version = home.run({"--version"});
        QCOMPARE(version.exit_code, 0);
        // The macros are string literals, so the compiler joins the pieces into one text, and the
        // comparison covers the version and the commit of this build.
        QCOMPARE(version.out, QByteArray("tavorin-flight-tool " TAVORIN_VERSION
                                         " (git " TAVORIN_GIT_COMMIT ")\n"));
        // The pattern is tied to the start but not to the end: "1.2.3" and "1.2.3-rc1" both pass,
        // while "v1.2.3" and "1.2" do not.
        QVERIFY(QRegularExpression("^\\d+\\.\\d+\\.\\d+").match(TAVORIN_VERSION).hasMatch());
    }
};

// The generated main creates the application object before the tests run, which the widgets and
// fonts used in this process need. The class is declared in a .cpp file, so its moc output has to
// be included after it.
QTEST_MAIN(TestFlightTool)
#include "test_flight_tool.moc"
