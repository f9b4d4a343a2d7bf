/*
 * Turns a phase code into its Turkish name: codes 0 to 7 index a fixed table, while any other,
 * negatives included, yields a text holding the number.
 */
#include "flight/flight_phases.h"

#include <array>

namespace tavorin {
namespace {

const std::array<const char *, 8> PHASE_NAMES = {
    "Bilinmeyen", "Yerde",       "Motorlu Uçuş",     "Serbest Yükseliş",
    "Apogee",     "Drogue İniş", "Ana Paraşüt İniş", "İniş Tamamlandı",
};

} // namespace

QString FlightPhases::get_phase_name(int phase)
{
    if (phase >= 0 && phase < static_cast<int>(PHASE_NAMES.size()))
        return QString::fromUtf8(PHASE_NAMES[static_cast<size_t>(phase)]);
    return QStringLiteral("Bilinmeyen Faz (%1)").arg(phase);
}

} // namespace tavorin
