#include "ui/model/text_fit_model.hpp"

#include <algorithm>

namespace velmor {
namespace {

int grown_side(int layout_side, int text_side) {
  return layout_side < 0 ? layout_side : std::max(layout_side, text_side);
}

int fitted_side(int layout_side, int needed_side, int work_area_side) {
  const int wanted = std::max(layout_side, needed_side);
  return work_area_side > 0 ? std::min(wanted, work_area_side) : wanted;
}

// Rows of one line wrapped to the width: an empty line still takes a row. A box not yet laid
// out to a real width counts each line once.
int rows_of(int line_width, int inner_width) {
  if (line_width <= 0 || inner_width < kNarrowestWrapWidth) {
    return 1;
  }
  return (line_width + inner_width - 1) / inner_width;
}

}  // namespace

Extent minimum_showing_text(Extent layout_minimum, Extent text_size) {
  return {grown_side(layout_minimum.width, text_size.width),
          grown_side(layout_minimum.height, text_size.height)};
}

int label_wrap_width(int container_width, int side_borders) {
  return std::max(container_width - side_borders, kNarrowestWrapWidth);
}

Extent fitted_client_size(Extent layout_size, Extent needed, Extent work_area) {
  return {fitted_side(layout_size.width, needed.width, work_area.width),
          fitted_side(layout_size.height, needed.height, work_area.height)};
}

int text_box_height(std::span<const int> line_widths, int inner_width, int line_height,
                    int frame_height, int layout_height) {
  int rows = 0;
  for (const int width : line_widths) {
    rows += rows_of(width, inner_width);
  }
  return std::max(layout_height, std::max(rows, 1) * line_height + frame_height);
}

}  // namespace velmor
