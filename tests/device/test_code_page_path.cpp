// The paths handed to avrdude, which reads its command line in the system's 8-bit code page: what
// such a program makes of them opens the file meant, also under a folder named "Barış" that code
// page 1252 cannot hold.
#include "device/code_page_path.h"

#include <QtTest>

#include <cstdio>

using tavorin::path_for_code_page_program;

namespace {

// As a program whose C runtime took its command line in the code page opens the path.
std::FILE *open_as_code_page_program(const QString &path, const char *mode)
{
    return std::fopen(path.toLocal8Bit().constData(), mode);
}

} // namespace

class TestCodePagePath : public QObject {
    Q_OBJECT

private slots:
    void a_path_the_code_page_holds_is_kept_data()
    {
        QTest::addColumn<QString>("name");
        QTest::newRow("plain") << "eeprom_dump_20260102_030405.bin.part";
        QTest::newRow("with blanks") << "uçuş verisi/eeprom dump.bin";
    }
    void a_path_the_code_page_holds_is_kept()
    {
        QFETCH(QString, name);
        const QByteArray local = name.toLocal8Bit();
        if (QString::fromLocal8Bit(local) != name)
            QSKIP("this system's code page cannot hold the name");
        QTemporaryDir dir;
        const QString path = dir.filePath(name);
        QCOMPARE(path_for_code_page_program(path), path);
        QCOMPARE(path_for_code_page_program(QString()), QString());
    }

    void a_folder_outside_the_code_page_still_names_the_file()
    {
        QTemporaryDir dir;
        const QString folder = dir.filePath(QStringLiteral("Barış"));
        QVERIFY(QDir().mkpath(folder));
        const QString existing = folder + QStringLiteral("/avrdude.conf");
        {
            QFile file(existing);
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write("# avrdude.conf\n");
        }
        const QString to_make = folder + QStringLiteral("/eeprom_dump_20260102_030405.bin.part");

        std::FILE *configuration =
            open_as_code_page_program(path_for_code_page_program(existing), "rb");
        QVERIFY2(configuration, qPrintable(path_for_code_page_program(existing)));
        char first[2] = {};
        QCOMPARE(std::fread(first, 1, 1, configuration), size_t(1));
        std::fclose(configuration);
        QCOMPARE(first[0], '#');

        std::FILE *dump = open_as_code_page_program(path_for_code_page_program(to_make), "wb");
        QVERIFY2(dump, qPrintable(path_for_code_page_program(to_make)));
        QCOMPARE(std::fwrite("\x16\x16\x90\xb3", 1, 4, dump), size_t(4));
        std::fclose(dump);
        QFile written(to_make);
        QVERIFY(written.open(QIODevice::ReadOnly));
        QCOMPARE(written.readAll(), QByteArray("\x16\x16\x90\xb3"));
    }
};

QTEST_GUILESS_MAIN(TestCodePagePath)
#include "test_code_page_path.moc"
