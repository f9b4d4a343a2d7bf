#pragma once

#include <QByteArray>
#include <QHash>
#include <QString>
#include <string_view>

namespace tavorin {

// Display names of phase codes, each made once and then shared: as QString for widgets, as
// UTF-8 for byte-level writers. Codes outside the known range get their own names too.
class PhaseNameCache {
public:
    const QString &name(int phase) { return entry(phase).name; }
    std::string_view utf8(int phase)
    {
        const QByteArray &bytes = entry(phase).utf8;
        return {bytes.constData(), static_cast<size_t>(bytes.size())};
    }

private:
    struct Entry {
        QString name;
        QByteArray utf8;
    };
    const Entry &entry(int phase);

    QHash<int, Entry> entries_;
};

} // namespace tavorin
