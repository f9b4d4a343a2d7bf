#pragma once

#include "device/avrdude_probe.h"

#include <QString>

#include <optional>

namespace tavorin {

// The line under a tool file's row on the settings page.
struct ToolFileStatus {
    enum class Look { Checking, Good, Bad };
    Look look = Look::Checking;
    QString text;
};

// For the avrdude the locator found (none: found nowhere) and what running it told (none: still
// running).
ToolFileStatus avrdude_file_status(const std::optional<QString> &program,
                                   const std::optional<AvrdudeProbeResult> &probe);

// For the avrdude.conf the locator found (none: found nowhere, or no avrdude to look beside).
ToolFileStatus conf_file_status(const std::optional<QString> &conf);

} // namespace tavorin
