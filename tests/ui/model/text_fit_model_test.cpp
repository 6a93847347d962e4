#include "ui/model/text_fit_model.hpp"

#include <gtest/gtest.h>

#include <vector>

namespace velmor {
namespace {

TEST(TextFitModel, TheMinimumGrowsOnlyWhereTheTextNeedsMoreAndUnsetSidesStayUnset) {
  struct Case {
    Extent layout;
    Extent text;
    Extent expected;
  };
  const Case cases[] = {
      {{250, 40}, {258, 34}, {258, 40}},  // a long label widens a review button
      {{250, 40}, {180, 34}, {250, 40}},  // a short one keeps the layout's width
      {{120, 40}, {154, 46}, {154, 46}},
      {{-1, 40}, {300, 34}, {-1, 40}},  // an unset width is the toolkit's to take from the text
      {{-1, -1}, {91, 34}, {-1, -1}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(minimum_showing_text(c.layout, c.text), c.expected)
        << c.layout.width << "x" << c.layout.height;
  }
}

TEST(TextFitModel, ALabelWrapsInsideTheBordersButNeverToANarrowColumn) {
  EXPECT_EQ(label_wrap_width(820, 24), 796);
  EXPECT_EQ(label_wrap_width(130, 24), kNarrowestWrapWidth);
  EXPECT_EQ(label_wrap_width(0, 24), kNarrowestWrapWidth);
}

TEST(TextFitModel, ADialogGrowsToItsTextsWithinTheWorkArea) {
  const Extent screen{1280, 1000};
  // Options in Spanish: wider than its layout, as high.
  EXPECT_EQ(fitted_client_size({560, 420}, {774, 420}, screen), (Extent{774, 420}));
  // Texts that need less keep the layout's size.
  EXPECT_EQ(fitted_client_size({520, 330}, {400, 200}, screen), (Extent{520, 330}));
  EXPECT_EQ(fitted_client_size({520, 330}, {2000, 1200}, screen), (Extent{1280, 1000}));
  // An unknown work area limits nothing.
  EXPECT_EQ(fitted_client_size({520, 330}, {2000, 1200}, {0, 0}), (Extent{2000, 1200}));
}

TEST(TextFitModel, ATextBoxIsAsHighAsItsWrappedLines) {
  // Seven short lines at 20 pixels with a frame of 10: 150, above the layout's 120.
  const std::vector<int> seven(7, 300);
  EXPECT_EQ(text_box_height(seven, 780, 20, 10, 120), 150);
  // A line twice as wide as the box takes two rows.
  const std::vector<int> one_long = {300, 1500, 0};
  EXPECT_EQ(text_box_height(one_long, 780, 20, 10, 0), 4 * 20 + 10);
  // A few lines keep the layout's height; an empty text still has its one row.
  EXPECT_EQ(text_box_height(std::vector<int>{300}, 780, 20, 10, 120), 120);
  EXPECT_EQ(text_box_height(std::vector<int>{}, 780, 20, 10, 0), 30);
  // A box not laid out yet (a few pixels wide) counts each line once.
  EXPECT_EQ(text_box_height(one_long, 20, 20, 10, 0), 3 * 20 + 10);
}

}  // namespace
}  // namespace velmor
