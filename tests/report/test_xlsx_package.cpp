// The workbook as a file: a complete, valid zip package (Python's zipfile checks every CRC;
// every part typed in [Content_Types].xml, every relationship's target there, every part
// well-formed XML), texts that XML treats specially read back through openpyxl as written,
// and a save onto a full disk or into a read-only folder that fails and leaves no file.

#include "document_tools.h"
#include "report/flight_workbook.h"
#include "report/logbook_workbook.h"
#include "report_fixture.h"
#ifdef Q_OS_LINUX
#include "support/fault_folder.h"
#endif

#include <QDir>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <QtTest>

using namespace tavorin;

namespace {

// Runs one of the Python scripts beside this test on the workbook at `path`.
std::optional<QJsonObject> run_python(const char *script, const QString &path)
{
    // The directory macro is joined to "/" as adjacent literals, so it must expand to a string
    // literal.
    const QString script_path = QStringLiteral(TAVORIN_REPORT_TEST_DIR "/") + QLatin1String(script);
    const std::optional<test::ToolRun> run =
        test::run_tool(test::python_with_openpyxl(), {script_path, path});
    // Either no run came back at all or the script ended with a non-zero exit code. Only the
    // second has error output to log. Both give none, which the callers' QVERIFY turns into a
    // failed test.
    if (!run || run->exit_code != 0) {
        if (run)
            qWarning().noquote() << run->errors;
        return std::nullopt;
    }
    // Output that is not a JSON object gives an empty object here, not none, so a caller's QVERIFY
    // on the result still passes. The comparisons of its contents have to catch that case.
    return QJsonDocument::fromJson(run->output).object();
}

// Lengthens the fixture's flight by multiplying the sample count of each stretch. A factor of 0
// would leave stretches without samples, so callers pass at least 1.
report::FlightReportInput flight_of(int stretch_factor)
{
    report::FlightReportInput input = test::report_fixture(false);
    QList<test::Stretch> stretches = test::whole_flight_stretches();
    for (test::Stretch &stretch : stretches)
        stretch.samples *= stretch_factor;
    input.flight = test::stretched_flight(stretches, 10.0, 20);
    // The analysis is computed again from the new flight. Without this the input would carry the
    // fixture's analysis beside a flight it was not made from.
    input.analysis = analyse_flight(input.flight, 10.0);
    return input;
}

// A missing key or a value that is not an array gives an empty list, and an element that is not a
// string gives an empty string, so the list keeps the array's length.
QStringList strings_of(const QJsonValue &array)
{
    QStringList out;
    for (const QJsonValue &value : array.toArray())
        out.append(value.toString());
    return out;
}

} // namespace

class TestXlsxPackage : public QObject {
    Q_OBJECT

private slots:
    // A skip or a failure here keeps Qt Test from running the test functions at all, the
    // disk-fault ones included.
    void initTestCase()
    {
        if (test::python_with_openpyxl().isEmpty())
            QSKIP("python3-openpyxl is not installed; scripts/install-deps.sh installs it");
        QVERIFY(scratch_.isValid());
    }

