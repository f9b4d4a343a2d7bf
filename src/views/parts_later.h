#pragma once

namespace tavorin {

// Asks a page's constructor to leave its parts out; the page's make_parts() makes them. Until
// then the page is an empty widget whose signals may already be connected, and nothing else
// of it may be used. A window makes its hidden pages so, to be on screen sooner.
struct PartsLater {};

} // namespace tavorin
