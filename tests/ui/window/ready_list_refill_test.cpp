// The ready list of a real window over a deck too long for one screen: a sort change and a filter
// change leave the items, the highlighted row and the first visible row exactly as clearing the
// list and appending every row does, and the list's selection events still name the right card.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <gtk/gtk.h>

#include <functional>

#include "app/cards/card_switches.hpp"
#include "cardlist/ready_list_names.hpp"
#include "support/ui_harness.hpp"
#include "ui/main_window_fixture.hpp"
#include "ui/toolkit/wx_text.hpp"
#include "ui/ui_language.hpp"
#include "ui/window/main_window_refresh.hpp"
#include "ui/window/main_window_timer.hpp"
#include "ui/window/main_window_wiring.hpp"
#include "ui/window/wired_main_window.hpp"

namespace velmor {
namespace {

constexpr int kCards = 300;

// Prompts whose text order is a scramble of the deck order.
std::vector<std::string> scrambled_prompts() {
  std::vector<std::string> prompts;
  for (int i = 0; i < kCards; ++i) {
    prompts.push_back("word " + std::to_string(100 + (i * 11) % kCards));
  }
  return prompts;
}

// What the list shows: its items, its highlighted row, its first visible row.
struct ListShown {
  std::vector<std::string> items;
  int selection = wxNOT_FOUND;
  int top = 0;
  int search_column = 0;

  bool operator==(const ListShown&) const = default;
};

void PrintTo(const ListShown& shown, std::ostream* out) {
  *out << shown.items.size() << " items, first "
       << (shown.items.empty() ? std::string() : shown.items.front()) << ", selection "
       << shown.selection << ", top " << shown.top << ", search column " << shown.search_column;
}

class ReadyListRefill : public testing::WiredMainWindow {
 protected:
  ReadyListRefill() : WiredMainWindow(scrambled_prompts()) {}

  // The toolkit scrolls and measures at its own frame times: the view is given a few of them.
  static void settle() {
    for (int i = 0; i < 10; ++i) {
      testing::process_pending_events();
      wxMilliSleep(10);
    }
    testing::process_pending_events();
  }

  ListShown shown() {
    settle();
    ListShown shown;
    for (unsigned i = 0; i < list().GetCount(); ++i) {
      shown.items.push_back(from_wx(list().GetString(i)));
    }
    shown.selection = list().GetSelection();
    shown.top = list().GetTopItem();
    shown.search_column = gtk_tree_view_get_search_column(list().m_treeview);
    return shown;
  }

  // The row picked as a click does: the toolkit's selection, then its event.
  void pick_row(int row) {
    list().SetSelection(row);
    wxCommandEvent select(wxEVT_LISTBOX, list().GetId());
    select.SetEventObject(&list());
    select.SetInt(row);
    list().HandleWindowEvent(select);
  }

  // The list scrolled away from its top, as a user leaves it before the change.
  void scroll_down() {
    list().SetFirstItem(std::min(120, static_cast<int>(list().GetCount()) - 1));
    settle();
    ASSERT_GT(list().GetTopItem(), 0);
  }

  void put_items(const std::vector<std::string>& items) {
    wxArrayString texts;
    for (const std::string& item : items) {
      texts.push_back(to_wx(item));
    }
    list().Append(texts);
  }

  // The list as it looks when, from the items before the change scrolled as before it, every
  // item is cleared and the new ones appended, and the selected card's row highlighted.
  ListShown refilled_from_scratch(const std::vector<std::string>& before, const ListShown& now) {
    list().Clear();
    put_items(before);
    scroll_down();
    list().Clear();
    put_items(now.items);
    if (now.selection != wxNOT_FOUND) {
      list().SetSelection(now.selection);
    }
    ListShown again = shown();
    // Changed behind the refresh's back: the next refresh fills the list afresh.
    list().Clear();
    refresh_main_window(window_, *state_->read());
    return again;
  }

