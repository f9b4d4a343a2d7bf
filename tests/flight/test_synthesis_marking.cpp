// A flight made up from a dump's summary says so, and one dump always gives the same one.

#include "decode_helpers.h"
#include "flight/flight_report.h"

#include <QtTest>

using namespace tavorin;
using namespace tavorin::test;

namespace {

const QString NOTE = QString::fromUtf8(SYNTHESIZED_RECORDS_NOTE);

QByteArray summary_only_standard_dump()
{
    // The header claims a 300 m peak and 20 s of flight, but no slot holds a sample, so the
    // records have to be made up from those values.
    DumpHeader header;
    header.max_alt_cm = 30000;
    header.duration_s = 20;
    return standard_dump(header, {}, 256);
}

QByteArray measured_standard_dump()
{
    // Header and slots agree: three records with a peak of 300 cm. Nothing needs to be
    // synthesized.
    DumpHeader header;
    header.max_alt_cm = 300;
    header.duration_s = 1;
    header.record_count = 3;
    return standard_dump(header, {{100, 5, 2}, {300, 0, 4}, {0, 0, 7}}, 256);
}

qsizetype index_starting(const QStringList &lines, const QString &prefix)
{
    // Returns the first match, or -1 if there is none. Callers test for > 0, which also rules out
    // a match on the very first line.
    for (qsizetype i = 0; i < lines.size(); ++i) {
        if (lines[i].startsWith(prefix))
            return i;
    }
    return -1;
}

QStringList report_of(const Flight &flight)
{
    // The directory is deleted when this function returns, so the report is read into memory
    // first. A failed export or open gives an empty list, which the callers' checks turn into a
    // test failure.
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("report.txt"));
    if (!export_flight_report(flight, path))
        return {};
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    // Accepts both line endings, so no stray \r is left to break whole-line comparisons.
    return QString::fromUtf8(file.readAll()).split(QRegularExpression(QStringLiteral("\r?\n")));
}

} // namespace

class TestSynthesisMarking : public QObject {
    Q_OBJECT

private slots:
    void decode_says_whether_records_were_synthesized_data()
    {
        QTest::addColumn<QByteArray>("dump");
        QTest::addColumn<bool>("synthesized");
        QTest::newRow("10-byte summary") << arduino_summary(800, 1013.25f) << true;
        QTest::newRow("header with erased records") << summary_only_standard_dump() << true;
        // 21 bytes are exactly the header, with no record area behind it.
        QTest::newRow("header alone") << summary_only_standard_dump().first(21) << true;
        QTest::newRow("measured samples") << measured_standard_dump() << false;
    }
    void decode_says_whether_records_were_synthesized()
    {
        QFETCH(QByteArray, dump);
        QFETCH(bool, synthesized);
        EEPROMParser parser;
        const CapturedDecode decoded = decode_captured(parser, dump);
        QVERIFY(decoded.result.first.has_value());
        QCOMPARE(parser.records_synthesized, synthesized);
        // The mark must reach the Flight too, since the report is written from that and not from
        // the parser.
        QCOMPARE(parser.flight()->records_synthesized, synthesized);
    }

    void failed_decode_keeps_the_mark()
    {
        // The order matters: a synthesized decode sets the mark, a failed one must leave it alone,
        // and a measured one clears it. The mark thus belongs to the last decode that succeeded.
        EEPROMParser parser;
        decode_captured(parser, arduino_summary(800, 1013.25f));
        QVERIFY(parser.records_synthesized);
        const CapturedDecode failed = decode_captured(parser, QByteArray(256, '\xFF'));
        QVERIFY(!failed.result.first);
        QVERIFY(parser.records_synthesized);

        decode_captured(parser, measured_standard_dump());
        QVERIFY(!parser.records_synthesized);
    }

    void one_dump_gives_one_flight_data()
    {
        QTest::addColumn<QByteArray>("dump");
        QTest::newRow("10-byte summary") << arduino_summary(800, 1013.25f);
        QTest::newRow("header with erased records") << summary_only_standard_dump();
    }
    void one_dump_gives_one_flight()
    {
        QFETCH(QByteArray, dump);
        EEPROMParser first;
        EEPROMParser second;
        // Decoding twice with one parser shows that no random state carries over; the second
        // parser shows that nothing depends on the instance.
        const QList<FlightRecord> a = decode_captured(first, dump).result.second;
        const QList<FlightRecord> again = decode_captured(first, dump).result.second;
        const QList<FlightRecord> b = decode_captured(second, dump).result.second;
        // Without this, empty or tiny lists would pass the comparisons below.
        QVERIFY(a.size() > 10);
        QVERIFY(same_records(a, again));
        QVERIFY(same_records(a, b));

        // Another byte anywhere gives another jitter.
        QByteArray changed = dump;
        // XOR is certain to change the byte, whatever it held. In the 256-byte dump it lies in the
        // 3 bytes after the 58 whole slots, so header and slots stay the same and still the
        // records must differ.
        changed[changed.size() - 1] = static_cast<char>(changed.back() ^ 0x01);
        EEPROMParser third;
        QVERIFY(!same_records(a, decode_captured(third, changed).result.second));
    }

    void report_notes_synthesized_records_in_its_header_section()
    {
        EEPROMParser parser;
        decode_captured(parser, arduino_summary(800, 1013.25f));
        const QStringList lines = report_of(*parser.flight());
        const qsizetype apogee_height = index_starting(lines, QStringLiteral("Apogee Yüksekliği:"));
        QVERIFY(apogee_height > 0);
        // The note belongs directly below the apogee height. `value` gives an empty string past
        // the end, so a missing line fails the comparison instead of the index.
        QCOMPARE(lines.value(apogee_height + 1), NOTE);
        QCOMPARE(lines.count(NOTE), qsizetype(1));
    }

    void report_of_a_measured_flight_has_no_note()
    {
        Flight flight{FlightHeader{}, {{0.0, 100, 1, 2}, {0.005, 200, 0, 4}}, false};
        const QStringList measured = report_of(flight);
        QVERIFY(!measured.isEmpty());
        // Only the flag changes between the two reports. With the note line taken out they must be
        // equal, so the flag adds that one line and alters nothing else.
        flight.records_synthesized = true;
        QStringList synthesized = report_of(flight);
        const qsizetype note = index_starting(synthesized, QStringLiteral("Not: "));
        QVERIFY(note > 0);
        synthesized.removeAt(note);
        QCOMPARE(synthesized, measured);
    }
};

QTEST_GUILESS_MAIN(TestSynthesisMarking)
#include "test_synthesis_marking.moc"
