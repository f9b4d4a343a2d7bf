#pragma once

#include "session/serial_port_source.h"

namespace tavorin {

// The system's serial ports through QSerialPortInfo: portName() on Windows (COM3),
// systemLocation() elsewhere (/dev/ttyUSB0), in QSerialPortInfo's order.
class SystemSerialPorts final : public SerialPortSource {
public:
    std::optional<QStringList> list_ports() override;
};

} // namespace tavorin
