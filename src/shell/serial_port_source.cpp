/*
 * Keeps one process-wide function that lists the serial ports; listing calls it, and setting a new
 * one hands back the old, so a caller can restore it later.
 */
#include "shell/serial_port_source.h"

#ifdef Q_OS_WIN
#include "device/registry_serial_ports.h"
#else
#include <QSerialPortInfo>
#endif

#include <utility>

namespace tavorin {
namespace {

// Windows builds carry no QtSerialPort: the COM names come straight from the registry.
std::optional<QStringList> system_serial_ports()
{
#ifdef Q_OS_WIN
    return registry_serial_ports();
#else
    // No ports gives an empty list here, not nullopt.
    QStringList names;
    for (const QSerialPortInfo &port : QSerialPortInfo::availablePorts())
        names.append(port.systemLocation());
    return names;
#endif
}

SerialPortSource &current_source()
{
    // Built on first use, so it is ready even for a call made during static initialisation.
    static SerialPortSource source = system_serial_ports;
    return source;
}

} // namespace

std::optional<QStringList> list_serial_ports()
{
    return current_source()();
}

SerialPortSource set_serial_port_source(SerialPortSource source)
{
    // The moved-from function is left unspecified, so the next line must assign it in either case;
    // an empty argument never gets stored, which keeps list_serial_ports() callable.
    SerialPortSource previous = std::move(current_source());
    current_source() = source ? std::move(source) : SerialPortSource(system_serial_ports);
    return previous;
}

} // namespace tavorin
