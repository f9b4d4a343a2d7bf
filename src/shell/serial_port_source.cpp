#include "shell/serial_port_source.h"

#include <QSerialPortInfo>

#include <utility>

namespace tavorin {
namespace {

std::optional<QStringList> system_serial_ports()
{
    QStringList names;
    for (const QSerialPortInfo &port : QSerialPortInfo::availablePorts()) {
#ifdef Q_OS_WIN
        names.append(port.portName());
#else
        names.append(port.systemLocation());
#endif
    }
    return names;
}

SerialPortSource &current_source()
{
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
    SerialPortSource previous = std::move(current_source());
    current_source() = source ? std::move(source) : SerialPortSource(system_serial_ports);
    return previous;
}

} // namespace tavorin
