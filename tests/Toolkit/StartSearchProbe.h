// What the start-up search probe's exit code says about the process's library search.
#pragma once

namespace start_search_probe {

enum ExitCode : unsigned {
    PlantRefusedAfterStart = 0,
    PlantLoadedAfterStart = 1,
    PlantMissingBeforeStart = 2,
};

}  // namespace start_search_probe