  bool choose(const MenuItemRef& item) {
    wxCommandEvent event(wxEVT_MENU, item.id());
    event.SetEventObject(&frame());
    return frame().ProcessWindowEvent(event);
  }

  void type_filter(const std::string& text) {
    window_.text_ready_card_filter.get()->SetValue(to_wx(text));
    testing::process_pending_events();
  }
};

TEST_F(ReadyListRefill, ASortChangeShowsTheListAsARefillDoes) {
  pick_row(250);
  const std::string picked = from_wx(list().GetString(250));
  ASSERT_EQ(state_->read()->selected_key, "card:251");
  scroll_down();

  // Text order puts the picked card near the top: the view comes back to the top, as after a
  // refill, instead of staying where the list was scrolled.
  const std::vector<std::string> before = shown().items;
  ASSERT_TRUE(choose(window_.menu_sort_prompt_text));
  const ListShown sorted = shown();
  ASSERT_EQ(sorted.items.size(), static_cast<std::size_t>(kCards));
  EXPECT_TRUE(std::ranges::is_sorted(sorted.items));
  ASSERT_NE(sorted.selection, wxNOT_FOUND);
  EXPECT_EQ(sorted.items[static_cast<std::size_t>(sorted.selection)], picked);
  EXPECT_EQ(sorted, refilled_from_scratch(before, sorted));

  // Back in deck order the picked card lies far down: the selection scrolls it into view.
  scroll_down();
  ASSERT_TRUE(choose(window_.menu_sort_deck_order));
  const ListShown deck_order = shown();
  EXPECT_EQ(deck_order.items, scrambled_prompts());
  EXPECT_EQ(deck_order.selection, 250);
  EXPECT_GT(deck_order.top, 200);
  EXPECT_EQ(deck_order, refilled_from_scratch(sorted.items, deck_order));

  // A row picked after the move names the card now shown there.
  ASSERT_TRUE(choose(window_.menu_sort_prompt_text));
  pick_row(0);
  const std::string first = shown().items.front();
  const auto items = load_study_items_or_cards(*state_->read());
  const auto selected = std::ranges::find_if(
      items, [&](const StudyItem& item) { return item.datum_key == state_->read()->selected_key; });
  ASSERT_NE(selected, items.end());
  EXPECT_EQ(selected->prompt, first);
}

// The rows move whole: what the list keeps with an item (its data here) stays with its text.
TEST_F(ReadyListRefill, ASortChangeMovesEachItemsDataWithItsText) {
  const std::vector<std::string> before = shown().items;
  std::vector<int> tags(before.size());
  for (unsigned i = 0; i < list().GetCount(); ++i) {
    tags[i] = static_cast<int>(i);
    list().SetClientData(i, &tags[i]);
  }
  ASSERT_TRUE(choose(window_.menu_sort_prompt_text));
  const ListShown sorted = shown();
  ASSERT_EQ(sorted.items.size(), before.size());
  ASSERT_NE(sorted.items, before);
  for (unsigned i = 0; i < list().GetCount(); ++i) {
    const auto* const tag = static_cast<const int*>(list().GetClientData(i));
    ASSERT_NE(tag, nullptr) << "row " << i;
    EXPECT_EQ(before[static_cast<std::size_t>(*tag)], sorted.items[i]) << "row " << i;
  }
}

TEST_F(ReadyListRefill, AFilterChangeShowsTheListAsARefillDoes) {
  pick_row(250);
  const std::string picked = from_wx(list().GetString(250));

  const std::vector<std::string> all = shown().items;
  scroll_down();
  type_filter("word 1");
  const ListShown narrowed = shown();
  ASSERT_LT(narrowed.items.size(), static_cast<std::size_t>(kCards));
  ASSERT_GT(narrowed.items.size(), 0u);
  EXPECT_EQ(narrowed.items.front().substr(0, 6), "word 1");
  EXPECT_EQ(narrowed, refilled_from_scratch(all, narrowed));

  scroll_down();
  type_filter("");
  const ListShown widened = shown();
  EXPECT_EQ(widened.items, scrambled_prompts());
  EXPECT_EQ(widened.selection, 250);
  EXPECT_EQ(widened.items[250], picked);
  EXPECT_EQ(widened, refilled_from_scratch(narrowed.items, widened));

  // A filter that hides the selected card leaves nothing highlighted, from the top.
  scroll_down();
  type_filter("word 2");
  const ListShown hidden = shown();
  EXPECT_NE(hidden.selection, 250);
  EXPECT_EQ(hidden, refilled_from_scratch(all, hidden));
}

// Whatever has the focus, once the toolkit's events have run the list highlights the state's
// selection and nothing else, and no event of the toolkit moves that selection: a filter that
// hides the selected card moves it to the first row the list shows, and a refresh that finds the
// selected card hidden highlights nothing.
TEST_F(ReadyListRefill, AHiddenSelectedCardLeavesTheHighlightWithTheState) {
  const auto selected_row = [this]() -> int {
    const auto state = state_->read();
    const auto items = load_study_items_or_cards(*state);
    const auto rows = *state->visible_rows.read();
    for (std::size_t row = 0; row < rows.size(); ++row) {
      if (items.at(rows[row]).datum_key == state->selected_key) {
        return static_cast<int>(row);
      }
    }
    return wxNOT_FOUND;
  };
  // Two flagged cards, so that the flagged filter hides the selected one and shows others.
  for (const char* key : {"card:5", "card:6"}) {
    auto state = state_->write();
    state->selected_key = key;
    ASSERT_TRUE(flip_selected_card_flag(*state).has_value());
  }
  const auto choose_filter = [this](ReadyCardFilter kind) {
    wxChoice& choice = *window_.choice_ready_card_filter.get();
    const int position = static_cast<int>(kind);
    choice.SetSelection(position);
    wxCommandEvent event(wxEVT_CHOICE, choice.GetId());
    event.SetEventObject(&choice);
    event.SetInt(position);
    choice.HandleWindowEvent(event);
    testing::process_pending_events();
  };
  const struct {
    const char* what;
    std::function<void()> hide;
    std::function<void()> show_all;
  } filters[] = {
      {"text filter", [&] { type_filter("word 2"); }, [&] { type_filter(""); }},
      {"filter kind", [&] { choose_filter(ReadyCardFilter::Flagged); },
       [&] { choose_filter(ReadyCardFilter::All); }},
  };
  for (const auto& filter : filters) {
    for (const bool list_focused : {false, true}) {
      const std::string what =
          std::string(filter.what) + (list_focused ? ", list focused" : ", filter focused");
      pick_row(250);
      (list_focused ? static_cast<wxWindow&>(list())
                    : static_cast<wxWindow&>(*window_.text_ready_card_filter.get()))
          .SetFocus();
      settle();
      ASSERT_EQ(state_->read()->selected_key, "card:251") << what;

      filter.hide();
      const std::optional<DatumKey> moved_to = state_->read()->selected_key;
      ASSERT_NE(moved_to, "card:251") << what;
      EXPECT_EQ(selected_row(), 0) << what;
      EXPECT_EQ(shown().selection, 0) << what;
      EXPECT_EQ(state_->read()->selected_key, moved_to) << what;

      // Hidden behind the rows' back: the refresh alone finds the selected card gone.
      filter.show_all();
      pick_row(250);
      settle();
      state_->write()->ready_text_filter = "word 2";
      refresh_main_window(window_, *state_->read());
      EXPECT_EQ(shown().selection, wxNOT_FOUND) << what;
      EXPECT_EQ(state_->read()->selected_key, "card:251") << what;
      EXPECT_FALSE(window_.button_ready_edit_card.get()->IsEnabled()) << what;
      state_->write()->ready_text_filter.clear();
      refresh_main_window(window_, *state_->read());
    }
  }
}

}  // namespace
}  // namespace velmor
