#pragma once
// The catalogue of songs the generator writes, in the order the game lists them.

#include <vector>

#include "tools/songsynth/Song.h"

namespace songsynth {

std::vector<SongDef> Catalogue();

}  // namespace songsynth
