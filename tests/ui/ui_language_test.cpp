// The main window's fixed texts in the three languages, the card menu enablement, the
// failed-start state and the error box, on a real built window.
#include "ui/ui_language.hpp"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <string>
#include <vector>

#include <wx/xrc/xmlres.h>

#include "cardlist/ready_list.hpp"
#include "support/layout_checks.hpp"
#include "support/ui_harness.hpp"
#include "ui/toolkit/text_fit.hpp"
#include "ui/toolkit/wx_text.hpp"

namespace velmor {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

// Looks the text up the way the tests expect the window to, so comparing with it proves that a
// control uses the right key, not that the translation itself is right.
std::string tr(Language language, std::string_view english) {
  return std::string(translate(language_code(language), english));
}

// Builds a fresh window from the real layout for each test, so texts, selections and destroyed
// controls do not carry over. The three members depend on each other in declaration order: the
// loaded layout, the window built from it, and the frame taken out of that window.
class UiLanguageTest : public ::testing::Test {
 protected:
  MainWindowXrc loaded_ = load_main_window(nullptr, /*owned=*/true);
  MainWindow window_ = build_main_window(loaded_);
  wxFrame& frame_ = *window_.window.get();

  // Turns the layout's name into its numeric id and searches the whole menu bar, submenus
  // included. The result is null when no such item is there, so a caller that can't be sure of the
  // item has to check before using it.
  wxMenuItem* item(std::string_view name) const {
    return frame_.GetMenuBar()->FindItem(wxXmlResource::GetXRCID(to_wx(name)));
  }
};

// One fixed text of the window: where to read it and the English catalogue key it shows.
struct FixedText {
  // Also the key in the map that read_all() builds, so it must be unique among all fixed texts; a
  // repeated name would hide one of them.
  std::string what;
  // Takes the window as an argument, so one entry can be read again after a language switch and
  // always gives the text shown at that moment.
  std::function<std::string(const MainWindow&)> read;
  std::string english;
};

// Works for any kind of control, because the handle is given as a pointer to a member and is
// looked up in the window when the text is read. GetLabel() keeps the mnemonic mark, so the
// expected key must carry its "&" too, as in "&Start".
template <typename Window>
FixedText label(std::string what, WindowHandle<Window> MainWindowControls::*handle,
                std::string english) {
  // The pointer to member is captured by value, since the reader runs long after label() has
  // returned.
  return {what, [handle](const MainWindow& w) { return from_wx((w.*handle).get()->GetLabel()); },
          english};
}

FixedText menu_label(std::string name, std::string english) {
  return {name,
          [name](const MainWindow& w) {
            // The item is looked up on each read rather than remembered, so no item pointer is
            // held across a language switch.
            wxMenuItem* const found =
                w.window.get()->GetMenuBar()->FindItem(wxXmlResource::GetXRCID(to_wx(name)));
            // A lost item reads as a text that matches no label, instead of a null being
            // dereferenced.
            return found == nullptr ? std::string("(missing)") : from_wx(found->GetItemLabel());
          },
          english};
}

// The menu bar's texts in the three languages, written out.
struct MenuText {
  // Labels are stored as the toolkit returns them, with "&" before the mnemonic letter and the
  // accelerator after a tab.
  std::string english;
  std::string spanish;
  std::string galician;
};

// The index here is the menu's position in the menu bar, so a menu that is added or moved has to
// be added or moved here as well.
const MenuText kTopMenus[] = {
    {"&File", "&Archivo", "&Arquivo"},
    {"&Cards", "&Cartas", "&Cartas"},
    {"&View", "&Ver", "&Ver"},
    {"&Help", "A&yuda", "Ax&uda"},
};

// Pairs the item's name in the layout with its labels. They are literal and not fetched through
// translate(), so a wrong catalogue entry fails the test. Accelerators belong to the text and may
// differ by language: opening a deck is Ctrl-O in English and Galician but Ctrl-A in Spanish. The
// mnemonic letters move as well, as in "&Quit", "&Salir" and "&Saír".
const std::pair<std::string, MenuText> kMenuItems[] = {
    {"menu_open_deck", {"&Open Deck\tCtrl-O", "&Abrir mazo\tCtrl-A", "&Abrir mazo\tCtrl-O"}},
    {"menu_options", {"Opt&ions", "&Opciones", "Opc&ións"}},
    {"menu_deck_properties", {"Deck &Properties", "&Propiedades del mazo", "&Propiedades do mazo"}},
    {"menu_edit_deck_properties",
     {"Edit Deck &Metadata", "&Editar metadatos del mazo", "Editar &metadatos do mazo"}},
    {"menu_learning_dashboard",
     {"&Learning Dashboard\tCtrl-L", "Pane&l de aprendizaje\tCtrl-L",
      "Pane&l de aprendizaxe\tCtrl-L"}},
    {"menu_scrub_review_database",
     {"Scrub Review &Database", "Depurar la base de &datos de repaso",
      "Limpar a base de &datos de repaso"}},
    {"menu_reclaim_database_space",
     {"Reclaim Database &Space", "Recupe&rar espacio de la base de datos",
      "Recuperar espa&zo da base de datos"}},
    {"menu_quit", {"&Quit", "&Salir", "&Saír"}},
    {"menu_add_card", {"&Add Card\tCtrl-N", "Aña&dir carta\tCtrl-N", "Enga&dir carta\tCtrl-N"}},
    {"menu_add_card_batch",
     {"Add Card &Batch", "Añadir l&ote de cartas", "Engadir l&ote de cartas"}},
    {"menu_edit_card",
     {"&Edit Selected Card\tCtrl-E", "&Editar carta seleccionada\tCtrl-E",
      "&Editar carta seleccionada\tCtrl-E"}},
    {"menu_remove_card",
     {"&Remove Selected Card\tDelete", "E&liminar carta seleccionada\tDelete",
      "E&liminar carta seleccionada\tDelete"}},
    {"menu_toggle_card_suspension",
     {"Su&spend Selected Card", "&Suspender carta seleccionada", "&Suspender carta seleccionada"}},
    {"menu_toggle_card_flag",
     {"&Flag Selected Card\tCtrl-F", "&Marcar carta seleccionada\tCtrl-F",
      "&Marcar carta seleccionada\tCtrl-F"}},
    {"menu_review_flagged_cards",
     {"Review Flagged &Cards", "Repasar &cartas marcadas", "Repasar &cartas marcadas"}},
    {"menu_toggle_card_deferral",
     {"&Defer Selected Card until Tomorrow\tCtrl-D",
      "Apla&zar carta seleccionada hasta mañana\tCtrl-D",
      "Ad&iar carta seleccionada ata mañá\tCtrl-D"}},
    {"menu_toggle_card_reversal",
     {"Make Selected Card Re&versible\tCtrl-R", "Hacer re&versible la carta seleccionada\tCtrl-R",
      "Facer re&versible a carta seleccionada\tCtrl-R"}},
    {"menu_toggle_card_reversal_exclusion",
     {"Mark Selected Card &Non-Reversible", "Marcar la carta seleccionada como &no reversible",
      "Marcar a carta seleccionada como &non reversible"}},
    {"menu_make_eligible_cards_reversible",
     {"Make &Possible Cards Reversible", "Hacer reversibles las cartas &posibles",
      "Facer reversibles as cartas &posibles"}},
    {"menu_undo_last_bulk_reversal",
     {"Undo Last B&ulk Reversal", "Deshacer la última reversión en &bloque",
      "Desfacer a última reversión en &bloque"}},
    {"menu_sort_deck_order", {"&Deck Order", "Orden del &mazo", "Orde do &mazo"}},
    {"menu_sort_next_scheduled",
     {"&Next Scheduled Review", "Próximo &repaso programado", "Próximo &repaso programado"}},
    {"menu_sort_last_reviewed", {"&Last Reviewed", "Ú&ltimo repaso", "Ú&ltimo repaso"}},
    {"menu_sort_prompt_text", {"&Prompt Text", "Texto de la &pregunta", "Texto da &pregunta"}},
    {"menu_sort_response_text", {"&Response Text", "Texto de la r&espuesta", "Texto da r&esposta"}},
    {"menu_sort_estimated_recall",
     {"Estimated Re&call", "Re&cuerdo estimado", "Re&cordo estimado"}},
    {"menu_sort_ascending", {"&Ascending", "&Ascendente", "&Ascendente"}},
    {"menu_sort_descending", {"Descendin&g", "&Descendente", "&Descendente"}},
    {"menu_user_guide", {"&User Guide", "Guía del &usuario", "Guía do &usuario"}},
    {"menu_report_bug", {"Report &Bug", "Informar de &error", "Informar dun &erro"}},
    {"menu_project_wiki", {"Project &Wiki", "&Wiki del proyecto", "&Wiki do proxecto"}},
    {"menu_about", {"&About Velmor", "&Acerca de Velmor", "&Sobre Velmor"}},
};

// Any language other than Spanish and Galician falls to the English text.
std::string in_language(const MenuText& text, Language language) {
  switch (language) {
    case Language::Spanish:
      return text.spanish;
    case Language::Galician:
      return text.galician;
    default:
      return text.english;
  }
}

// GetMenuLabel() keeps the "&" that GetMenuLabelText() would strip, and the tables compare it too.
std::string top_menu_label(const MainWindow& w, std::size_t m) {
  return from_wx(w.window.get()->GetMenuBar()->GetMenuLabel(m));
}

// Turns both menu tables into readable entries for the round-trip test. Top menus are found by
// position and get the prefix "menu " in their name; items are found by layout name and keep that
// name, such as "menu_options".
std::vector<FixedText> menu_fixed_texts() {
  std::vector<FixedText> texts;
  for (std::size_t m = 0; m < std::size(kTopMenus); ++m) {
    texts.push_back({"menu " + kTopMenus[m].english,
                     [m](const MainWindow& w) { return top_menu_label(w, m); },
                     kTopMenus[m].english});
  }
  for (const auto& [name, text] : kMenuItems) {
    texts.push_back(menu_label(name, text.english));
  }
  return texts;
}

// The window's texts other than the menus, with the English catalogue key of each.
std::vector<FixedText> label_texts() {
  using C = MainWindowControls;
  // The title and the two accessible names need readers of their own, as they do not come from
  // GetLabel(). The edit button is left out because its label is not a plain catalogue text: the
  // tests expect "&" put before the translation of "Edit Selected", and check it separately.
  std::vector<FixedText> texts = {
      {"title", [](const MainWindow& w) { return from_wx(w.window.get()->GetTitle()); },
       "Velmor Review"},
      label("heading", &C::label_ready_cards_heading, "Cards in this pass"),
      {"list name",
       [](const MainWindow& w) { return from_wx(w.list_ready_cards.get()->GetName()); },
       "Cards in this pass"},
      label("filter label", &C::label_ready_card_text_filter, "Fi&lter text"),
      {"filter name",
       [](const MainWindow& w) { return from_wx(w.text_ready_card_filter.get()->GetName()); },
       "Filter text"},
      label("card filter", &C::label_ready_card_filter, "Card filter"),
      label("add", &C::button_ready_add_card, "&Add Card"),
      label("remove", &C::button_ready_remove_card, "Remove Selected"),
      label("start", &C::button_start_cycle, "&Start"),
      label("force", &C::button_force_start_cycle, "Force S&tart"),
      label("flagged", &C::button_review_flagged_cards, "Review Flagged"),
      label("exam", &C::button_start_exam, "Start E&xam"),
      label("quit", &C::button_start_quit, "&Quit"),
      label("prompt", &C::label_prompt_heading, "Prompt"),
      label("response", &C::label_response_heading, "Response"),
      label("audio", &C::button_review_audio, "Play/Stop Audio (Ctrl+P)"),
      label("guess", &C::label_guess_instruction, "Guess before response."),
      label("reveal", &C::button_reveal_response, "Reveal Response"),
      label("guess flag", &C::button_guess_flag_card, "Flag Card"),
      label("defer", &C::button_guess_defer_card, "Defer Card until Tomorrow"),
      label("feedback", &C::label_feedback_instruction, "Recall feedback."),
      label("edit", &C::button_feedback_edit_card, "Edit Card"),
      label("feedback flag", &C::button_feedback_flag_card, "Flag Card"),
      label("guess 0", &C::button_guess_0, "0. End this pass now"),
      label("feedback 0", &C::button_feedback_0, "0. End this pass now"),
  };
  // Both arrays are indexed by the button's position, so they need at least kRatingButtons texts.
  // Button 0 shows the text that starts with "1.", since the "0." buttons are separate controls
  // listed above.
  const std::string guesses[] = {"1. Don't know", "2. Probably don't know", "3. Probably know",
                                 "4. Certainly know"};
  const std::string grades[] = {"1. Again", "2. Hard", "3. Good", "4. Easy"};
  for (std::size_t i = 0; i < kRatingButtons; ++i) {
    // The index is captured by value; a reference would dangle once the loop has ended.
    texts.push_back(
        {"guess " + std::to_string(i + 1),
         [i](const MainWindow& w) { return from_wx(w.button_guess_ratings[i].get()->GetLabel()); },
         guesses[i]});
    texts.push_back({"grade " + std::to_string(i + 1),
                     [i](const MainWindow& w) {
                       return from_wx(w.button_feedback_ratings[i].get()->GetLabel());
                     },
                     grades[i]});
  }
  return texts;
}

std::vector<FixedText> fixed_texts() {
  std::vector<FixedText> texts = label_texts();
  // The loop keeps the returned vector alive until it ends, so its elements can be moved out
  // instead of copied.
  for (FixedText& text : menu_fixed_texts()) {
    texts.push_back(std::move(text));
  }
  return texts;
}

// Takes a snapshot that two points in time can be compared by. The map is keyed by the name of the
// text, so a failed comparison prints which text differs.
std::map<std::string, std::string> read_all(const MainWindow& window) {
  std::map<std::string, std::string> shown;
  for (const FixedText& text : fixed_texts()) {
    shown[text.what] = text.read(window);
  }
  return shown;
}

std::vector<std::string> choice_items(const MainWindow& window) {
  return testing::choice_items(*window.choice_ready_card_filter.get());
}

// One window goes through all three languages in turn, so the Spanish texts replace English ones
// and the Galician texts replace Spanish ones. A control that the switch forgot would keep the
// text of the language before.
TEST_F(UiLanguageTest, EveryFixedTextShowsItsCatalogueTextInEachLanguage) {
  for (const Language language : {Language::English, Language::Spanish, Language::Galician}) {
    apply_ui_language(window_, language);
    for (const FixedText& text : label_texts()) {
      EXPECT_EQ(text.read(window_), tr(language, text.english))
          << text.what << " in " << language_code(language);
    }
    // The mnemonic is put in front of the translated text here, because the catalogue key has
    // none.
    EXPECT_EQ(from_wx(window_.button_ready_edit_card.get()->GetLabel()),
              "&" + tr(language, "Edit Selected"))
        << language_code(language);
    // The whole list is compared, so the choice must hold the filters in the order of
    // kReadyCardFilters, with none left over from the language before.
    std::vector<std::string> filters;
    for (const ReadyCardFilter kind : kReadyCardFilters) {
      filters.emplace_back(localized_filter_name(kind, language));
    }
    EXPECT_EQ(choice_items(window_), filters) << language_code(language);
  }
}

// Compares against the written-out tables, which covers mnemonics and accelerators as well as the
// words.
TEST_F(UiLanguageTest, EveryMenuShowsItsTextInEachLanguage) {
  for (const Language language : {Language::English, Language::Spanish, Language::Galician}) {
    apply_ui_language(window_, language);
    for (std::size_t m = 0; m < std::size(kTopMenus); ++m) {
      EXPECT_EQ(top_menu_label(window_, m), in_language(kTopMenus[m], language))
          << m << " in " << language_code(language);
    }
    for (const auto& [name, text] : kMenuItems) {
      wxMenuItem* const found = item(name);
      // Stops the test on a missing item, because the next line dereferences it.
      ASSERT_NE(found, nullptr) << name;
      EXPECT_EQ(from_wx(found->GetItemLabel()), in_language(text, language))
          << name << " in " << language_code(language);
    }
  }
}

// The label test gets its expected value from translate() too, so it would still pass if that gave
// back the English key. These literals would not.
TEST_F(UiLanguageTest, SpanishAndGalicianDifferFromEnglishWhereTheCatalogueSaysSo) {
  apply_ui_language(window_, Language::Spanish);
  EXPECT_EQ(from_wx(frame_.GetTitle()), "Repaso de Velmor");
  EXPECT_EQ(from_wx(frame_.GetMenuBar()->GetMenuLabel(0)), "&Archivo");
  apply_ui_language(window_, Language::Galician);
  EXPECT_EQ(from_wx(frame_.GetMenuBar()->GetMenuLabel(0)), "&Arquivo");
}

TEST_F(UiLanguageTest, RoundTripThroughSpanishAndGalicianRestoresEveryEnglishText) {
  // The baseline is taken after switching to English once, not from the layout as loaded, because
  // the two are not identical.
  apply_ui_language(window_, Language::English);
  const auto english = read_all(window_);
  const auto english_choice = choice_items(window_);
  // The layout's own text is "&Options"; the language switch writes the mnemonic on the i.
  EXPECT_EQ(english.at("menu_options"), "Opt&ions");
  EXPECT_EQ(from_wx(window_.button_ready_edit_card.get()->GetLabel()), "&Edit Selected");

  apply_ui_language(window_, Language::Spanish);
  // Without this, a switch that changed nothing would pass the round trip.
  EXPECT_NE(read_all(window_), english);
  // Goes from Spanish straight to Galician, so the way back to English starts from a window that
  // has been translated twice.
  apply_ui_language(window_, Language::Galician);
  apply_ui_language(window_, Language::English);

  EXPECT_EQ(read_all(window_), english);
  EXPECT_EQ(choice_items(window_), english_choice);
  // read_all() does not cover this button, so its mnemonic and text are checked by hand on both
  // sides of the trip.
  EXPECT_EQ(from_wx(window_.button_ready_edit_card.get()->GetLabel()), "&Edit Selected");
}

TEST_F(UiLanguageTest, LanguageSwitchKeepsTheFilterSelectionAndLeavesTheStatusAlone) {
  // Translating the filter names means changing the entries of the choice, which can easily lose
  // the selection. An index other than the first shows that it is kept, and the count further down
  // shows that no entries were added twice.
  window_.choice_ready_card_filter.get()->SetSelection(4);
  // Status and prompt hold content, not fixed texts, so the switch has to leave them as they are.
  window_.label_status.get()->SetLabel("Deck has 3 cards.");
  window_.text_prompt.get()->ChangeValue("a prompt");

  apply_ui_language(window_, Language::Spanish);

  EXPECT_EQ(window_.choice_ready_card_filter.get()->GetSelection(), 4);
  EXPECT_EQ(window_.choice_ready_card_filter.get()->GetCount(), kReadyCardFilterCount);
  EXPECT_EQ(from_wx(window_.label_status.get()->GetLabel()), "Deck has 3 cards.");
  EXPECT_EQ(from_wx(window_.text_prompt.get()->GetValue()), "a prompt");
  // The item's help string is expected in English although the window is in Spanish at this point.
  EXPECT_EQ(from_wx(item("menu_open_deck")->GetHelp()), "Open a different deck file");
}

TEST_F(UiLanguageTest, MenuEnablementDrivesTheFifteenCardAndDatabaseItems) {
  // One flag of MenuEnablement, as a pointer to member, with the items it alone should enable.
  struct Case {
    bool MenuEnablement::*flag;
    std::vector<std::string_view> items;
  };
  const Case cases[] = {
      {&MenuEnablement::deck_editable,
       {"menu_add_card", "menu_add_card_batch", "menu_scrub_review_database",
        "menu_reclaim_database_space", "menu_edit_deck_properties"}},
      {&MenuEnablement::edit_card, {"menu_edit_card"}},
      {&MenuEnablement::remove_card, {"menu_remove_card"}},
      {&MenuEnablement::toggle_suspension, {"menu_toggle_card_suspension"}},
      {&MenuEnablement::toggle_flag, {"menu_toggle_card_flag"}},
      {&MenuEnablement::review_flagged_cards, {"menu_review_flagged_cards"}},
      {&MenuEnablement::toggle_deferral, {"menu_toggle_card_deferral"}},
      {&MenuEnablement::toggle_reversal, {"menu_toggle_card_reversal"}},
      {&MenuEnablement::toggle_reversal_exclusion, {"menu_toggle_card_reversal_exclusion"}},
      {&MenuEnablement::make_eligible_cards_reversible, {"menu_make_eligible_cards_reversible"}},
      {&MenuEnablement::undo_last_bulk_reversal, {"menu_undo_last_bulk_reversal"}},
  };
  std::vector<std::string_view> all_items;
  for (const Case& c : cases)
    all_items.insert(all_items.end(), c.items.begin(), c.items.end());
  // The first flag drives five items and the other ten drive one each, which makes 15. The check
  // catches a row lost from or added to the table.
  ASSERT_EQ(all_items.size(), 15u);

  for (const Case& c : cases) {
    // Starts from default flags in each round and sets a single one.
    MenuEnablement flags;
    flags.*(c.flag) = true;
    set_card_menu_enablement(window_, flags);
    for (const std::string_view name : all_items) {
      // All 15 items are checked for each flag, not just its own. Since the rounds share one
      // window, this also proves that an item enabled in the round before is disabled again.
      const bool expected = std::ranges::find(c.items, name) != c.items.end();
      EXPECT_EQ(item(name)->IsEnabled(), expected) << name << " with flag of " << c.items[0];
    }
  }
}

// The controls are filled first, so that finding them empty afterwards proves they were cleared
// and had not merely started out empty.
TEST_F(UiLanguageTest, FailedStartShowsTheMessageAndLeavesOnlyTheInertShell) {
  window_.text_cycle_summary.get()->ChangeValue("summary");
  window_.list_ready_cards.get()->Append("a card");
  window_.text_prompt.get()->ChangeValue("prompt");
  window_.text_response.get()->ChangeValue("response");
  window_.text_ready_card_filter.get()->ChangeValue("filter");
  frame_.Show();

  // The path holds an "&", which a label would take for a mnemonic mark unless it is escaped, and
  // the text is long enough that the label may wrap it. unwrapped_label_text() gives back the text
  // to compare with the message.
  const std::string message = "Unable to start review. could not read /decks/a&b.velmor-deck";
  show_startup_failure(window_, message);

  EXPECT_EQ(unwrapped_label_text(*window_.label_status.get()), message);
  EXPECT_TRUE(window_.label_status.get()->IsShown());
  // The array can hold these four together because their handles have the same type.
  for (const auto* text : {&window_.text_cycle_summary, &window_.text_prompt,
                           &window_.text_response, &window_.text_ready_card_filter}) {
    EXPECT_THAT(from_wx(text->get()->GetValue()), IsEmpty()) << from_wx(text->get()->GetName());
  }
  EXPECT_EQ(window_.list_ready_cards.get()->GetCount(), 0u);
  // IsShown() reports a window's own flag, not that of its parents. That is why the panels are
  // listed here and not the buttons inside them.
  const std::vector<wxWindow*> hidden = {window_.panel_start_cycle.get(),
                                         window_.label_ready_cards_heading.get(),
                                         window_.label_ready_card_text_filter.get(),
                                         window_.text_ready_card_filter.get(),
                                         window_.label_ready_card_filter.get(),
                                         window_.choice_ready_card_filter.get(),
                                         window_.label_prompt_heading.get(),
                                         window_.text_prompt.get(),
                                         window_.label_response_heading.get(),
                                         window_.text_response.get(),
                                         window_.button_review_audio.get(),
                                         window_.panel_guess_ratings.get(),
                                         window_.panel_feedback_ratings.get()};
  for (wxWindow* window : hidden) {
    EXPECT_FALSE(window->IsShown()) << from_wx(window->GetName());
  }
  // The audio button is in both lists: it must be hidden and disabled.
  const std::vector<wxWindow*> disabled = {
      window_.button_review_audio.get(),         window_.button_reveal_response.get(),
      window_.button_guess_flag_card.get(),      window_.button_guess_defer_card.get(),
      window_.button_review_flagged_cards.get(), window_.button_start_exam.get(),
      window_.button_feedback_edit_card.get(),   window_.button_feedback_flag_card.get()};
  for (wxWindow* window : disabled) {
    // IsThisEnabled() looks at the control's own state. IsEnabled() would also be false for a
    // control whose parent is disabled, and would not show that the button itself was switched
    // off.
    EXPECT_FALSE(window->IsThisEnabled()) << from_wx(window->GetName());
  }
  // What does not depend on a loaded deck stays usable, so the user can open another deck, change
  // the options, read the help or quit.
  for (const std::string_view name :
       {"menu_open_deck", "menu_recent_decks", "menu_deck_properties", "menu_options",
        "menu_learning_dashboard", "menu_quit", "menu_sort_deck_order", "menu_sort_descending",
        "menu_user_guide", "menu_about"}) {
    wxMenuItem* const found = item(name);
    if (found != nullptr) {  // the Recent Decks entry exists only with recent decks
      EXPECT_TRUE(found->IsEnabled()) << name;
    }
  }
  // These act on a deck or on its cards, and a failed start leaves neither.
  for (const std::string_view name :
       {"menu_add_card", "menu_edit_card", "menu_remove_card", "menu_undo_last_bulk_reversal",
        "menu_edit_deck_properties"}) {
    EXPECT_FALSE(item(name)->IsEnabled()) << name;
  }
}

TEST_F(UiLanguageTest, OperationsSkipControlsThatNoLongerExist) {
  // Destroying a child control deletes it at once, unlike a top-level window, so its handle must
  // report it as gone straight away.
  window_.label_status.get()->Destroy();
  window_.list_ready_cards.get()->Destroy();
  ASSERT_FALSE(window_.label_status.exists());

  // Both operations touch the two destroyed controls. The checks below look at controls that
  // remain, which shows that the work went on past the missing ones.
  show_startup_failure(window_, "Unable to start review. gone");
  apply_ui_language(window_, Language::Spanish);

  EXPECT_FALSE(window_.panel_guess_ratings.get()->IsShown());
  EXPECT_EQ(from_wx(window_.button_feedback_ratings[0].get()->GetLabel()),
            tr(Language::Spanish, "1. Again"));
}

TEST_F(UiLanguageTest, ErrorBoxIsModalWithOneOkButtonAndTheErrorIcon) {
  // Has to exist before the box is opened, since it is what records the dialog's class, texts and
  // style.
  testing::DialogRecorder recorder;
  show_error_box(&frame_, "Could not save view", "disk full");
  ASSERT_EQ(recorder.dialogs().size(), 1u);
  const testing::RecordedDialog& box = recorder.dialogs().front();
  EXPECT_EQ(box.class_name, "wxMessageDialog");
  EXPECT_EQ(box.caption, "Could not save view");
  EXPECT_EQ(box.message, "disk full");
  // Masks out the button bits and compares them as a whole, so an extra Cancel or Yes/No pair
  // would fail, not just a missing OK.
  EXPECT_EQ(box.style & (wxOK | wxCANCEL | wxYES_NO), wxOK);
  EXPECT_EQ(box.style & wxICON_MASK, wxICON_ERROR);
}

}  // namespace
}  // namespace velmor
