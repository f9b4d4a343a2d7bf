#include "shell/system_serial_ports.h"

#include <QSerialPortInfo>

namespace tavorin {

std::optional<QStringList> SystemSerialPorts::list_ports()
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

} // namespace tavorin
