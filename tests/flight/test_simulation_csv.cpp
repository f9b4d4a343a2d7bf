// Reading a simulator's CSV export: columns and units, separators, NaN cells, events, faults.

#include "flight/internal/csv_text.h"
#include "flight/simulation_csv.h"

#include <QtTest>
#include <cmath>
#ifdef Q_OS_WIN
#include <windows.h>
#endif

using namespace tavorin;

namespace {

// The start of an OpenRocket export.
const QByteArray OPENROCKET =
    "# OpenRocket simulation data\n"
    "# Simulation 'Simulation 1'\n"
    "# Time (s),Altitude (m),Vertical velocity (m/s),Vertical acceleration (m/s\xC2\xB2)\n"
    "# Event IGNITION occurred at t=0 seconds\n"
    "0,0,0,0\n"
    "# Event LIFTOFF occurred at t=0.18 seconds\n"
    "0.5,12.5,NaN,1\n"
    "1.0,40,50.5,2\n"
    "# Event APOGEE occurred at t=27.782 seconds\n"
    "27.782,850.25,0,-9.8\n";

// Builds the expected message for a unit that is not known, quoting the unit and the full column
// name. Both go into one arg() call, so a percent sign in the first could not be taken for a place
// marker of the second. The inputs are read as UTF-8 because column names may be Turkish.
QString unit_error(const char *unit, const char *column)
{
    return QStringLiteral("Bilinmeyen birim \"%1\" (sütun \"%2\"); bilinen birimler: s, ms, min, "
                          "m, km, ft, m/s, km/h, ft/s.")
        .arg(QString::fromUtf8(unit), QString::fromUtf8(column));
}

} // namespace

class TestSimulationCsv : public QObject {
    Q_OBJECT

private slots:
    void reads_an_openrocket_export()
    {
        // The event comments stand after the line of names and between the rows, so they must
        // neither replace the names nor end the data.
        const SimulationReadResult read = read_simulation_csv(OPENROCKET);
        QVERIFY2(read.data.has_value(), qPrintable(read.error));
        const SimulationData &data = *read.data;
        // The parentheses keep the commas of the braced list from splitting the macro's arguments.
        QCOMPARE(data.time_s, (QList<double>{0, 0.5, 1.0, 27.782}));
        QCOMPARE(data.altitude_m, (QList<double>{0, 12.5, 40, 850.25}));
        QCOMPARE(data.velocity_ms.size(), qsizetype(4));
        // NaN is not equal to itself, hence isnan. The row is kept although its velocity is
        // missing; time and altitude are what a row cannot do without.
        QVERIFY(std::isnan(data.velocity_ms[1]));
        QCOMPARE(data.velocity_ms[2], 50.5);
        QCOMPARE(data.events.size(), qsizetype(3));
        QCOMPARE(data.events[1].name, QStringLiteral("LIFTOFF"));
        // 0.18 lies between two samples: the time is read from the comment and not moved to a row.
        QCOMPARE(data.events[1].time_s, 0.18);
        QCOMPARE(data.events[2].name, QStringLiteral("APOGEE"));
        QCOMPARE(data.events[2].time_s, 27.782);
    }

