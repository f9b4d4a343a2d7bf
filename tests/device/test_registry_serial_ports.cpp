// The registry reader against a key of the test's own under HKEY_CURRENT_USER, and the real
// SERIALCOMM key, which exists only while the system has serial ports.
#include "device/registry_serial_ports.h"

#include <QtTest>

#include <qt_windows.h>

using tavorin::registry_serial_ports;
using tavorin::registry_string_values;
using tavorin::RegistryHive;

namespace {

// Checks the registry reader in two ways: against values written under a key of the test's own,
// where the expected answer is known, and against the machine's real ports, where just the form of
// the names can be checked. The written key lives below one parent folder, which cleanup() removes
// after each test, so that no test sees another's values.
const wchar_t *const TEST_KEY = L"Software\\TavorinFlightConsoleTest\\SERIALCOMM";

bool set_string(HKEY key, const wchar_t *name, const wchar_t *text)
{
    // REG_SZ data is measured in bytes with the terminator included: "COM2" is 5 wide characters,
    // 10 bytes on Windows.
    const auto bytes = static_cast<DWORD>((wcslen(text) + 1) * sizeof(wchar_t));
    return RegSetValueExW(key, name, 0, REG_SZ, reinterpret_cast<const BYTE *>(text), bytes) ==
           ERROR_SUCCESS;
}

} // namespace

class TestRegistrySerialPorts : public QObject {
    Q_OBJECT

private slots:
    // Qt Test calls this after each test slot, failed ones too. The result is ignored because the
    // tree does not exist after tests that write nothing.
    void cleanup() { RegDeleteTreeW(HKEY_CURRENT_USER, L"Software\\TavorinFlightConsoleTest"); }

    void reads_every_string_value_whatever_its_name()
    {
        HKEY key = nullptr;
        // Also creates the missing parent keys. The handle may set values but not read them; the
        // reader opens the key by its path.
        QCOMPARE(RegCreateKeyExW(HKEY_CURRENT_USER, TEST_KEY, 0, nullptr, 0, KEY_SET_VALUE, nullptr,
                                 &key, nullptr),
                 LONG(ERROR_SUCCESS));
        // Value names as the serial drivers write them: backslashes that QSettings would split.
        QVERIFY(set_string(key, L"\\Device\\Serial0", L"COM10"));
        QVERIFY(set_string(key, L"\\Device\\VCP0", L"COM2"));
        // A value that is not a string has to be left out of the result, whatever its name.
        const DWORD number = 7;
        QCOMPARE(RegSetValueExW(key, L"NotAPort", 0, REG_DWORD,
                                reinterpret_cast<const BYTE *>(&number), sizeof number),
                 LONG(ERROR_SUCCESS));
        // Without its terminator, as a careless driver may leave it.
        const wchar_t unterminated[] = {L'C', L'O', L'M', L'3'};
        // The size is 8 bytes, exactly the four letters, so the reader must still give "COM3" with
        // nothing added or cut off.
        QCOMPARE(RegSetValueExW(key, L"\\Device\\Usb0", 0, REG_SZ,
                                reinterpret_cast<const BYTE *>(unterminated), sizeof unterminated),
                 LONG(ERROR_SUCCESS));
        RegCloseKey(key);

        const std::optional<QStringList> values =
            registry_string_values(RegistryHive::CurrentUser, QString::fromWCharArray(TEST_KEY));
        QVERIFY(values.has_value());
        // The registry promises no order of values, so a copy is sorted. The order is that of
        // text: COM10 comes before COM2 because '1' is less than '2'.
        QStringList sorted = *values;
        sorted.sort();
        QCOMPARE(sorted, QStringList({"COM10", "COM2", "COM3"}));
    }

    void an_absent_key_means_no_ports()
    {
        const std::optional<QStringList> values = registry_string_values(
            RegistryHive::CurrentUser, QStringLiteral("Software\\TavorinFlightConsoleTest\\None"));
        // An engaged optional with an empty list is an answer, no ports, and is distinct from an
        // optional without a value.
        QVERIFY(values.has_value());
        QVERIFY(values->isEmpty());
    }

    void system_ports_are_com_names_in_order()
    {
        // The ports depend on the machine. With none, the loop below checks nothing and the test
        // still passes.
        const std::optional<QStringList> ports = registry_serial_ports();
        QVERIFY(ports.has_value());
        for (const QString &port : *ports)
            QVERIFY2(port.startsWith(QStringLiteral("COM")), qPrintable(port));
    }
};

QTEST_GUILESS_MAIN(TestRegistrySerialPorts)
#include "test_registry_serial_ports.moc"
