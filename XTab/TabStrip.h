// The tab strip: a container control whose tabs each own a page of the window's controls.
#pragma once

#include <memory>

#include "Module.h"

namespace xtab {

std::unique_ptr<toolkit::Control> CreateTabStrip(toolkit::Form& form, toolkit::Container& container,
                                                 const toolkit::ControlEntry& entry);

}  // namespace xtab
