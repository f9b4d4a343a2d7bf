/*
 * Searches the tool's lines for known error texts and turns the first matching row into one log
 * line. The row supplies its fixed text, or calls its advice function when it has one. Row order
 * outranks line order: a match in the last line wins over one in the first when its row stands
 * higher. Patterns are case-sensitive and mostly unanchored in effect, so a match anywhere in a
 * line is enough.
 */
#include "session/probable_read_cause.h"

#include "common/text_format.h"
#include "session/port_permission_hint.h"

#include <QRegularExpression>

namespace tavorin {
namespace {

// Serves both as the permission row's text and as the fallback of its advice. It must be
// initialised before the rows are first built, so they must not be requested during another file's
// static initialisation.
const QString PERMISSION_TEXT =
    QStringLiteral("Porta erişim izniniz yok: portun sahibi olan gruba üye olun ya da "
                   "yöneticinizden izin isteyin.");

bool row_matches(const ReadCauseRow &row, const QStringList &tool_lines)
{
    // Each pattern is compiled once per call and then tried on the lines. One that does not
    // compile matches nothing, so a mistyped pattern drops out while the others still work.
    for (const QString &pattern : row.patterns) {
        const QRegularExpression expression(pattern);
        for (const QString &line : tool_lines) {
            if (expression.match(line).hasMatch())
                return true;
        }
    }
    return false;
}

// Today's advice for a port the user may not open, without its own "İpucu: " opening.
QString permission_advice(const QStringList &tool_lines, const QString &port)
{
    for (const QString &line : tool_lines) {
        if (const std::optional<QString> hint = port_permission_hint(line, port)) {
            QString advice = *hint;
            // The advice will follow "Olası neden: ", where a second label would read badly; the
            // anchor limits the removal to the start.
            advice.remove(QRegularExpression(QStringLiteral("^İpucu: ")));
            return advice;
        }
    }
    // Reached when no line earns a hint, as on systems other than Linux, where
    // port_permission_hint gives none.
    return PERMISSION_TEXT;
}

} // namespace

const std::vector<ReadCauseRow> &avrdude_read_cause_rows()
{
    // Built on the first call and shared afterwards. Output with "ser_open(): Permission denied"
    // and then "unable to open programmer" matches the fourth row and the last, and the fourth
    // wins.
    static const std::vector<ReadCauseRow> rows = {
        {{QStringLiteral("RSP_NO_TARGET_POWER")},
         QStringLiteral(
             "Kartta güç yok: altimetrenin beslemesini (pil, anahtar) ve programlayıcının "
             "karta bağlantısını kontrol edin.")},
        {{QStringLiteral("config(uration)? file")},
         QStringLiteral(
             "avrdude.conf bulunamadı ya da okunamadı: Ayarlar sayfasındaki avrdude.conf "
             "yolunu kontrol edin.")},
        {{QStringLiteral("is not writeable"),
          QStringLiteral("cannot (write|create) (output )?file")},
         QStringLiteral("Döküm dosyası yazılamadı: veri klasörünün yazılabilir olduğunu ve diskte "
                        "yer olduğunu kontrol edin.")},
        {{QStringLiteral("(cannot open port|ser_open).*Permission denied")},
         PERMISSION_TEXT,
         permission_advice},
        {{QStringLiteral("(cannot open port|ser_open).*Device or resource busy"),
          QStringLiteral("(cannot open port|ser_open).*Access is denied"),
          QStringLiteral("(cannot open port|ser_open).*Erişim engellendi")},
         QStringLiteral(
             "Port meşgul: portu başka bir program (seri monitör, Arduino IDE, başka bir "
             "konsol) kullanıyor olabilir; onu kapatıp yeniden deneyin.")},
        {{QStringLiteral("(cannot open port|ser_open).*No such file or directory"),
          QStringLiteral("(cannot open port|ser_open).*cannot find the file"),
          QStringLiteral("(cannot open port|ser_open).*belirtilen dosyayı bulamıyor")},
         QStringLiteral("Port bulunamadı: programlayıcı çıkarılmış ya da başka bir porta takılmış "
                        "olabilir.")},
        {{QStringLiteral("expected signature for"), QStringLiteral("[Ii]nvalid device signature"),
          QStringLiteral("double check chip")},
         QStringLiteral(
             "Yanlış yonga ya da imza: bağlı kart ATtiny1616 değil ya da UPDI bağlantısı "
             "hatalı.")},
        {{QStringLiteral("attempt \\d+ of \\d+"), QStringLiteral("not in sync"),
          QStringLiteral("failed to sync"), QStringLiteral("timeout/error communicating"),
          QStringLiteral("unable to open programmer")},
         QStringLiteral("Programlayıcı yanıt vermiyor: doğru portu seçtiğinizi, programlayıcının "
                        "jtag2updi yazılımıyla çalıştığını ve kablonun takılı olduğunu kontrol "
                        "edin.")},
    };
    return rows;
}

std::optional<QString> probable_read_cause(const QStringList &tool_lines, const QString &port,
                                           const std::vector<ReadCauseRow> &rows)
{
    for (const ReadCauseRow &row : rows) {
        if (!row_matches(row, tool_lines))
            continue;
        // An unset advice function tests as false, which selects the fixed text.
        return format_text(">>> Olası neden: {}",
                           row.advice ? row.advice(tool_lines, port) : row.text);
    }
    return std::nullopt;
}

} // namespace tavorin
