/*
 * Sets a parser's header and records directly and checks the messages validate_data() returns,
 * their order and the flag beside them. A missing header, or else missing records, ends the
 * validation with that single message. With both present, the faults add up in a fixed order:
 * record count, phases, maximum altitude, duration. One table drives one test function, so a new
 * case needs just a new row.
 */
#include "flight/eeprom_parser.h"
#include "support/sample_flight.h"

#include <QtTest>

using tavorin::EEPROMParser;
using tavorin::FlightHeader;
using tavorin::FlightRecord;
using tavorin::test::HeaderBuilder;
using tavorin::test::records_with_phases;

Q_DECLARE_METATYPE(std::optional<FlightHeader>)
Q_DECLARE_METATYPE(QList<FlightRecord>)

class TestFlightValidation : public QObject {
    Q_OBJECT

private slots:
    void messages_in_order_data()
    {
        QTest::addColumn<std::optional<FlightHeader>>("header");
        QTest::addColumn<QList<FlightRecord>>("records");
        QTest::addColumn<QStringList>("messages");

        using OptionalHeader = std::optional<FlightHeader>;
        // A table cell must have exactly the type its column was declared with, so the built
        // header is wrapped in the optional here.
        const auto header = [](HeaderBuilder builder) { return OptionalHeader(builder.build()); };

        QTest::newRow("no header") << OptionalHeader() << records_with_phases({2})
                                   << QStringList{"Header verisi bulunamadı"};
        // With both missing, the header's message is the only one.
        QTest::newRow("no header, no records")
            << OptionalHeader() << QList<FlightRecord>() << QStringList{"Header verisi bulunamadı"};
        // The zero duration must not be reported too: without records the later checks are not
        // reached.
        QTest::newRow("no records")
            << header(HeaderBuilder().duration_s(0)) << QList<FlightRecord>()
            << QStringList{"Kayıt verisi bulunamadı"};
        QTest::newRow("consistent flight") << header(HeaderBuilder().record_count(3))
                                           << records_with_phases({2, 4, 7}) << QStringList();
        QTest::newRow("count mismatch")
            << header(HeaderBuilder().record_count(58)) << records_with_phases({2, 4, 7})
            << QStringList{"Kayıt sayısı uyumsuzluğu: header=58, actual=3"};
        // A header count of 0 is not taken as unknown; it is compared like any other number.
        QTest::newRow("summary-only flight")
            << header(HeaderBuilder().record_count(0).max_alt_cm(15000).duration_s(9))
            << tavorin::test::profile_flight(90, 15000)
            << QStringList{"Kayıt sayısı uyumsuzluğu: header=0, actual=90"};
        // Phases 8 and 9 are both out of range, but they share one message that gives their
        // number.
        QTest::newRow("invalid phases and duration")
            << header(HeaderBuilder().record_count(3).max_alt_cm(1000).duration_s(0))
            << records_with_phases({2, 8, 9})
            << QStringList{"2 adet geçersiz faz değeri bulundu", "Geçersiz uçuş süresi"};
        // 7 and 0 are the two ends of the accepted range, so neither may be counted as invalid.
        QTest::newRow("landed is the last valid phase")
            << header(HeaderBuilder().record_count(2)) << records_with_phases({7, 0})
            << QStringList();
        QTest::newRow("negative maximum")
            << header(HeaderBuilder().record_count(1).max_alt_cm(-1)) << records_with_phases({3})
            << QStringList{"Negatif maksimum yükseklik"};
        // A negative duration gives the same message as zero.
        QTest::newRow("negative duration")
            << header(HeaderBuilder().record_count(1).duration_s(-5)) << records_with_phases({3})
            << QStringList{"Geçersiz uçuş süresi"};
        // Phases 10, 200 and 11 are invalid and 4 is valid, hence 3 in the second message. Each
        // fault is reported without hiding the next.
        QTest::newRow("all four in order")
            << header(HeaderBuilder().record_count(1).max_alt_cm(-200).duration_s(0))
            << records_with_phases({10, 200, 4, 11})
            << QStringList{"Kayıt sayısı uyumsuzluğu: header=1, actual=4",
                           "3 adet geçersiz faz değeri bulundu", "Negatif maksimum yükseklik",
                           "Geçersiz uçuş süresi"};
    }
    void messages_in_order()
    {
        QFETCH(std::optional<FlightHeader>, header);
        QFETCH(QList<FlightRecord>, records);
        QFETCH(QStringList, messages);
        EEPROMParser parser(1);
        parser.header = header;
        parser.records = records;

        const auto [valid, found] = parser.validate_data();
        QCOMPARE(found, messages);
        // The flag must be true exactly when there is no message.
        QCOMPARE(valid, messages.isEmpty());
    }
};

QTEST_GUILESS_MAIN(TestFlightValidation)
#include "test_flight_validation.moc"
