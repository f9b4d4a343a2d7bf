#include "shell/system_serial_ports.h"

#ifdef Q_OS_WIN
#include "device/registry_serial_ports.h"
#else
#include <QSerialPortInfo>
#endif

namespace tavorin {

// Windows builds carry no QtSerialPort: the COM names come straight from the registry.
std::optional<QStringList> SystemSerialPorts::list_ports()
{
#ifdef Q_OS_WIN
    return registry_serial_ports();
#else
    QStringList names;
    for (const QSerialPortInfo &port : QSerialPortInfo::availablePorts())
        names.append(port.systemLocation());
    return names;
#endif
}

} // namespace tavorin
