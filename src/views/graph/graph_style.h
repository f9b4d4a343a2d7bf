#pragma once

#include <QRgb>

// Fixed layout and colours of the flight graph.
namespace tavorin::graph {

// Margins around the plot area, pixels.
inline constexpr int LEFT_MARGIN = 60;
inline constexpr int TOP_MARGIN = 40;
inline constexpr int RIGHT_MARGIN = 70;
inline constexpr int BOTTOM_MARGIN = 40;

// Number of horizontal grid lines and time ticks (both ends included).
inline constexpr int GRID_LINES = 6;
inline constexpr int TIME_TICKS = 7;

inline constexpr QRgb BACKGROUND_RGB = 0xff1f2937;
inline constexpr QRgb EMPTY_TEXT_RGB = 0xff6b7280;
inline constexpr QRgb GRID_RGB = 0xff374151;
inline constexpr QRgb AXIS_LABEL_RGB = 0xff9ca3af;
inline constexpr QRgb VELOCITY_RGB = 0xfff97316;
inline constexpr QRgb MARKER_RGB = 0xffffffff;
inline constexpr QRgb RULER_RGB = 0xff22d3ee;
inline constexpr QRgb EVENT_MARKER_RGB = 0xffd1d5db;
inline constexpr QRgb OVERLAY_RGB = 0xffb0b0b0;
inline constexpr QRgb TOOLTIP_FILL_ARGB = 0xf0111827; // red 17, green 24, blue 39, alpha 240

// Colour of an altitude piece by the phase code of its end sample; unknown codes take the
// powered-flight blue.
constexpr QRgb phase_rgb(int phase)
{
    switch (phase) {
    case 0: // unknown
    case 1: // ground
        return 0xff6b7280;
    case 2: // powered flight
        return 0xff3b82f6;
    case 3: // coasting
        return 0xff22c55e;
    case 4: // apogee
        return 0xffeab308;
    case 5: // drogue descent
        return 0xfff97316;
    case 6: // main descent
        return 0xffef4444;
    case 7: // landed
        return 0xffa855f7;
    default: return 0xff3b82f6;
    }
}

} // namespace tavorin::graph
