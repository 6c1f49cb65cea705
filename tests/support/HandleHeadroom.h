// How many more GDI and USER objects this process could still create: a figure that moves
// where the system's own object counts read 0.
#pragma once

namespace testing_support {

// No count goes past this, so that a table the system never declares full can't keep it
// going; it lies above any process's GDI or USER quota.
constexpr int HeadroomCeiling = 1 << 17;

// Creates cheap objects of the kind until the system refuses one (or the ceiling is met),
// frees every one of them again and says how many it got: solid brushes for the GDI
// table, menus for the USER table that windows, menus, icons and cursors share.
int GdiHeadroom();
int UserHeadroom();

}  // namespace testing_support
