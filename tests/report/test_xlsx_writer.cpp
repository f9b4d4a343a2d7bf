// The workbook writer's own pieces: deflate pieces compressed apart (and on threads) joining
// into one stream that zlib inflates back, the zip's refusal of what plain zip cannot hold,
// XML text, numbers, cell references, a chart's place and the book's refusals.

#include "report/block_deflate.h"
#include "report/deflate_stream.h"
#include "report/xlsx_book.h"
#include "report/xlsx_cell_text.h"
#include "report/xlsx_chart.h"
#include "report/xml_text.h"
#include "report/zip_archive.h"

#include <QtTest>
#include <cstdlib>
#include <random>
#include <zlib.h>

using namespace tavorin;
using namespace tavorin::report;

namespace {

// Rows of a sheet, varied enough that deflate refers back across the blocks' seams.
std::string sheet_like_text(std::size_t bytes)
{
    // The fixed seed gives the same text on each call, so a failing size can be repeated.
    std::mt19937 random(7);
    std::uniform_int_distribution<int> value(-50000, 50000);
    std::string text;
    for (int row = 1; text.size() < bytes; ++row) {
        // std::to_string writes six decimals, so a drawn -12345 becomes "-123.450000". The row
        // number appears twice in each row, which keeps the rows similar but not equal.
        text += "<row r=\"" + std::to_string(row) + "\"><c r=\"A" + std::to_string(row) + "\"><v>" +
                std::to_string(value(random) / 100.0) + "</v></c></row>";
    }
    // Cuts to the exact size asked for, often in the middle of a tag. The text is only compressed
    // and compared, never parsed, and 0 bytes gives an empty text.
    text.resize(bytes);
    return text;
}

// zlib's inflate of raw deflate; none when the stream is broken or does not end.
std::optional<std::string> inflate_raw(const DeflatedData &data)
{
    std::string deflated;
    for (const std::string &chunk : data.chunks)
        deflated += chunk;
    z_stream zlib{};
    // Negative window bits select raw deflate, without zlib's header and checksum. inflate
    // therefore does not verify the contents, and callers compare the text or its CRC themselves.
    if (inflateInit2(&zlib, -MAX_WBITS) != Z_OK)
        return std::nullopt;
    zlib.next_in = reinterpret_cast<Bytef *>(deflated.data());
    zlib.avail_in = static_cast<uInt>(deflated.size());
    std::string out;
    int result = Z_OK;
    // Each pass yields up to 64 KiB. A truncated stream does not loop forever: once inflate can
    // make no progress it returns Z_BUF_ERROR, which ends the loop.
    while (result == Z_OK) {
        char buffer[65536];
        zlib.next_out = reinterpret_cast<Bytef *>(buffer);
        zlib.avail_out = sizeof buffer;
        result = inflate(&zlib, Z_NO_FLUSH);
        out.append(buffer, sizeof buffer - zlib.avail_out);
    }
    // Input left over after the end of the stream also counts as broken. This catches a piece in
    // the middle that was closed as the last one, since inflate would stop there with the later
    // pieces unread.
    const bool ended = result == Z_STREAM_END && zlib.avail_in == 0;
    inflateEnd(&zlib);
    return ended ? std::optional<std::string>(out) : std::nullopt;
}

std::uint32_t crc_of(std::string_view bytes)
{
    return static_cast<std::uint32_t>(
        crc32(0, reinterpret_cast<const Bytef *>(bytes.data()), static_cast<uInt>(bytes.size())));
}

// Compresses the bytes through deflate_bytes and gives an empty DeflatedData if that fails, so the
// zip tests can pass the result straight to add.
DeflatedData stored(std::string_view bytes)
{
    std::optional<DeflatedData> data = deflate_bytes(bytes, 1);
    return data ? std::move(*data) : DeflatedData{};
}

// Gives the reason finish() refused the book, or an empty string when it produced bytes, so a test
// that expects a message fails if the book was accepted.
QString finished_error(XlsxBook &book)
{
    const DocumentBytes bytes = book.finish();
    const auto *error = std::get_if<QString>(&bytes);
    return error ? *error : QString();
}

} // namespace

// Lets the data table of xml_text hold std::string columns and QFETCH read them back.
Q_DECLARE_METATYPE(std::string)

