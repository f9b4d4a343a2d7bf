#include "logbook/search_fold.h"

#include <array>

namespace tavorin {
namespace {

// Latin letters with marks lie below this; above it each character folds by Unicode case.
constexpr char16_t TABLE_END = 0x250;

// The folded character of each one below TABLE_END, worked out once: a search folds every
// flight's fields, and looking a character up costs far less than decomposing it.
const std::array<char16_t, TABLE_END> &fold_table()
{
    static const std::array<char16_t, TABLE_END> table = [] {
        std::array<char16_t, TABLE_END> folded{};
        for (char16_t code = 0; code < TABLE_END; ++code) {
            QChar letter(code);
            const QString decomposed = letter.decomposition();
            if (!decomposed.isEmpty() && letter.decompositionTag() == QChar::Canonical)
                letter = decomposed.at(0);
            folded[code] = letter.toCaseFolded().unicode();
        }
        // Turkish: I and İ are the capitals of ı and i; all four are one letter to a search.
        folded[u'I'] = u'i';
        folded[u'ı'] = u'i';
        folded[u'İ'] = u'i';
        return folded;
    }();
    return table;
}

} // namespace

QString fold_for_search(const QString &text)
{
    const std::array<char16_t, TABLE_END> &table = fold_table();
    QString folded(text.size(), Qt::Uninitialized);
    QChar *out = folded.data();
    const QChar *const start = out;
    for (const QChar character : text) {
        const char16_t code = character.unicode();
        if (code < TABLE_END) {
            *out++ = QChar(table[code]);
            continue;
        }
        // A combining mark typed on its own (a decomposed "ğ") folds away like a precomposed one.
        if (character.category() == QChar::Mark_NonSpacing)
            continue;
        *out++ = character.toCaseFolded();
    }
    folded.truncate(out - start);
    return folded;
}

} // namespace tavorin