    void separators_units_and_layouts_data()
    {
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<QList<double>>("time_s");
        QTest::addColumn<QList<double>>("altitude_m");
        QTest::addColumn<QList<double>>("velocity_ms");

        // With semicolons between the cells, the comma is the decimal mark, so 0,5 is 0.5. A file
        // without a velocity column gives an empty velocity list.
        QTest::newRow("semicolon, decimal comma")
            << QByteArray("# Time (s);Altitude (m)\n0;1,5\n0,5;2\n") << QList<double>{0, 0.5}
            << QList<double>{1.5, 2} << QList<double>{};
        // Columns are found by name, not position: altitude comes third here.
        QTest::newRow("tab") << QByteArray(
                                    "#Time (s)\tVertical velocity (m/s)\tAltitude (m)\n1\t2\t3\n")
                             << QList<double>{1} << QList<double>{3} << QList<double>{2};
        // 1000 ft times 0.3048 is 304.8 m, and the same factor turns -10 ft/s into -3.048 m/s.
        QTest::newRow("feet") << QByteArray("# Time (s),Altitude (ft),Vertical velocity (ft/s)\n"
                                            "2,1000,-10\n")
                              << QList<double>{2} << QList<double>{304.8} << QList<double>{-3.048};
        QTest::newRow("names without #, CRLF, spaces and quotes")
            << QByteArray("\"Time (s)\", \"Altitude (m)\"\r\n 1 , 2 \r\n") << QList<double>{1}
            << QList<double>{2} << QList<double>{};
        // The second column is altitude and not mass, since the later line of names replaces the
        // earlier one.
        QTest::newRow("the last comment names the columns")
            << QByteArray("# Time (s),Mass (g)\n# Time (s),Altitude (m)\n1,7\n") << QList<double>{1}
            << QList<double>{7} << QList<double>{};
        // Units are checked only for the columns that are read, so grams do no harm here.
        QTest::newRow("unknown unit of another column is fine")
            << QByteArray("# Time (s),Altitude (m),Mass (g)\n1,2,3\n") << QList<double>{1}
            << QList<double>{2} << QList<double>{};
        // Only 5,6 survives. The others have a NaN, a cell that is not a number, a missing
        // altitude, or a time too large for a double (1e999); they are dropped without an error.
        QTest::newRow("rows without finite time or altitude skipped")
            << QByteArray("# Time (s),Altitude (m)\nNaN,1\n2,NaN\nx,3\n4\n5,6\n1e999,1\n")
            << QList<double>{5} << QList<double>{6} << QList<double>{};
        // The comma is both separator and decimal mark here; the quotes tell the two apart.
        QTest::newRow("quoted cells, decimal commas")
            << QByteArray(
                   "# Time (s),Altitude (m),Vertical velocity (m/s)\n\"1,5\",\"10,5\",\"20\"\n")
            << QList<double>{1.5} << QList<double>{10.5} << QList<double>{20};
        // The first data record runs over two lines, because the line end is inside quotes. In the
        // second, spaces after the closing quote must not spoil the cell.
        QTest::newRow("separator, doubled quote and line end inside quotes")
            << QByteArray("Note,Time (s),Altitude (m)\n\"a,\"\"b\"\"\nc\",2,3\n\"x\"  ,4,5\n")
            << QList<double>{2, 4} << QList<double>{3, 5} << QList<double>{};
        // The comma inside the quoted name must not be taken for the file's separator, which is
        // the semicolon.
        QTest::newRow("quoted names with separators")
            << QByteArray("\"Mass, dry (g)\";\"Time (s)\";\"Altitude (m)\"\n1;2;3\n")
            << QList<double>{2} << QList<double>{3} << QList<double>{};
        // Time may stand still from row to row; only a step backwards is a fault, as the faults
        // table shows.
        QTest::newRow("equal times are in order")
            << QByteArray("# Time (s),Altitude (m)\n1,2\n1,3\n") << QList<double>{1, 1}
            << QList<double>{2, 3} << QList<double>{};
        QTest::newRow("Turkish names, decimal comma")
            << QByteArray("# Zaman (s);Yükseklik (m);Dikey hız (m/s)\n0,5;12,25;3\n")
            << QList<double>{0.5} << QList<double>{12.25} << QList<double>{3};
        QTest::newRow("upper case Turkish, dotted I, feet")
            << QByteArray("ZAMAN (S),İRTİFA (FT),DİKEY HIZ (FT/S)\n2,1000,10\n") << QList<double>{2}
            << QList<double>{304.8} << QList<double>{3.048};
        QTest::newRow("İrtifa in feet")
            << QByteArray("Zaman (s),İrtifa (ft)\n1,10\n") << QList<double>{1}
            << QList<double>{3.048} << QList<double>{};
        // 1500 ms become 1.5 s and 0.85 km become 850 m.
        QTest::newRow("milliseconds and kilometres")
            << QByteArray("# Time (ms),Altitude (km)\n1500,0.85\n") << QList<double>{1.5}
            << QList<double>{850} << QList<double>{};
        // Units ignore case as well: M is metres, and 36 km/h is 10 m/s. Half a minute is 30 s.
        QTest::newRow("English in any case, minutes, km/h")
            << QByteArray("# TIME (min),height (M),Vertical Speed (KM/H)\n0.5,7,36\n")
            << QList<double>{30} << QList<double>{7} << QList<double>{10};
        // The literal is split after \xFE because the next letter, e, is a hexadecimal digit and
        // would be drawn into the escape.
        QTest::newRow("Windows-1254 text")
            << QByteArray("# Zaman (s);\xDDrtifa (m);D\xFC\xFE"
                          "ey h\xFD"
                          "z (m/s)\n1;2;3\n")
            << QList<double>{1} << QList<double>{2} << QList<double>{3};
        // One byte that is not UTF-8 makes the text 8-bit, but the names that matter are plain
        // ASCII, so this row needs no particular code page.
        QTest::newRow("8-bit text in another column")
            << QByteArray("# Time (s),Altitude (m),Y\xFCkseklik\n1,2,3\n") << QList<double>{1}
            << QList<double>{2} << QList<double>{};
        // The mark stands before the # and has to be dropped, or the line would not begin as a
        // comment.
        QTest::newRow("byte-order mark") << QByteArray("\xEF\xBB\xBF# Time (s),Altitude (m)\n1,2\n")
                                         << QList<double>{1} << QList<double>{2} << QList<double>{};
    }
    void separators_units_and_layouts()
    {
        QFETCH(QByteArray, text);
        QFETCH(QList<double>, time_s);
        QFETCH(QList<double>, altitude_m);
        QFETCH(QList<double>, velocity_ms);
#ifdef Q_OS_WIN
        // Text that is not UTF-8 is read in the system's 8-bit code page: Windows-1254 only on a
        // Turkish Windows.
        if (QByteArray(QTest::currentDataTag()) == "Windows-1254 text" && GetACP() != 1254)
            QSKIP("the system's 8-bit code page is not Windows-1254 here");
#endif
        const SimulationReadResult read = read_simulation_csv(text);
        QVERIFY2(read.data.has_value(), qPrintable(read.error));
        QCOMPARE(read.data->time_s, time_s);
        // The sizes are compared first, since the loop indexes both lists and would run past the
        // end of a shorter one.
        QCOMPARE(read.data->altitude_m.size(), altitude_m.size());
        for (qsizetype i = 0; i < altitude_m.size(); ++i)
            QVERIFY(qFuzzyCompare(read.data->altitude_m[i], altitude_m[i]));
        QCOMPARE(read.data->velocity_ms.size(), velocity_ms.size());
        // Converted units carry rounding errors, so the values are compared with a relative
        // tolerance.
        for (qsizetype i = 0; i < velocity_ms.size(); ++i)
            QVERIFY(qFuzzyCompare(read.data->velocity_ms[i], velocity_ms[i]));
    }

