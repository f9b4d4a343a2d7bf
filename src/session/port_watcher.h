#pragma once

#include "session/serial_port_source.h"

#include <QString>
#include <QStringList>

#include <optional>

namespace tavorin {

// What the port box and the connection state become after a refresh or a choice.
enum class ConnectionChange { Keep, Connected, Disconnected };

struct PortBoxUpdate {
    QStringList items;      // the new item texts, in enumeration order
    QString placeholder;    // shown while no item is current
    int current_index = -1; // -1: no item current
    ConnectionChange connection = ConnectionChange::Keep;
};

struct PortChoice {
    std::optional<QString> com_port; // the port to store in the settings map, if any
    ConnectionChange connection = ConnectionChange::Keep;
};

// Keeps the port box in step with the system's serial ports. It reads the box through what the
// window hands it and decides; the window only applies the decision.
class PortWatcher {
public:
    // `ports` is not owned and must outlive the watcher.
    explicit PortWatcher(SerialPortSource &ports) : ports_(ports) {}

    // One refresh. None when the box stays as it is: its drop-down list is open (the ports are
    // then not even listed), the listing failed, or the list equals `last_known_ports`.
    // Otherwise the whole new box; `items` is the new `last_known_ports`. Only the previous
    // choice (`current_text`, trimmed) or else `saved_port` may become current.
    std::optional<PortBoxUpdate> refresh(bool drop_down_open, const QString &current_text,
                                         const QString &saved_port,
                                         const QStringList &last_known_ports) const;

    // The user made `current_text` the box's current text.
    static PortChoice choose(const QString &current_text);

    static const QString WAITING_PLACEHOLDER; // "Cihaz bekleniyor...", until a first change
    static const QString NONE_PLACEHOLDER;    // no port at all
    static const QString CHOOSE_PLACEHOLDER;  // ports present, none current

private:
    SerialPortSource &ports_;
};

} // namespace tavorin
