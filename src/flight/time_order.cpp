/*
 * Turns the pair of rows where time runs backwards into one Turkish line, naming the offending row
 * first and its predecessor second.
 */
#include "flight/time_order.h"

#include "common/text_format.h"

namespace tavorin {

QString backward_time_text(const BackwardTime &backward)
{
    return format_text("Satır {}: zaman geriye gidiyor ({} s, önceki veri satırı {}: {} s); "
                       "zamanları sıralı olmayan bir dosya karşılaştırılamaz.",
                       backward.line, backward.time_s, backward.previous_line,
                       backward.previous_time_s);
}

} // namespace tavorin
