/*
 * Turns what is known of the two tool files into a verdict and a line of text for the user:
 * avrdude is judged by a probe result made elsewhere, the configuration file by opening it on the
 * spot.
 */
#include "session/tool_file_status.h"

#include "common/text_format.h"

#include <QDir>
#include <QFile>

namespace tavorin {

ToolFileStatus avrdude_file_status(const std::optional<QString> &program,
                                   const std::optional<AvrdudeProbeResult> &probe)
{
    using Look = ToolFileStatus::Look;
    if (!program)
        return {Look::Bad, QStringLiteral("Bulunamadı: avrdude ne bu yolda ne tools klasöründe "
                                          "ne de PATH'te var.")};
    const QString shown = QDir::toNativeSeparators(*program);
    // A result for another program counts as none, so after a path change the old verdict is not
    // shown for the new file.
    if (!probe || probe->program != *program)
        return {Look::Checking, format_text("Bulundu, deneniyor: {}", shown)};
    if (probe->version)
        return {Look::Good,
                format_text("Bulundu ve çalışıyor: {} (avrdude {})", shown, *probe->version)};
    return {Look::Bad, format_text("Bulundu ama çalışmıyor: {} ({})", shown, probe->error)};
}

ToolFileStatus conf_file_status(const std::optional<QString> &conf)
{
    using Look = ToolFileStatus::Look;
    if (!conf)
        return {Look::Bad, QStringLiteral("Bulunamadı: avrdude.conf ne bu yolda ne avrdude'un "
                                          "yanında ne de tools klasöründe var.")};
    const QString shown = QDir::toNativeSeparators(*conf);
    QFile file(*conf);
    // Found does not mean readable; opening it tells, and the file closes itself on return.
    if (!file.open(QIODevice::ReadOnly))
        return {Look::Bad,
                format_text("Bulundu ama okunamıyor: {} ({})", shown, file.errorString())};
    return {Look::Good, format_text("Bulundu ve okunabiliyor: {}", shown)};
}

} // namespace tavorin
