#pragma once

// The widgets that present a decoded flight, and two stand-alone ones for any host window.

#include "views/flight_data_table.h"
#include "views/hex_viewer.h"
#include "views/status_widget.h"
