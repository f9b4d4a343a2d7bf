/*
 * Lists the string values of a registry key through the Win32 API and, on top of that, the serial
 * ports. registry_string_values opens the key, sizes its buffers from the key's own maxima and
 * walks the values by index; registry_serial_ports names the key and sorts the result.
 */
#include "device/registry_serial_ports.h"

#include "device/com_port_order.h"

#include <qt_windows.h>

#include <vector>

namespace tavorin {
namespace {

// Closes an open registry key when it goes out of scope.
class OpenKey {
public:
    // Takes over the handle, which must have been opened successfully.
    explicit OpenKey(HKEY key) : key_(key) {}
    ~OpenKey() { RegCloseKey(key_); }
    // A copy would close the same handle a second time.
    OpenKey(const OpenKey &) = delete;
    OpenKey &operator=(const OpenKey &) = delete;
    HKEY get() const { return key_; }

private:
    HKEY key_;
};

} // namespace

std::optional<QStringList> registry_string_values(RegistryHive hive, const QString &subkey)
{
    const HKEY root = hive == RegistryHive::LocalMachine ? HKEY_LOCAL_MACHINE : HKEY_CURRENT_USER;
    HKEY raw_key = nullptr;
    const LONG opened = RegOpenKeyExW(root, reinterpret_cast<const wchar_t *>(subkey.utf16()), 0,
                                      KEY_QUERY_VALUE, &raw_key);
    if (opened == ERROR_FILE_NOT_FOUND)
        return QStringList();
    if (opened != ERROR_SUCCESS)
        return std::nullopt;
    const OpenKey key(raw_key);

    DWORD max_name_chars = 0;
    DWORD max_data_bytes = 0;
    if (RegQueryInfoKeyW(key.get(), nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
                         &max_name_chars, &max_data_bytes, nullptr, nullptr) != ERROR_SUCCESS)
        return std::nullopt;

    // Sizes from RegQueryInfoKeyW leave out the terminator; values may grow meanwhile, so a
    // value that does not fit is retried with more room.
    std::vector<wchar_t> name(max_name_chars + 1);
    std::vector<BYTE> data(max_data_bytes + sizeof(wchar_t));
    QStringList values;
    // The index moves on only after a successful read, so a retry asks for the same value again.
    for (DWORD index = 0;;) {
        // The call overwrites both sizes with what it used, so they are set from the buffers on
        // each round.
        DWORD name_chars = static_cast<DWORD>(name.size());
        DWORD data_bytes = static_cast<DWORD>(data.size());
        DWORD type = 0;
        const LONG result = RegEnumValueW(key.get(), index, name.data(), &name_chars, nullptr,
                                          &type, data.data(), &data_bytes);
        if (result == ERROR_NO_MORE_ITEMS)
            break;
        if (result == ERROR_MORE_DATA) {
            // The result does not tell which buffer was too small, so both grow.
            name.resize(name.size() * 2);
            data.resize(data.size() * 2);
            continue;
        }
        if (result != ERROR_SUCCESS)
            return std::nullopt;
        ++index;
        if (type != REG_SZ)
            continue;
        // REG_SZ data need not end in a terminator; count the characters and drop any that is.
        qsizetype chars = static_cast<qsizetype>(data_bytes / sizeof(wchar_t));
        const auto *text = reinterpret_cast<const char16_t *>(data.data());
        // "COM3" stored with its terminator is 10 bytes, so 5 characters, of which 4 remain.
        while (chars > 0 && text[chars - 1] == u'\0')
            --chars;
        values.append(QString::fromUtf16(text, chars));
    }
    return values;
}

std::optional<QStringList> registry_serial_ports()
{
    std::optional<QStringList> names = registry_string_values(
        RegistryHive::LocalMachine, QStringLiteral("HARDWARE\\DEVICEMAP\\SERIALCOMM"));
    // A failed read stays distinct from an empty list, which means no ports.
    if (!names)
        return std::nullopt;
    return sorted_com_port_names(*names);
}

} // namespace tavorin
