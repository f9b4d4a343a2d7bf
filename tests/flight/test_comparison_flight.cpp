// Loading a second flight to compare: from a dump, a flight CSV or a simulation export, with
// its lift-off time, or one Turkish reason.

#include "decode_helpers.h"
#include "flight/comparison_flight.h"
#include "flight/flight_csv.h"
#include "synthetic_flight.h"

#include <QtTest>

using namespace tavorin;
using namespace tavorin::test;

namespace {

// Writes the bytes to a file in dir and returns its path, or an empty path if it cannot be opened
// or takes fewer bytes. The local QFile closes on return, so everything is on disk before a caller
// loads the path.
QString write(const QTemporaryDir &dir, const QString &name, const QByteArray &bytes)
{
    const QString path = dir.filePath(name);
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
        return {};
    return path;
}

} // namespace

// Each test that needs files makes them in a QTemporaryDir of its own, which is removed when the
// function returns, so rows can use the same file names without meeting each other's files.
class TestComparisonFlight : public QObject {
    Q_OBJECT

private slots:
    void dump_decoded_at_the_given_rate()
    {
        QTemporaryDir dir;
        const QString path = write(dir, "standard_flight.bin", realistic_flight_eeprom());
        // Collects the console lines of the decode while it is in scope, so it has to exist before
        // the load starts.
        ConsoleCapture quiet;
        const ComparisonLoadResult loaded = load_comparison_flight(path, 2);
        QVERIFY2(loaded.flight.has_value(), qPrintable(loaded.error));
        const ComparisonFlight &flight = *loaded.flight;
        QCOMPARE(flight.name, QStringLiteral("standard_flight.bin"));
        // A 256-byte dump has 235 bytes after its 21-byte header: 58 slots of 4 bytes, with 3
        // bytes left over.
        QCOMPARE(flight.time_s.size(), qsizetype(58));
        QCOMPARE(flight.velocity_ms.size(), qsizetype(58));
        // The rate passed in sets the spacing of a dump's samples: at 2 Hz they are 0.5 s apart.
        // The pad samples are therefore at 0, 0.5 and 1 s, and the first powered one is at 1.5 s.
        QCOMPARE(flight.time_s[1], 0.5);
        // Three samples on the pad, then powered flight.
        QCOMPARE(flight.lift_off_time_s, std::optional<double>(1.5));
        QCOMPARE(flight.events.first().name, QStringLiteral("LIFTOFF"));
        QCOMPARE(flight.events.last().name, QStringLiteral("LANDING"));
    }

    void flight_csv_read_back()
    {
        QTemporaryDir dir;
        // 132 samples at 10 Hz. The load below is given 200 Hz on purpose: sample 7 must stay at
        // 0.7 s from the file and not become 7 / 200 = 0.035 s.
        const Flight recorded = stretched_flight(whole_flight_stretches(), 10);
        const QString path = write(dir, "flight.csv", flight_csv_bytes(recorded, "flight.bin", 10));
        const ComparisonLoadResult loaded = load_comparison_flight(path, 200);
        QVERIFY2(loaded.flight.has_value(), qPrintable(loaded.error));
        QCOMPARE(loaded.flight->time_s.size(), recorded.records.size());
        QCOMPARE(loaded.flight->time_s[7], recorded.records[7].time_s); // its own times, not 200 Hz
        QCOMPARE(loaded.flight->altitude_m[7], recorded.records[7].altitude_m());
        // The five pad samples take 0 to 0.4 s, so powered flight starts with sample 5, at 0.5 s.
        QCOMPARE(loaded.flight->lift_off_time_s, std::optional<double>(0.5));
    }

    void simulation_lift_off_data()
    {
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<std::optional<double>>("lift_off_time_s");
        // The named event wins over the altitudes, which first exceed 1 m only at 0.5 s.
        QTest::newRow("LIFTOFF event")
            << QByteArray("# Time (s),Altitude (m)\n# Event LIFTOFF occurred at t=0.18 "
                          "seconds\n0,0\n0.5,3\n")
            << std::optional<double>(0.18);
        // The limit is strict: exactly 1 m at 0.5 s does not count as lift-off, 1.5 m at 1.0 s
        // does.
        QTest::newRow("first sample above 1 m")
            << QByteArray("# Time (s),Altitude (m)\n0,0\n0.5,1\n1.0,1.5\n")
            << std::optional<double>(1.0);
        // Such a file still loads, but without a lift-off time.
        QTest::newRow("never above 1 m")
            << QByteArray("# Time (s),Altitude (m)\n0,0\n0.5,1\n") << std::optional<double>();
    }
    void simulation_lift_off()
    {
        QFETCH(QByteArray, text);
        QFETCH(std::optional<double>, lift_off_time_s);
        QTemporaryDir dir;
        const ComparisonLoadResult loaded =
            load_comparison_flight(write(dir, "sim.csv", text), 200);
        QVERIFY2(loaded.flight.has_value(), qPrintable(loaded.error));
        QCOMPARE(loaded.flight->lift_off_time_s, lift_off_time_s);
        // These exports have no velocity column. The list must then stay empty instead of being
        // filled with zeros.
        QVERIFY(loaded.flight->velocity_ms.isEmpty());
    }