class TestXlsxWriter : public QObject {
    Q_OBJECT

private slots:
    // A sheet's start, its rows in blocks and its end, compressed apart, make one stream.
    void pieces_join_into_one_stream_data()
    {
        QTest::addColumn<int>("row_bytes");
        QTest::addColumn<int>("block_bytes");
        QTest::addColumn<int>("threads");
        // The sizes fix the number of blocks: none at 0 bytes, one for 5000, nine for 600,000 in
        // blocks of 70,000, and four for 3,500,000 in blocks of 1 MiB, one for each thread.
        // 900,000 in blocks of 33,333 gives 28, the last only 9 bytes long, shared among three
        // threads.
        QTest::newRow("no rows") << 0 << 1024 << 1;
        QTest::newRow("one block") << 5000 << 1048576 << 1;
        QTest::newRow("blocks, one thread") << 600'000 << 70'000 << 1;
        QTest::newRow("blocks, four threads") << 3'500'000 << 1'048'576 << 4;
        QTest::newRow("more blocks than threads") << 900'000 << 33'333 << 3;
    }
    void pieces_join_into_one_stream()
    {
        QFETCH(int, row_bytes);
        QFETCH(int, block_bytes);
        QFETCH(int, threads);
        const std::string head = "<?xml version=\"1.0\"?><worksheet><sheetData>";
        const std::string rows = sheet_like_text(static_cast<std::size_t>(row_bytes));
        const std::string tail = "</sheetData></worksheet>";

        BlockDeflate blocks(2, static_cast<unsigned>(threads));
        // With no rows the loop never runs, yet take_piece must still give a piece that can stand
        // between the head and the tail.
        for (std::size_t at = 0; at < rows.size(); at += static_cast<std::size_t>(block_bytes))
            QVERIFY(blocks.write(rows.substr(at, static_cast<std::size_t>(block_bytes))));
        std::optional<DeflatedData> row_piece = blocks.take_piece();
        std::optional<DeflatedData> head_piece = deflate_piece(head, 2);
        std::optional<DeflatedData> tail_piece = deflate_piece(tail, 2);
        QVERIFY(row_piece && head_piece && tail_piece);
        std::vector<DeflatedData> pieces;
        // Only the order in this vector sets the order in the stream. The rows were compressed
        // before the head and the tail, which does no harm because each piece is compressed on its
        // own.
        pieces.push_back(std::move(*head_piece));
        pieces.push_back(std::move(*row_piece));
        pieces.push_back(std::move(*tail_piece));
        const DeflatedData whole = join_pieces(std::move(pieces));

        const std::string expected = head + rows + tail;
        const std::optional<std::string> inflated = inflate_raw(whole);
        QVERIFY(inflated);
        QVERIFY(*inflated == expected);
        // Size and CRC describe the uncompressed text of all pieces together, as a zip entry
        // records them, so joining has to combine the values of the pieces.
        QCOMPARE(whole.size, expected.size());
        QCOMPARE(whole.crc, crc_of(expected));
        // Checked for the three large rows only. In a few kilobytes the head, the tail and the
        // joins weigh too much for a bound of one third to say anything about the seams.
        if (row_bytes > 100'000) // deflated: the seams cost little
            QVERIFY(whole.deflated_size() < expected.size() / 3);
    }

    void crc_join_matches_the_whole()
    {
        const std::string text = sheet_like_text(100'000);
        // The splits at 0 and at the full length leave one side empty, whose CRC is 0, and joining
        // it must change nothing. The length of the back part is needed because the front's CRC
        // has to be carried forward over that many bytes.
        for (const std::size_t split :
             {std::size_t{0}, std::size_t{1}, std::size_t{65'537}, text.size()}) {
            const std::string_view front = std::string_view(text).substr(0, split);
            const std::string_view back = std::string_view(text).substr(split);
            QCOMPARE(crc32_join(crc_of(front), crc_of(back), back.size()), crc_of(text));
        }
    }

    // An entry or an archive past plain zip's limit is refused with the reason, not written.
    void zip_refuses_what_plain_zip_cannot_hold()
    {
        const std::string part = sheet_like_text(2000);
        ZipArchive roomy(100'000);
        QVERIFY(roomy.add("a.xml", stored(part)));
        QVERIFY(roomy.finish().has_value());

        ZipArchive entry_too_large(1000); // the part is 2000 bytes uncompressed
        // A refused add also spoils the archive: finish() then gives nothing and error() keeps the
        // reason. The wording names 4 GiB although this archive was given a limit of 1000 bytes.
        QVERIFY(!entry_too_large.add("a.xml", stored(part)));
        QVERIFY(!entry_too_large.finish());
        QVERIFY(entry_too_large.error()->contains(QStringLiteral("4 GiB sınırı")));

        const std::string small(100, 'x');
        // An entry takes its deflated bytes, the 30 fixed bytes of a zip local header and the 5
        // characters of a name such as "a.xml".
        const std::uint64_t one_entry = stored(small).deflated_size() + 30 + 5; // header, name
        // Room for three entries and one byte more, so the fourth add is the first to be refused.
        // The three fit only because add does not count the central directory against the limit.
        ZipArchive archive_too_large(3 * one_entry + 1);
        for (const char *name : {"a.xml", "b.xml", "c.xml"})
            QVERIFY(archive_too_large.add(name, stored(small)));
        QVERIFY(!archive_too_large.add("d.xml", stored(small)));
        QVERIFY(!archive_too_large.finish());
        QVERIFY(archive_too_large.error()->startsWith(QStringLiteral("Çalışma kitabı yazılamadı")));
    }

    void xml_text_data()
    {
        QTest::addColumn<std::string>("text");
        QTest::addColumn<std::string>("content");
        QTest::addColumn<std::string>("attribute");
        // The double quote is escaped only in attributes and the apostrophe in neither place, so
        // attribute values must be written between double quotes.
        QTest::newRow("specials") << std::string("a&b<c>d\"e'f")
                                  << std::string("a&amp;b&lt;c&gt;d\"e'f")
                                  << std::string("a&amp;b&lt;c&gt;d&quot;e'f");
        QTest::newRow("Turkish") << std::string("ĞÜŞİÖÇ ğüşıöç") << std::string("ĞÜŞİÖÇ ğüşıöç")
                                 << std::string("ĞÜŞİÖÇ ğüşıöç");
        // The characters below U+0020 used here are dropped, but U+007F is kept because XML 1.0
        // allows it.
        QTest::newRow("controls") << std::string("x\x01y\x08z\x0b\x0c\x1f.\x7f")
                                  << std::string("xyz.\x7f") << std::string("xyz.\x7f");
        // In content only the carriage return needs a reference, since parsers turn it into a line
        // feed. In an attribute, parsers turn a literal tab or line end into a space, so all three
        // are written as references.
        QTest::newRow("line ends") << std::string("a\tb\nc\rd") << std::string("a\tb\nc&#13;d")
                                   << std::string("a&#9;b&#10;c&#13;d");
        // The length is given because the constructor would otherwise stop at the zero byte and
        // leave just "a".
        QTest::newRow("zero byte")
            << std::string("a\0b", 3) << std::string("ab") << std::string("ab");
        QTest::newRow("non-characters") << std::string("a\xef\xbf\xbe"
                                                       "b\xef\xbf\xbf"
                                                       "c")
                                        << std::string("abc") << std::string("abc");
        // The bad sequences are, in turn, a byte that never occurs in UTF-8, a lead byte without
        // its second byte, an overlong form, an encoded surrogate and a character cut off by the
        // end of the text. Each is dropped without taking the letter after it along.
        QTest::newRow("not UTF-8") << std::string("\xff"
                                                  "a\xc3"
                                                  "b\xc0\xaf"
                                                  "c\xed\xa0\x80"
                                                  "d\xe2\x82")
                                   << std::string("abcd") << std::string("abcd");
        QTest::newRow("four bytes")
            << std::string("roket \xf0\x9f\x9a\x80") << std::string("roket \xf0\x9f\x9a\x80")
            << std::string("roket \xf0\x9f\x9a\x80");
        // Only "_x", four hex digits and "_" form an escape. "_x0041_" gets its first underscore
        // written as _x005F_, while "_x00g1_" has a letter that is no hex digit and the last "_x"
        // is too short. Attributes do not use this escape and keep the text.
        QTest::newRow("escape-like") << std::string("_x0041_ and _x00g1_ and _x")
                                     << std::string("_x005F_x0041_ and _x00g1_ and _x")
                                     << std::string("_x0041_ and _x00g1_ and _x");
    }
    void xml_text()
    {
        QFETCH(std::string, text);
        QFETCH(std::string, content);
        QFETCH(std::string, attribute);
        // The report:: prefix is required, because inside this class the plain name finds the test
        // slot of the same name.
        QCOMPARE(report::xml_text(text, XmlPlace::Content), content);
        QCOMPARE(report::xml_text(text, XmlPlace::Attribute), attribute);
    }

    void space_preserved_at_either_end()
    {
        QVERIFY(needs_space_preserved(" a"));
        QVERIFY(needs_space_preserved("a\n"));
        // The function is given text that is already escaped, so a carriage return at either end
        // appears as "&#13;" and has to count as white space.
        QVERIFY(needs_space_preserved("&#13;a"));
        QVERIFY(needs_space_preserved("a&#13;"));
        QVERIFY(!needs_space_preserved("a b"));
        QVERIFY(!needs_space_preserved(""));
    }

    void numbers_in_their_shortest_exact_form()
    {
        // The shorter of the plain and the scientific form is expected. 1.2345678901234568e+20
        // takes 21 characters written out and 22 with an exponent, so it stays plain, while 1E+22
        // is far shorter than its 23 digits. Negative zero keeps its sign.
        const std::pair<double, const char *> fixed[] = {
            {0, "0"},
            {-0.0, "-0"},
            {0.1, "0.1"},
            {72.24, "72.24"},
            {0.07, "0.07"},
            {1e-05, "1E-05"},
            {12250, "12250"},
            {-1234.5, "-1234.5"},
            {1.2345678901234568e+20, "123456789012345683968"},
            {1e+22, "1E+22"},
        };
        for (const auto &[value, text] : fixed) {
            std::string out;
            append_cell_number(out, value);
            QCOMPARE(out, std::string(text));
        }
        std::mt19937_64 random(11);
        std::uniform_real_distribution<double> scale(-300, 300);
        for (int i = 0; i < 20000; ++i) {
            // Drawing the exponent instead of the value spreads the samples evenly from 1e-300 to
            // 1e300. Odd turns are negative.
            const double value = std::pow(10.0, scale(random)) * (i % 2 ? -1 : 1);
            std::string out;
            append_cell_number(out, value);
            QCOMPARE(std::strtod(out.c_str(), nullptr), value);
        }
    }

    void column_letters()
    {
        // Rows and columns count from 0, and the row is printed one higher. The letters have no
        // zero digit: 25 is Z, 26 is AA, the 26 + 676 columns of one or two letters end at 701
        // with ZZ, and 702 starts AAA. The last line is the final cell of an Excel sheet.
        QCOMPARE(cell_reference(0, 0), std::string("A1"));
        QCOMPARE(cell_reference(58, 4), std::string("E59"));
        QCOMPARE(cell_reference(0, 25), std::string("Z1"));
        QCOMPARE(cell_reference(0, 26), std::string("AA1"));
        QCOMPARE(cell_reference(0, 701), std::string("ZZ1"));
        QCOMPARE(cell_reference(0, 702), std::string("AAA1"));
        QCOMPARE(cell_reference(1048575, 16383), std::string("XFD1048576"));
    }

    // Where Excel's own writers put a 960 x 432 chart at E1 of a sheet with columns A..C set.
    void chart_placed_over_default_columns()
    {
        const auto pixels = [](std::uint32_t column) -> std::uint32_t {
            return column == 0 ? 243 : column < 3 ? 117 : 64; // widths 34, 16, 16, default
        };
        const ChartAnchor at = place_chart(0, 4, CHART_WIDTH_PIXELS, CHART_HEIGHT_PIXELS, pixels);
        // From column 4 on each column is 64 pixels wide, so 960 pixels cover exactly 15 and end
        // at column 19, offset 0, not at the far edge of column 18. The height of 432 is 21 rows
        // of 20 pixels and 12 more.
        QCOMPARE(at.to_column, 19u);
        QCOMPARE(at.to_column_pixels, 0u);
        QCOMPARE(at.to_row, 21u);
        QCOMPARE(at.to_row_pixels, 12u);
        // Starts at row 2, column 0. The 300 pixels fill the first column's 243 and reach 57 into
        // the next, and the 40 pixels of height cover two rows, ending at the top of row 4.
        const ChartAnchor wide = place_chart(2, 0, 300, 40, pixels);
        QCOMPARE(wide.to_column, 1u);
        QCOMPARE(wide.to_column_pixels, 57u);
        QCOMPARE(wide.to_row, 4u);
        QCOMPARE(wide.to_row_pixels, 0u);
    }

    void book_refuses_bad_sheet_names_data()
    {
        QTest::addColumn<QString>("name");
        QTest::newRow("empty") << QString();
        QTest::newRow("32 characters") << QString(32, QChar(u'ş'));
        QTest::newRow("bracket") << QStringLiteral("Örnek[1]");
        QTest::newRow("slash") << QStringLiteral("a/b");
        QTest::newRow("apostrophe first") << QStringLiteral("'Uçuş");
        // Differs from the sheet added first only in the case of its first letter, so the
        // comparison of names has to ignore case beyond ASCII too.
        QTest::newRow("twice, other case") << QStringLiteral("örnekler");
    }
    void book_refuses_bad_sheet_names()
    {
        QFETCH(QString, name);
        XlsxBook book;
        book.add_sheet(QStringLiteral("Örnekler"));
        book.add_sheet(name);
        // A call made after the refusal must not replace its reason: finish() still reports the
        // sheet name.
        book.number(0, 0, 1);
        QCOMPARE(finished_error(book), QStringLiteral("Çalışma sayfası eklenemedi: ") + name);
    }

    void book_refuses_cells_out_of_place_data()
    {
        QTest::addColumn<int>("row");
        QTest::addColumn<int>("column");
        QTest::addColumn<QString>("reason");
        const QString order = QStringLiteral("hücreler satır ve sütun sırasıyla yazılmalı");
        const QString range = QStringLiteral("hücre sayfanın sınırları dışında");
        // The cell at row 5, column 2 is written first. Row 4 is refused although its column is
        // larger, so the row decides before the column. Row 6 would be in order, but columns end
        // at 16383.
        QTest::newRow("earlier row") << 4 << 3 << order;
        QTest::newRow("same cell") << 5 << 2 << order;
        QTest::newRow("earlier column") << 5 << 1 << order;
        QTest::newRow("past the last column") << 6 << 16384 << range;
    }
    void book_refuses_cells_out_of_place()
    {
        QFETCH(int, row);
        QFETCH(int, column);
        QFETCH(QString, reason);
        XlsxBook book;
        book.add_sheet(QStringLiteral("Sayfa"));
        book.number(5, 2, 1.5);
        book.text(static_cast<std::uint32_t>(row), static_cast<std::uint16_t>(column),
                  QStringLiteral("geç"));
        // The word in brackets names the kind of cell that was refused, "metin" for text here and
        // "sayı" for a number in the last test.
        QCOMPARE(finished_error(book),
                 QStringLiteral("Çalışma kitabı yazılamadı (metin): ") + reason);
    }

    // Excel's limit for a cell: 32,767 UTF-16 units. A longer text is cut between characters
    // and ends in "…"; a text at the limit is kept.
    void cell_texts_keep_within_the_limit_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("expected");
        const QString at_limit(MAX_CELL_TEXT_UNITS, QChar(u'ş'));
        QTest::newRow("at the limit") << at_limit << at_limit;
        // The cut keeps one unit less than the limit to make room for the "…", so the result is
        // again exactly 32,767 units long.
        QTest::newRow("one over") << at_limit + QStringLiteral("x")
                                  << at_limit.left(MAX_CELL_TEXT_UNITS - 1) + QChar(0x2026);
        // A character of two units (🚀) across the cut is left out whole.
        const QString pairs =
            QString(MAX_CELL_TEXT_UNITS - 2, QChar(u'a')) + QStringLiteral("\U0001F680\U0001F680");
        // The text has 32,765 letters and two pairs. Keeping 32,766 units would split the first
        // pair, so the cut moves back by one and the result, with its "…", ends one unit under the
        // limit.
        QTest::newRow("surrogate pair at the cut")
            << pairs << QString(MAX_CELL_TEXT_UNITS - 2, QChar(u'a')) + QChar(0x2026);
    }
    void cell_texts_keep_within_the_limit()
    {
        QFETCH(QString, text);
        QFETCH(QString, expected);
        const QString kept = cell_text_within_limit(text);
        QCOMPARE(kept, expected);
        QVERIFY(kept.size() <= MAX_CELL_TEXT_UNITS);
    }

    void book_without_a_sheet_says_so()
    {
        XlsxBook book;
        // The call itself reports nothing. The book keeps the refusal and hands it over at
        // finish().
        book.number(0, 0, 1);
        QCOMPARE(finished_error(book),
                 QStringLiteral("Çalışma kitabı yazılamadı (sayı): sayfa eklenmedi"));
    }
};

QTEST_GUILESS_MAIN(TestXlsxWriter)
#include "test_xlsx_writer.moc"
