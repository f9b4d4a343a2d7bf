/*
 * Works out what the port box should show from the listed ports and the values handed in, and
 * keeps no memory between calls. The caller must therefore pass the last applied items back as the
 * known ports, or the same update would be returned again.
 */
#include "session/port_watcher.h"

namespace tavorin {

const QString PortWatcher::WAITING_PLACEHOLDER = QStringLiteral("Cihaz bekleniyor...");
const QString PortWatcher::NONE_PLACEHOLDER = QStringLiteral("Cihaz bulunamadı");
const QString PortWatcher::CHOOSE_PLACEHOLDER = QStringLiteral("Port seçin...");

std::optional<PortBoxUpdate> PortWatcher::refresh(bool drop_down_open, const QString &current_text,
                                                  const QString &saved_port,
                                                  const QStringList &last_known_ports) const
{
    // Never rebuild under an open drop-down; the next refresh after it closes applies changes.
    if (drop_down_open)
        return std::nullopt;
    const std::optional<QStringList> ports = ports_.list_ports();
    if (!ports)
        return std::nullopt; // no enumerator, or it failed: keep the box and try again later
    // Order counts in this comparison, and two empty lists are equal.
    if (*ports == last_known_ports)
        return std::nullopt;

    PortBoxUpdate update;
    update.items = *ports;
    if (ports->isEmpty()) {
        update.placeholder = NONE_PLACEHOLDER;
        update.connection = ConnectionChange::Disconnected;
        return update;
    }
    update.placeholder = CHOOSE_PLACEHOLDER;
    const QString previous = current_text.trimmed();
    int index = previous.isEmpty() ? -1 : ports->indexOf(previous);
    // With ports COM3 and COM5, current text COM7 and saved port COM5, the first lookup gives -1
    // and this one gives 1.
    if (index < 0)
        index = saved_port.isEmpty() ? -1 : ports->indexOf(saved_port);
    // When neither is listed, the index stays -1 and the connection stays Keep.
    if (index >= 0) {
        update.current_index = index;
        update.connection = ConnectionChange::Connected;
    }
    return update;
}

PortChoice PortWatcher::choose(const QString &current_text)
{
    const QString port = current_text.trimmed();
    if (port.isEmpty())
        return {std::nullopt, ConnectionChange::Disconnected};
    return {port, ConnectionChange::Connected};
}

} // namespace tavorin
