#pragma once

#include <QString>
#include <QStringList>

#include <optional>

namespace tavorin {

// The registry hives a key can be read from.
enum class RegistryHive { LocalMachine, CurrentUser };

// Windows only: the data of every string value under `subkey` of `hive`, in the registry's
// order. An absent key gives an empty list; a key that exists but cannot be read gives none.
// Values of other types are skipped.
std::optional<QStringList> registry_string_values(RegistryHive hive, const QString &subkey);

// Windows only: the COM names of the system's serial ports, from
// HKEY_LOCAL_MACHINE\HARDWARE\DEVICEMAP\SERIALCOMM (where the serial drivers register them; the
// key is absent while no port exists), sorted as sorted_com_port_names does. QSettings cannot
// read this key: its value names contain backslashes.
std::optional<QStringList> registry_serial_ports();

} // namespace tavorin