    void package_is_valid_and_complete_data()
    {
        // The one number both selects the workbook and sizes the flight: 0 takes the logbook, and
        // a positive value multiplies the samples of each stretch.
        QTest::addColumn<int>("stretch_factor"); // 0: the logbook's workbook
        QTest::newRow("flight") << 1;
        QTest::newRow("long flight, many compressed blocks") << 600;
        QTest::newRow("logbook") << 0;
    }
    void package_is_valid_and_complete()
    {
        QFETCH(int, stretch_factor);
        QList<FlightEntry> entries(3);
        entries[1].own.notes = QStringLiteral("İkinci uçuş");
        // The flight is built for the logbook's row too, although it goes unused there. std::max
        // raises that row's 0 to 1, so the stretches are not multiplied down to nothing.
        const report::FlightReportInput input = flight_of(std::max(stretch_factor, 1));
        const report::DocumentBytes book = stretch_factor == 0 ? report::logbook_workbook(entries)
                                                               : report::flight_workbook(input);
        // The rows share this path, so from the second row on the save also has to replace an
        // existing workbook.
        const QString path = scratch_.filePath(QStringLiteral("paket.xlsx"));
        QCOMPARE(report::save_document(path, book), std::nullopt);

        const std::optional<QJsonObject> package = run_python("check_xlsx_package.py", path);
        QVERIFY(package);
        // An absent "problems" key would also read as an empty list. The exact comparison of the
        // parts further down is what shows that the script really reported on the package.
        QCOMPARE(strings_of((*package)[QStringLiteral("problems")]), QStringList());
        // The expected parts are compared as an ordered list, so a part that is added, dropped or
        // moved in the package must be changed here too. The groups are split where the two
        // workbooks differ: xl/workbook.xml follows sheet1 directly in the logbook, but sheet3 in
        // the flight.
        const QStringList common{QStringLiteral("[Content_Types].xml"),
                                 QStringLiteral("_rels/.rels"),
                                 QStringLiteral("xl/_rels/workbook.xml.rels"),
                                 QStringLiteral("xl/worksheets/sheet1.xml")};
        const QStringList rest{QStringLiteral("xl/sharedStrings.xml"),
                               QStringLiteral("xl/theme/theme1.xml"),
                               QStringLiteral("xl/styles.xml")};
        const QStringList properties{QStringLiteral("docProps/core.xml"),
                                     QStringLiteral("docProps/app.xml")};
        const QStringList parts = strings_of((*package)[QStringLiteral("parts")]);
        const QJsonObject rows = (*package)[QStringLiteral("rows")].toObject();
        const QJsonObject extent = (*package)[QStringLiteral("extent")].toObject();
        if (stretch_factor == 0) {
            const QStringList expected =
                common + QStringList{QStringLiteral("xl/workbook.xml")} + rest + properties;
            QCOMPARE(parts, expected);
            // One row of headings and the three entries make 4 rows, across the eleven columns A
            // to K.
            QCOMPARE(rows[QStringLiteral("xl/worksheets/sheet1.xml")].toInt(), 4);
            QCOMPARE(extent[QStringLiteral("xl/worksheets/sheet1.xml")].toString(),
                     QStringLiteral("A1:K4"));
            return;
        }
        const QStringList sheets_and_chart{
            QStringLiteral("xl/worksheets/sheet2.xml"), QStringLiteral("xl/worksheets/sheet3.xml"),
            QStringLiteral("xl/workbook.xml"), QStringLiteral("xl/charts/chart1.xml"),
            QStringLiteral("xl/drawings/drawing1.xml")};
        // Only the second sheet has a relationships part, because it is the one that holds the
        // drawing, which in turn refers to the chart.
        const QStringList chart_relations{QStringLiteral("xl/worksheets/_rels/sheet2.xml.rels"),
                                          QStringLiteral("xl/drawings/_rels/drawing1.xml.rels")};
        const QStringList expected =
            common + sheets_and_chart + rest + chart_relations + properties;
        QCOMPARE(parts, expected);
        // The first sheet has one row for each record and one more for the headings, so 500
        // records would give 501 rows and the extent A1:E501.
        const qsizetype samples = input.flight.records.size();
        QCOMPARE(rows[QStringLiteral("xl/worksheets/sheet1.xml")].toInt(), samples + 1);
        QCOMPARE(extent[QStringLiteral("xl/worksheets/sheet1.xml")].toString(),
                 QStringLiteral("A1:E%1").arg(samples + 1));
    }

