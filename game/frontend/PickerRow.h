#pragma once
// How far a picker row is from the list's centre line, and how near that is, for the rows'
// restyling (both rows grow and change colour by the same measure).

#include <algorithm>
#include <cmath>

namespace game::picker_row {

// The row's distance from the centre line: its anchored y is measured from the content's top,
// which the offset panel_y has moved up.
inline float Distance(float h_view, float row_y, float panel_y) { return std::fabs(h_view * 0.5f + row_y + panel_y); }

// 1 on the centre line, falling linearly to 0 at `span` away and beyond.
inline float Nearness(float d, float span) { return std::clamp((span - std::min(span, d)) / span, 0.0f, 1.0f); }

}  // namespace game::picker_row
