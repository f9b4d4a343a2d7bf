// Any config.json content: loading never fails loudly, and what is saved loads back the same.
#include "common/settings_map.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    // One folder serves every input of the process; Truncate below removes what the previous input
    // left in the file.
    static QTemporaryDir dir;
    const QString path = QDir(dir.path()).filePath(QStringLiteral("config.json"));
    {
        // The inner scope closes the file, so the bytes are flushed before load_settings reads
        // them.
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
            __builtin_trap();
        file.write(reinterpret_cast<const char *>(data), static_cast<qint64>(size));
    }

    tavorin::SettingsMap defaults;
    defaults["com_port"] = "";
    defaults["flight_frequency"] = 200;
    const tavorin::SettingsMap loaded = tavorin::load_settings(path, defaults);
    // Whatever the bytes were, the result must be an object that holds both default keys.
    if (!loaded.is_object() || !loaded.contains("com_port") || !loaded.contains("flight_frequency"))
        __builtin_trap();
    (void)tavorin::setting_text(loaded, "com_port", QString());
    (void)tavorin::setting_number(loaded, "flight_frequency", 200.0);

    const std::string text = tavorin::settings_to_text(loaded);
    // The cast matters where char is signed: a byte above 0x7f would be negative there and pass
    // the comparison.
    for (const char c : text)
        if (static_cast<unsigned char>(c) > 0x7f)
            __builtin_trap(); // the file is plain ASCII

    // Saving replaces the fuzzed bytes at the same path, so the load below reads the saver's own
    // output.
    if (!tavorin::save_settings(path, loaded))
        __builtin_trap();
    if (tavorin::load_settings(path, defaults) != loaded)
        __builtin_trap(); // a saved map loads back unchanged
    return 0;
}
