// The Recent Decks entry of the File menu rebuilt from a real settings file: nothing, one plain
// item or a numbered submenu, always right after Open Deck, never the deck that is open.
#include "ui/window/recent_decks_menu.hpp"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include <wx/xrc/xmlres.h>

#include "app/files/app_config.hpp"
#include "support/temp_dir.hpp"
#include "support/ui_harness.hpp"
#include "ui/toolkit/wx_text.hpp"
#include "ui/window/main_window.hpp"

namespace velmor {
namespace {

using ::testing::ElementsAre;
using ::testing::ElementsAreArray;

// Tests the label builder on its own with tables, then rebuild_recent_decks_menu on the menu bar
// of a window loaded from XRC. The fixture keeps a settings file in a temporary folder; a test
// normally calls write_settings first and rebuild second, because the rebuild works from what the
// file holds at that moment. Results are read from the second position of the first menu. Items
// are recognised by the numeric ids that wxWidgets assigns to their XRC names, so the tests
// compare names, not fixed numbers.
int xrc_id(std::string_view name) {
  return wxXmlResource::GetXRCID(to_wx(name));
}

TEST(RecentDeckLabels, NumberSeveralDecksAndDoubleAmpersands) {
  struct Case {
    std::vector<Path> decks;
    std::vector<std::string> labels;
  };
  // A single path gets no number, while several are numbered from 1. Nine paths give eight labels:
  // the last one is dropped.
  const Case cases[] = {
      {{}, {}},
      {{"/decks/one.velmor-deck"}, {"/decks/one.velmor-deck"}},
      {{"/decks/R&D.velmor-deck"}, {"/decks/R&&D.velmor-deck"}},
      {{"/a", "/b&c", "/d"}, {"1. /a", "2. /b&&c", "3. /d"}},
      {{"/1", "/2", "/3", "/4", "/5", "/6", "/7", "/8", "/9"},
       {"1. /1", "2. /2", "3. /3", "4. /4", "5. /5", "6. /6", "7. /7", "8. /8"}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(recent_deck_menu_labels(c.decks), c.labels);
  }
  // Every ampersand is doubled separately, even beside another: three in the input become six.
  EXPECT_EQ(escape_menu_ampersands("&&x&"), "&&&&x&&");
}

class RecentDecksMenuTest : public ::testing::Test {
 protected:
  // Only the recent list and the last open deck vary; everything else is written with fixed
  // values, so a test's outcome depends on these two.
  void write_settings(const std::vector<Path>& recent, std::optional<Path> last_open = {}) {
    testing::write_file(
        settings_file_,
        render_config_text(Settings{}, last_open, recent, ReadyCardFilter::All,
                           ReadyCardSort::DeckOrder, ReadyCardSortDirection::Ascending));
  }

  // Without a current deck, the last open deck named in the settings file is the one left out.
  void rebuild(std::optional<Path> current = {}, Language language = Language::English) {
    rebuild_recent_decks_menu(frame_, language, current, settings_file_);
  }

  wxMenu& file_menu() const { return *frame_.GetMenuBar()->GetMenu(0); }

  // The File menu's items by id, and the labels of the entry after Open Deck.
  std::vector<int> file_menu_ids() const {
    std::vector<int> ids;
    for (const wxMenuItem* item : file_menu().GetMenuItems())
      ids.push_back(item->GetId());
    return ids;
  }
  // Positions count from zero. When no entry was built, this returns the item that normally
  // follows, menu_deck_properties, which is how tests detect absence.
  wxMenuItem* entry_after_open_deck() const { return file_menu().FindItemByPosition(1); }

  // Each member here uses an earlier one: the settings path needs the folder, and frame_ refers to
  // the window held by loaded_. Keep the order.
  testing::TempDir folder_;
  const Path settings_file_ = folder_ / "velmor.ini";
  MainWindowXrc loaded_ = load_main_window(nullptr, /*owned=*/true);
  wxFrame& frame_ = *loaded_.window.get();
};

TEST_F(RecentDecksMenuTest, NoRecentDeckLeavesNothingAfterOpenDeck) {
  write_settings({});
  rebuild();
  // Eight is the count of the menu without a recent entry; with one it is nine, as the replacing
  // test expects.
  EXPECT_EQ(file_menu().GetMenuItemCount(), 8u);
  EXPECT_EQ(entry_after_open_deck()->GetId(), xrc_id("menu_deck_properties"));
  // The search covers the whole menu bar, so the entry has not landed in another menu either.
  EXPECT_EQ(frame_.GetMenuBar()->FindItem(xrc_id("menu_recent_decks")), nullptr);
}

TEST_F(RecentDecksMenuTest, OneRecentDeckIsAPlainItemWithItsPath) {
  write_settings({"/decks/R&D.velmor-deck"});
  rebuild();
  wxMenuItem* const item = entry_after_open_deck();
  EXPECT_FALSE(item->IsSubMenu());
  EXPECT_EQ(item->GetId(), xrc_id("menu_recent_deck_1"));
  // GetItemLabelText strips the menu markup, so the doubled ampersand of the stored label reads as
  // one again.
  EXPECT_EQ(from_wx(item->GetItemLabelText()), "/decks/R&D.velmor-deck");
  EXPECT_EQ(from_wx(item->GetHelp()), "Open a recently used deck");
}

TEST_F(RecentDecksMenuTest, SeveralRecentDecksFormANumberedSubmenuInTheLanguage) {
  write_settings({"/decks/a.velmor-deck", "/decks/b.velmor-deck", "/decks/c.velmor-deck"});
  rebuild(std::nullopt, Language::Spanish);
  wxMenuItem* const entry = entry_after_open_deck();
  ASSERT_TRUE(entry->IsSubMenu());
  EXPECT_EQ(entry->GetId(), xrc_id("menu_recent_decks"));
  // GetItemLabel keeps the mnemonic ampersand, so the comparison is with the full translated
  // label.
  EXPECT_EQ(from_wx(entry->GetItemLabel()), translate("es", "&Recent Decks"));
  std::vector<std::string> labels;
  std::vector<int> ids;
  for (const wxMenuItem* item : entry->GetSubMenu()->GetMenuItems()) {
    labels.push_back(from_wx(item->GetItemLabel()));
    ids.push_back(item->GetId());
    // The help text is expected in English although the menu was rebuilt in Spanish.
    EXPECT_EQ(from_wx(item->GetHelp()), "Open a recently used deck");
  }
  EXPECT_THAT(labels, ElementsAre("1. /decks/a.velmor-deck", "2. /decks/b.velmor-deck",
                                  "3. /decks/c.velmor-deck"));
  EXPECT_THAT(ids, ElementsAre(xrc_id("menu_recent_deck_1"), xrc_id("menu_recent_deck_2"),
                               xrc_id("menu_recent_deck_3")));
}

TEST_F(RecentDecksMenuTest, TheOpenDeckIsLeftOut) {
  struct Case {
    std::optional<Path> current;
    std::optional<Path> last_open;
    std::string shown;
  };
  // Two decks are always listed and one is left out, so the other appears as a plain, unnumbered
  // item. In the last row the doubled slash must not stop the current deck from matching its
  // entry.
  const Case cases[] = {
      {Path("/decks/a.velmor-deck"), std::nullopt, "/decks/b.velmor-deck"},
      {std::nullopt, Path("/decks/b.velmor-deck"), "/decks/a.velmor-deck"},
      // A given current deck wins over the file's last open deck.
      {Path("/decks//a.velmor-deck"), Path("/decks/b.velmor-deck"), "/decks/b.velmor-deck"},
  };
  for (const Case& c : cases) {
    write_settings({"/decks/a.velmor-deck", "/decks/b.velmor-deck"}, c.last_open);
    rebuild(c.current);
    wxMenuItem* const item = entry_after_open_deck();
    EXPECT_FALSE(item->IsSubMenu()) << c.shown;
    EXPECT_EQ(from_wx(item->GetItemLabel()), c.shown);
  }
}

TEST_F(RecentDecksMenuTest, RebuildingReplacesTheEntryInsteadOfAddingOne) {
  // Goes from submenu to submenu to plain item, so both kinds of old entry removal are covered:
  // the same kind and a different one.
  write_settings({"/a", "/b"});
  rebuild();
  rebuild();
  write_settings({"/c"});
  rebuild();
  const std::vector<int> ids = file_menu_ids();
  EXPECT_EQ(ids.size(), 9u);
  EXPECT_EQ(std::ranges::count(ids, xrc_id("menu_recent_deck_1")), 1);
  EXPECT_EQ(std::ranges::count(ids, xrc_id("menu_recent_decks")), 0);
  EXPECT_EQ(from_wx(entry_after_open_deck()->GetItemLabel()), "/c");
}

TEST_F(RecentDecksMenuTest, AnUnreadableSettingsFileGivesNoEntry) {
  std::filesystem::create_directory(settings_file_);  // a folder cannot be read as the file
  rebuild();
  EXPECT_EQ(entry_after_open_deck()->GetId(), xrc_id("menu_deck_properties"));
}

TEST_F(RecentDecksMenuTest, WithoutOpenDeckTheEntryGoesSecond) {
  // Takes away the item the entry is normally placed after, to reach the fallback position.
  file_menu().Destroy(xrc_id("menu_open_deck"));
  write_settings({"/a"});
  rebuild();
  // Stops the test before a missing second item would be dereferenced.
  ASSERT_GE(file_menu().GetMenuItemCount(), 2u);
  EXPECT_EQ(file_menu().FindItemByPosition(1)->GetId(), xrc_id("menu_recent_deck_1"));
}

}  // namespace
}  // namespace velmor