    void source_kind_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<int>("source");
        // The extension decides before the contents, and in either case: a .BIN file is a dump
        // although its bytes begin like text.
        QTest::newRow("dump") << "a.BIN" << QByteArray("# Tavorin") << int(ComparisonSource::Dump);
        // Two files named .csv are told apart by their contents. The enum goes through the table
        // as an int.
        QTest::newRow("flight csv")
            << "a.csv" << flight_csv_bytes(Flight{}, "x", 1) << int(ComparisonSource::FlightCsv);
        QTest::newRow("simulation")
            << "a.csv" << QByteArray("# OpenRocket") << int(ComparisonSource::SimulationCsv);
    }
    void source_kind()
    {
        QFETCH(QString, path);
        QFETCH(QByteArray, bytes);
        QFETCH(int, source);
        QCOMPARE(int(comparison_source_of(path, bytes)), source);
    }

    void faults_data()
    {
        // Each fault must give no flight and exactly one message. Faults of text files put the
        // file name in front of the reason; a dump that fails to decode puts it at the end.
        QTest::addColumn<QString>("name");
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("error");
        QTest::newRow("no altitude column")
            << "sim.csv" << QByteArray("# Time (s)\n1\n")
            << "sim.csv: Dosyada yükseklik sütunu yok (örn. \"Altitude (m)\").";
        // The length is given explicitly because the first byte is NUL, at which a plain C string
        // would end.
        QTest::newRow("unreadable text")
            << "sim.csv" << QByteArray("\x00\x01\x02", 3)
            << "sim.csv: Dosya okunabilir bir metin değil (UTF-8 değil ya da ikili veri "
               "içeriyor).";
        QTest::newRow("no data row") << "flight.csv"
                                     << QByteArray("# Tavorin Flight Console uçuş verisi\n"
                                                   "time_s,altitude_m,velocity_ms,phase\n")
                                     << "flight.csv: Dosyada okunabilir veri satırı yok.";
        QTest::newRow("flight CSV whose times go backwards")
            << "flight.csv"
            << QByteArray("# Tavorin Flight Console uçuş verisi\n"
                          "time_s,altitude_m,velocity_ms,phase\n0.5,50,0,2\n1,60,0,2\n"
                          "0.25,10,0,2\n2,5,0,2\n")
            << "flight.csv: Satır 5: zaman geriye gidiyor (0.25 s, önceki veri satırı 4: 1 s); "
               "zamanları sıralı olmayan bir dosya karşılaştırılamaz.";
        QTest::newRow("simulation whose times go backwards")
            << "sim.csv" << QByteArray("# Time (s),Altitude (m)\n5,50\n-3,10\n")
            << "sim.csv: Satır 3: zaman geriye gidiyor (-3 s, önceki veri satırı 2: 5 s); "
               "zamanları sıralı olmayan bir dosya karşılaştırılamaz.";
        QTest::newRow("erased dump")
            << "erased.bin" << QByteArray(256, '\xFF') << "Döküm çözülemedi: erased.bin";
    }
    void faults()
    {
        QFETCH(QString, name);
        QFETCH(QByteArray, bytes);
        QFETCH(QString, error);
        QTemporaryDir dir;
        ConsoleCapture quiet;
        // The rate of 200 matters only to the dump row; the text rows fail on their contents.
        const ComparisonLoadResult loaded = load_comparison_flight(write(dir, name, bytes), 200);
        QVERIFY(!loaded.flight);
        QCOMPARE(loaded.error, error);
    }

    void files_that_are_not_read()
    {
        QTemporaryDir dir;
        // Only the start of this message and the next is compared, as the temporary directory gets
        // a new name on each run.
        const ComparisonLoadResult folder = load_comparison_flight(dir.path(), 200);
        QVERIFY(!folder.flight);
        QVERIFY(folder.error.startsWith(QStringLiteral("Normal bir dosya değil: ")));

        const ComparisonLoadResult missing = load_comparison_flight(dir.filePath("yok.csv"), 200);
        QVERIFY(!missing.flight);
        QVERIFY(missing.error.startsWith(QStringLiteral("Dosya bulunamadı: ")));

        // A sparse file one byte above 64 MiB: refused by its size, never read.
        QFile large(dir.filePath("large.csv"));
        QVERIFY(large.open(QIODevice::WriteOnly));
        QVERIFY(large.resize(MAX_COMPARISON_FILE_BYTES + 1));
        // Closed before the load, so the loader meets a finished file of its full size.
        large.close();
        const ComparisonLoadResult too_large = load_comparison_flight(large.fileName(), 200);
        QVERIFY(!too_large.flight);
        QCOMPARE(too_large.error, QStringLiteral("Dosya çok büyük (64 MiB üstü): large.csv"));
    }
};

QTEST_GUILESS_MAIN(TestComparisonFlight)
#include "test_comparison_flight.moc"