    void faults_data()
    {
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<QString>("error");
        const QString no_time = QStringLiteral("Dosyada zaman sütunu yok (örn. \"Time (s)\").");
        const QString no_altitude =
            QStringLiteral("Dosyada yükseklik sütunu yok (örn. \"Altitude (m)\").");
        const QString no_data = QStringLiteral("Dosyada okunabilir veri satırı yok.");
        const QString unreadable = QStringLiteral(
            "Dosya okunabilir bir metin değil (UTF-8 değil ya da ikili veri içeriyor).");
        QTest::newRow("no time column") << QByteArray("# Altitude (m)\n1\n") << no_time;
        QTest::newRow("no altitude column")
            << QByteArray("# Time (s),Vertical velocity (m/s)\n1,2\n") << no_altitude;
        // Both columns are missing here and in the empty file; the time column is the one
        // reported.
        QTest::newRow("no names at all") << QByteArray("1,2\n3,4\n") << no_time;
        QTest::newRow("empty") << QByteArray() << no_time;
        QTest::newRow("names, no data") << QByteArray("# Time (s),Altitude (m)\n") << no_data;
        // When each row is skipped, the outcome is the same as for a file without rows.
        QTest::newRow("only NaN rows")
            << QByteArray("# Time (s),Altitude (m)\nNaN,NaN\n") << no_data;
        QTest::newRow("unknown altitude unit")
            << QByteArray("# Time (s),Altitude (mi)\n1,2\n") << unit_error("mi", "Altitude (mi)");
        QTest::newRow("unknown time unit")
            << QByteArray("# Time (h),Altitude (m)\n1,2\n") << unit_error("h", "Time (h)");
        // Velocity may be absent, but once the column is there its unit must be known. Skipping it
        // quietly would hide the problem.
        QTest::newRow("unknown Turkish velocity unit")
            << QByteArray("# Zaman (s);Dikey hız (knot);Yükseklik (m)\n1;2;3\n")
            << unit_error("knot", "Dikey hız (knot)");
        // A time without a unit is refused and not taken as seconds.
        QTest::newRow("no unit") << QByteArray("# Time,Altitude (m)\n1,2\n")
                                 << unit_error("", "Time");
        // The length is given because the constructor would otherwise stop at the NUL. 28 bytes
        // reach up to and including it: 24 for the line of names, 3 for 1,2 and the NUL itself.
        QTest::newRow("NUL byte") << QByteArray("# Time (s),Altitude (m)\n1,2\0\n", 28)
                                  << unreadable;
        // \xFF rules out UTF-8, so the text is tried as 8-bit, where the control byte \x01 still
        // gets it refused.
        QTest::newRow("control bytes in 8-bit text")
            << QByteArray("# Time (s),Altitude (m)\n1,2\x01\xFF\n") << unreadable;
        // Not UTF-8, so read as 8-bit text, which names no column.
        QTest::newRow("overlong UTF-8") << QByteArray("\xC0\xAF") << no_time;
        QTest::newRow("UTF-16 surrogate") << QByteArray("\xED\xA0\x80") << no_time;
        QTest::newRow("times go backwards")
            << QByteArray("# Time (s),Altitude (m)\n5,50\n\nNaN,1\n-3,10\n")
            << QStringLiteral("Satır 5: zaman geriye gidiyor (-3 s, önceki veri satırı 2: 5 s); "
                              "zamanları sıralı olmayan bir dosya karşılaştırılamaz.");
        QTest::newRow("backwards after a quoted line end")
            << QByteArray("Time (s),Altitude (m),Note\n1,2,\"a\nb\"\n0.5,3,x\n")
            << QStringLiteral("Satır 4: zaman geriye gidiyor (0.5 s, önceki veri satırı 2: 1 s); "
                              "zamanları sıralı olmayan bir dosya karşılaştırılamaz.");
        // 5001 commas make 5002 cells, over the limit of 4096 for the line of names.
        QTest::newRow("a line of separators as names")
            << QByteArray("# Time (s),Altitude (m)") + QByteArray(5000, ',') + "\n1,2\n"
            << QStringLiteral("Sütun adları satırında 4096 hücreden fazlası var; bu bir simülasyon "
                              "dışa aktarımı değil.");
    }
    void faults()
    {
        QFETCH(QByteArray, text);
        QFETCH(QString, error);
        const SimulationReadResult read = read_simulation_csv(text);
        // A fault leaves no partial data behind, only the message.
        QVERIFY(!read.data);
        QCOMPARE(read.error, error);
    }

