#include "device/com_port_order.h"

#include <algorithm>
#include <tuple>

namespace tavorin {
namespace {

struct PortSortKey {
    QString letters;   // the name without its trailing digits, upper case
    bool has_number;   // the name ends in digits
    qulonglong number; // those digits' value; saturates on absurd lengths
    QString name;      // the full name, last resort so the order is total
};

PortSortKey sort_key(const QString &name)
{
    qsizetype digits_start = name.size();
    while (digits_start > 0 && name.at(digits_start - 1).isDigit() &&
           name.at(digits_start - 1).unicode() < 0x80)
        --digits_start;
    PortSortKey key{name.left(digits_start).toUpper(), digits_start < name.size(), 0, name};
    for (qsizetype i = digits_start; i < name.size(); ++i) {
        const qulonglong digit = static_cast<qulonglong>(name.at(i).unicode() - u'0');
        key.number = key.number > (~0ULL - digit) / 10 ? ~0ULL : key.number * 10 + digit;
    }
    return key;
}

bool key_less(const PortSortKey &a, const PortSortKey &b)
{
    return std::tie(a.letters, a.has_number, a.number, a.name) <
           std::tie(b.letters, b.has_number, b.number, b.name);
}

} // namespace

QStringList sorted_com_port_names(QStringList names)
{
    QStringList unique;
    for (const QString &name : names) {
        const bool seen = std::any_of(unique.cbegin(), unique.cend(), [&name](const QString &kept) {
            return kept.compare(name, Qt::CaseInsensitive) == 0;
        });
        if (!seen)
            unique.append(name);
    }
    std::stable_sort(unique.begin(), unique.end(), [](const QString &a, const QString &b) {
        return key_less(sort_key(a), sort_key(b));
    });
    return unique;
}

} // namespace tavorin
