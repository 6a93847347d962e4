// How big a control or a dialog must be to show its texts whole: the minimum that keeps a
// layout's size and makes room for a longer text, the width a label wraps to, the size a dialog
// is fitted to, and the height of a text box that shows every line of its text.
#pragma once

#include <span>

namespace velmor {

// A width and a height in pixels; -1 leaves that side to the text.
struct Extent {
  int width = -1;
  int height = -1;

  bool operator==(const Extent&) const = default;
};

// The layout's minimum, widened and heightened where the text needs more; a side the layout
// leaves unset stays unset, because the toolkit then takes the text's size by itself.
Extent minimum_showing_text(Extent layout_minimum, Extent text_size);

// Labels are never wrapped narrower than this, so a window shrunk to nothing does not turn a
// message into a column of single words.
inline constexpr int kNarrowestWrapWidth = 120;

// The width a label wraps to inside a container: the container's width less the borders at its
// two sides.
int label_wrap_width(int container_width, int side_borders);

// A dialog's client size: the layout's size, grown to what its texts need, but never beyond
// the screen's work area.
Extent fitted_client_size(Extent layout_size, Extent needed, Extent work_area);

// A text box's height that shows every line of its text: each line of the text (its width in
// pixels given) takes as many rows as wrapping it to the box's inner width makes (one, while the
// box is narrower than any wrapping), each row the line height, plus the box's frame; never
// lower than the layout's height.
int text_box_height(std::span<const int> line_widths, int inner_width, int line_height,
                    int frame_height, int layout_height);

}  // namespace velmor
