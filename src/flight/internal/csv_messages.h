#pragma once

// The Turkish reasons a CSV reader gives for a text it cannot read.

namespace tavorin::csv {

inline constexpr const char UNREADABLE_TEXT[] =
    "Dosya okunabilir bir metin değil (UTF-8 değil ya da ikili veri içeriyor).";
inline constexpr const char NO_TIME_COLUMN[] = "Dosyada zaman sütunu yok (örn. \"Time (s)\").";
inline constexpr const char NO_ALTITUDE_COLUMN[] =
    "Dosyada yükseklik sütunu yok (örn. \"Altitude (m)\").";
inline constexpr const char NO_DATA_ROW[] = "Dosyada okunabilir veri satırı yok.";
// With the unit and the column: "Bilinmeyen birim "{}" (sütun "{}"); ..."
inline constexpr const char UNKNOWN_UNIT_PATTERN[] =
    "Bilinmeyen birim \"{}\" (sütun \"{}\"); bilinen birimler: s, ms, min, m, km, ft, m/s, km/h, "
    "ft/s.";
// With the limit.
inline constexpr const char TOO_MANY_CELLS_PATTERN[] =
    "Sütun adları satırında {} hücreden fazlası var; bu bir simülasyon dışa aktarımı değil.";

} // namespace tavorin::csv