    // A row is cut at the last column it needs, so a line of separators costs no memory.
    void a_line_of_separators_is_read_up_to_its_columns()
    {
        // Split in full, 30 MiB of commas would make 31457281 cells.
        const QByteArray separators(30 * 1024 * 1024, ',');
        QList<csv::Cell> cells;
        // The last argument is the most cells to collect; splitting stops there.
        csv::split_cells(std::string_view(separators.data(), size_t(separators.size())), ',', cells,
                         3);
        QCOMPARE(cells.size(), qsizetype(3));
        QVERIFY(cells[0].text.empty() && !cells[0].quoted);

        // The rest of the long line must still be passed over as a whole, so that the row 3,4
        // after it is read as usual.
        const SimulationReadResult read =
            read_simulation_csv("# Time (s),Altitude (m)\n1,2" + separators + "\n3,4\n");
        QVERIFY2(read.data.has_value(), qPrintable(read.error));
        QCOMPARE(read.data->time_s, (QList<double>{1, 3}));
        QCOMPARE(read.data->altitude_m, (QList<double>{2, 4}));
    }

    void cells_follow_rfc_4180_data()
    {
        QTest::addColumn<QByteArray>("record");
        QTest::addColumn<QStringList>("cells");
        // Two separators in a row enclose an empty cell, which must not be dropped, or the later
        // cells would move to the wrong column.
        QTest::newRow("plain") << QByteArray("a,b,,c") << QStringList{"a", "b", "", "c"};
        QTest::newRow("quoted separator") << QByteArray("\"1,5\",2") << QStringList{"1,5", "2"};
        QTest::newRow("doubled quotes")
            << QByteArray("\"say \"\"hi\"\"\",x") << QStringList{"say \"hi\"", "x"};
        QTest::newRow("line end inside") << QByteArray("\"a\nb\",c") << QStringList{"a\nb", "c"};
        // A quote opens a quoted cell only at the cell's start; elsewhere it is ordinary text.
        QTest::newRow("quote inside a plain cell is a letter")
            << QByteArray("5\" disk,2") << QStringList{"5\" disk", "2"};
        // Without a closing quote, the separator that follows still belongs to the cell.
        QTest::newRow("unclosed quote runs to the end")
            << QByteArray("1,\"a,b") << QStringList{"1", "a,b"};
        // A separator at the very end is followed by one more empty cell, so reaching the end of
        // the text is not by itself the end of the cells.
        QTest::newRow("empty quoted and trailing empty")
            << QByteArray("\"\",") << QStringList{"", ""};
    }
    void cells_follow_rfc_4180()
    {
        QFETCH(QByteArray, record);
        QFETCH(QStringList, cells);
        // The reader works on a view of the record's bytes, so the record has to outlive it.
        csv::CellReader reader(std::string_view(record.data(), size_t(record.size())), ',');
        QStringList read;
        csv::Cell cell;
        // next() reuses one cell and returns false after the last. The cell can still hold its
        // doubled quotes; unquoted() makes the final text.
        while (reader.next(cell))
            read.append(QString::fromStdString(csv::unquoted(cell)));
        QCOMPARE(read, cells);
    }