    // Texts that XML treats specially read back as written; characters XML 1.0 forbids are
    // dropped and nothing else.
    void texts_round_trip_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("read_back");
        const QString specials = QStringLiteral("a&b<c>d\"e'f &amp; <t>");
        QTest::newRow("XML's specials") << specials << specials;
        const QString turkish = QStringLiteral("ĞÜŞİÖÇ ğüşıöç âîû");
        QTest::newRow("Turkish letters") << turkish << turkish;
        QTest::newRow("control characters")
            << QStringLiteral("x\u0001y\u0008z\u001b.") << QStringLiteral("xyz.");
        // An XML parser turns a literal carriage return into a line feed, so the "\r" characters
        // survive only when they are written as character references.
        const QString line_ends = QStringLiteral("a\tb\nc\rd\r\n");
        QTest::newRow("tab and line ends") << line_ends << line_ends;
        const QString spaced = QStringLiteral("  boşluklu  ");
        QTest::newRow("white space at the ends") << spaced << spaced;
        // Spreadsheet texts use _xHHHH_ as an escape for a character, so this text written as it
        // stands could read back with "A" in place of "_x0041_". The writer has to escape the
        // underscore itself.
        const QString escape_like = QStringLiteral("_x0041_ harf değil");
        QTest::newRow("an escape's look") << escape_like << escape_like;
        QTest::newRow("non-characters")
            << QStringLiteral("a") + QChar(0xFFFE) + QStringLiteral("b") + QChar(0xFFFF)
            << QStringLiteral("ab");
        // The emoji takes two UTF-16 units and four UTF-8 bytes, which tests the conversion of
        // surrogate pairs. XML does not allow "]]>" literally in content, so its ">" has to be
        // escaped.
        const QString rocket = QStringLiteral("roket 🚀 ]]> bitti");
        QTest::newRow("beyond 16 bits, CDATA's end") << rocket << rocket;
    }
    void texts_round_trip()
    {
        QFETCH(QString, text);
        QFETCH(QString, read_back);
        QList<FlightEntry> entries(1);
        entries[0].own.rocket = text;
        entries[0].own.notes = text;
        const QString path = scratch_.filePath(QStringLiteral("metin.xlsx"));
        QCOMPARE(report::save_document(path, report::logbook_workbook(entries)), std::nullopt);
        const std::optional<QJsonObject> book = run_python("read_xlsx_texts.py", path);
        QVERIFY(book);
        // Row 0 holds the headings, so the only entry is in row 1. Indexes 1 and 9 are the cells
        // of columns B and J, where the rocket and the notes are read back.
        const QJsonArray row = (*book)[QStringLiteral("cells")][1].toArray();
        QCOMPARE(row[1].toString(), read_back);
        QCOMPARE(row[9].toString(), read_back);
    }

    // A sheet named with XML's specials, UTF-8 that is not, and numbers no cell holds.
    void odd_names_bytes_and_numbers()
    {
        report::XlsxBook book;
        const QString name = QStringLiteral("A&B <\"Ç\">");
        book.add_sheet(name);
        // The literal is split because a hex escape takes in all hex digits that follow it:
        // "\xffa" would be a single escape. FF never occurs in UTF-8, C3 here lacks its second
        // byte, and ED A0 80 encodes a surrogate. All are dropped, which leaves "abc".
        book.text_utf8(0, 0,
                       "\xff"
                       "a\xc3"
                       "b\xed\xa0\x80"
                       "c");
        book.number(0, 1, std::numeric_limits<double>::quiet_NaN());
        book.number(0, 2, -std::numeric_limits<double>::infinity());
        book.number(0, 3, 0.1);
        const QString path = scratch_.filePath(QStringLiteral("tuhaf.xlsx"));
        QCOMPARE(report::save_document(path, book.finish()), std::nullopt);
        const std::optional<QJsonObject> read = run_python("read_xlsx_texts.py", path);
        QVERIFY(read);
        QCOMPARE(strings_of((*read)[QStringLiteral("sheets")]), QStringList{name});
        const QJsonArray cells = (*read)[QStringLiteral("cells")][0].toArray();
        const QJsonArray types = (*read)[QStringLiteral("types")][0].toArray();
        QCOMPARE(cells[0].toString(), QStringLiteral("abc"));
        // NaN and infinity have no numeric form in a cell, so both are stored as error cells, type
        // "e", that show #NUM!. The 0.1 after them is still an ordinary number.
        for (int column : {1, 2}) {
            QCOMPARE(types[column].toString(), QStringLiteral("e"));
            QCOMPARE(cells[column].toString(), QStringLiteral("#NUM!"));
        }
        QCOMPARE(types[3].toString(), QStringLiteral("n"));
        QCOMPARE(cells[3].toDouble(), 0.1);
    }

    // A save that the folder cannot take fails with the reason and leaves no file behind, not
    // even a partial one or the temporary it was written to.
    void failed_save_leaves_no_file_data()
    {
        QTest::addColumn<QString>("fault");
        QTest::addColumn<int>("stretch_factor");
        QTest::addColumn<int>("least_bytes"); // of the workbook: more than the room left
        // The step holds alternatives for a regular expression. A full disk may show itself when
        // the file is opened, written or finally saved, while a read-only folder already refuses
        // the opening.
        QTest::addColumn<QString>("step");
        QTest::newRow("1 MiB disk, larger workbook")
            << QStringLiteral("full") << 1200 << 1024 * 1024
            << QStringLiteral("Dosyaya yazılamadı|Dosya kaydedilemedi");
        QTest::newRow("disk already full")
            << QStringLiteral("filled") << 100 << 64 * 1024
            << QStringLiteral("Dosya açılamadı|Dosyaya yazılamadı|Dosya kaydedilemedi");
        QTest::newRow("read-only folder")
            << QStringLiteral("read-only") << 1 << 0 << QStringLiteral("Dosya açılamadı");
    }
    void failed_save_leaves_no_file()
    {
#ifndef Q_OS_LINUX
        QSKIP("faults are injected with a tmpfs, on Linux only");
#else
        QFETCH(QString, fault);
        QFETCH(int, stretch_factor);
        QFETCH(int, least_bytes);
        QFETCH(QString, step);
        const test::FaultFolder folder; // 1 MiB
        // Mounting can be refused by the machine the test runs on, so a failed mount skips the row
        // with its reason instead of failing it.
        if (!folder.mounted())
            QSKIP(qPrintable(folder.mount_failure()));
        // This is what the folder must hold after the failed save: the filler on the filled disk,
        // otherwise nothing. The "full" row takes neither branch, since its workbook alone is
        // larger than the empty disk.
        QStringList left_before;
        if (fault == QLatin1String("filled")) {
            QCOMPARE(folder.fill_to_enospc(), std::nullopt);
            left_before = QStringList{QStringLiteral(".filler")};
        } else if (fault == QLatin1String("read-only")) {
            QCOMPARE(folder.make_read_only(), std::nullopt);
        }
        const report::DocumentBytes book = report::flight_workbook(flight_of(stretch_factor));
        QVERIFY(std::holds_alternative<QByteArray>(book));
        // Checks the row's own premise. If the workbook ever compressed to less than 1 MiB, the
        // "full" row would stop here instead of reporting a save that rightly succeeded.
        QVERIFY(std::get<QByteArray>(book).size() > least_bytes);

        const QString path = folder.file_path(QStringLiteral("ucus.xlsx"));
        const std::optional<QString> error = report::save_document(path, book);
        QVERIFY(error.has_value());
        // The group makes both the anchor and the closing ": " apply to each alternative. Without
        // it, "^" would bind only to the first and the colon only to the last.
        QVERIFY2(QRegularExpression(QStringLiteral("^(%1): ").arg(step)).match(*error).hasMatch(),
                 qPrintable(*error));
        QVERIFY(error->contains(path));
        // Hidden entries must be listed, or a leftover temporary whose name begins with a dot
        // would go unseen, and so would the expected .filler.
        QCOMPARE(
            QDir(folder.path())
                .entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot),
            left_before);
#endif
    }

private:
    // Shared by the test functions, each of which saves under its own file name, and removed with
    // its contents when the test object is destroyed.
    QTemporaryDir scratch_;
};

// Runs without a GUI application, so no display is needed. The .moc include after it is required
// because the Q_OBJECT class is defined in a .cpp file.
QTEST_GUILESS_MAIN(TestXlsxPackage)
#include "test_xlsx_package.moc"
