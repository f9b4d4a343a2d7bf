#pragma once

#include <QStringList>

#include <functional>
#include <optional>

namespace tavorin {

// Lists the device names of the system's serial ports in the platform's order (COM3 on Windows,
// /dev/ttyUSB0 elsewhere: what avrdude's -P takes), or none when the ports cannot be listed.
using SerialPortSource = std::function<std::optional<QStringList>()>;

// The source in force: QSerialPortInfo unless replaced.
std::optional<QStringList> list_serial_ports();

// Replaces the source (tests feed scripted lists) and returns the previous one; an empty
// function restores QSerialPortInfo.
SerialPortSource set_serial_port_source(SerialPortSource source);

} // namespace tavorin
