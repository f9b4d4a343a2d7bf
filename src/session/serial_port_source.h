#pragma once

#include <QStringList>

#include <optional>

namespace tavorin {

// The platform's serial-port enumerator. One call lists the device names of the system's serial
// ports in the platform's order (COM3 on Windows, /dev/ttyUSB0 elsewhere: what avrdude's -P
// takes), or gives none when the ports cannot be listed. Called on the GUI thread every 2 s, so
// it must be quick.
class SerialPortSource {
public:
    virtual ~SerialPortSource() = default;
    virtual std::optional<QStringList> list_ports() = 0;
};

} // namespace tavorin