    void records_span_quoted_line_ends()
    {
        // The lone quote in the comment must not open a quoted cell, or the lines after it would
        // be swallowed. The quote at the start of the next line does open one.
        const std::string_view text = "# a \"b\n\"x\ny\",1\r\n2,3\n";
        csv::LineReader lines(text);
        std::string_view line;
        QVERIFY(lines.next(line, ','));
        QCOMPARE(QByteArray(line.data(), qsizetype(line.size())), QByteArray("# a \"b"));
        QVERIFY(lines.next(line, ','));
        QCOMPARE(QByteArray(line.data(), qsizetype(line.size())), QByteArray("\"x\ny\",1"));
        QCOMPARE(lines.line_number(), qsizetype(2));
        QVERIFY(lines.next(line, ','));
        QCOMPARE(QByteArray(line.data(), qsizetype(line.size())), QByteArray("2,3"));
        QCOMPARE(lines.line_number(), qsizetype(4));
        // The final line end does not yield one more, empty record.
        QVERIFY(!lines.next(line, ','));
    }

    void events_need_a_finite_time()
    {
        // Of three events one remains: the first has no finite time and the third has no name.
        // Neither makes the read fail, and the exponent form 1.5e0 is accepted.
        const SimulationReadResult read = read_simulation_csv(
            "# Time (s),Altitude (m)\n# Event APOGEE occurred at t=NaN seconds\n"
            "# Event BURNOUT occurred at t=1.5e0 seconds\n# Event  occurred at t=1 seconds\n1,2\n");
        QVERIFY(read.data.has_value());
        QCOMPARE(read.data->events.size(), qsizetype(1));
        QCOMPARE(read.data->events[0].name, QStringLiteral("BURNOUT"));
        QCOMPARE(read.data->events[0].time_s, 1.5);
    }
};

QTEST_GUILESS_MAIN(TestSimulationCsv)
#include "test_simulation_csv.moc"
