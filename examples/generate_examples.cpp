// Writes the sample dumps of examples/ into a folder:
//   standard_flight.bin  a 256-byte EEPROM with a header and 58 samples through every phase,
//                        sampled at 2 Hz (its header says 29 s)
//   arduino_summary.bin  a 256-byte EEPROM holding only the Arduino firmware's 10-byte summary
//   erased_eeprom.bin    a 256-byte erased EEPROM (all 0xFF): nothing to decode
//   ballistic_flight_10hz.bin  a whole flight at 10 Hz from a model with drag and two
//                        parachutes, landing included (a memory larger than the EEPROM)
#include "ballistic_flight.h"
#include "support/dump_builder.h"

#include <QByteArray>
#include <QDir>
#include <QFile>

#include <cstdio>

namespace {

constexpr int EEPROM_SIZE_BYTES = 256;

bool write_file(const QDir &folder, const char *name, const QByteArray &bytes)
{
    QFile file(folder.filePath(QString::fromLatin1(name)));
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size()) {
        std::fprintf(stderr, "cannot write %s\n", qPrintable(file.fileName()));
        return false;
    }
    return true;
}

QByteArray padded_to_eeprom(QByteArray bytes)
{
    bytes.append(QByteArray(EEPROM_SIZE_BYTES - bytes.size(), '\xff'));
    return bytes;
}

} // namespace

int main(int argc, char *argv[])
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: generate_examples <folder>\n");
        return 2;
    }
    const QDir folder(QString::fromLocal8Bit(argv[1]));
    const bool written =
        write_file(folder, "standard_flight.bin", tavorin::test::realistic_flight_eeprom()) &&
        write_file(folder, "arduino_summary.bin",
                   padded_to_eeprom(tavorin::test::arduino_summary(850, 1009.6f))) &&
        write_file(folder, "erased_eeprom.bin", QByteArray(EEPROM_SIZE_BYTES, '\xff')) &&
        write_file(folder, "ballistic_flight_10hz.bin", tavorin::examples::ballistic_flight_10hz());
    return written ? 0 : 1;
}
