/*
 * Checks decode_utf8_lossy against byte strings with known results, and against Qt's own encoder
 * for valid text. The malformed rows fix how many replacement characters come out: one for a
 * sequence cut short after a valid start, and one for each byte that cannot belong to a sequence.
 */
#include "device/utf8_lossy_decoder.h"

#include <QtTest>

namespace {

// Takes UTF-16 units, not code points, so a character above U+FFFF has to be given as its
// surrogate pair.
QString from_units(std::initializer_list<char16_t> units)
{
    QString text;
    for (const char16_t unit : units)
        text.append(QChar(unit));
    return text;
}

} // namespace

class TestUtf8LossyDecoder : public QObject {
    Q_OBJECT

private slots:
    void decodes_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("expected");
        const char16_t R = 0xFFFD;

        QTest::newRow("empty") << QByteArray() << QString();
        QTest::newRow("ascii") << QByteArray("avrdude: 100%") << QStringLiteral("avrdude: 100%");
        // The length is given because QByteArray would otherwise stop at the NUL.
        QTest::newRow("nul kept") << QByteArray("a\0b", 3) << from_units({u'a', 0, u'b'});
        QTest::newRow("turkish") << QByteArray("\xc3\x87\xc4\xb1k\xc4\xb1\xc5\x9f")
                                 << QStringLiteral("Çıkış");
        QTest::newRow("three-byte") << QByteArray("\xe2\x82\xac") << from_units({0x20AC});
        // These bytes encode U+1F600, which UTF-16 writes as D83D DE00.
        QTest::newRow("four-byte")
            << QByteArray("\xf0\x9f\x98\x80") << from_units({0xD83D, 0xDE00});
        QTest::newRow("highest code point")
            << QByteArray("\xf4\x8f\xbf\xbf") << from_units({0xDBFF, 0xDFFF});
        QTest::newRow("lone continuation") << QByteArray("a\x80z") << from_units({u'a', R, u'z'});
        QTest::newRow("invalid bytes") << QByteArray("\xff\xfe") << from_units({R, R});
        // E2 82 is a valid start, so both bytes together become one replacement.
        QTest::newRow("truncated three-byte at end")
            << QByteArray("ab\xe2\x82") << from_units({u'a', u'b', R});
        QTest::newRow("truncated four-byte then ascii")
            << QByteArray("\xf0\x9f\x98z") << from_units({R, u'z'});
        // C3 cannot continue E2, so E2 is replaced alone, and C3 87 is then decoded afresh as
        // U+00C7.
        QTest::newRow("broken by a new lead")
            << QByteArray("\xe2\xc3\x87") << from_units({R, 0x00C7});
        // C0 can never start a valid sequence, which leaves AF as a lone continuation: two
        // replacements.
        QTest::newRow("overlong two-byte") << QByteArray("\xc0\xaf") << from_units({R, R});
        QTest::newRow("overlong three-byte") << QByteArray("\xe0\x80\xaf") << from_units({R, R, R});
        // After ED a valid second byte ends at 9F, so A0 is refused and each of the three bytes is
        // replaced by itself.
        QTest::newRow("surrogate") << QByteArray("\xed\xa0\x80") << from_units({R, R, R});
        QTest::newRow("above U+10FFFF")
            << QByteArray("\xf4\x90\x80\x80") << from_units({R, R, R, R});
        QTest::newRow("unused lead f5") << QByteArray("\xf5\x80") << from_units({R, R});
    }
    void decodes()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, expected);
        QCOMPARE(tavorin::decode_utf8_lossy(bytes), expected);
    }

    // Every well-formed text survives; Qt's encoder is the independent reference.
    void round_trips_valid_text()
    {
        // Mixes characters of one, two, three and four bytes.
        const QString text = QStringLiteral("Yükseklik 1013.25 hPa – ✓ 😀 ĞÜŞİÖÇ ğüşıöç");
        QCOMPARE(tavorin::decode_utf8_lossy(text.toUtf8()), text);
    }
};

QTEST_APPLESS_MAIN(TestUtf8LossyDecoder)
#include "test_utf8_lossy_decoder.moc"
