// The user guides in three languages: well-formed self-contained XHTML with its language, the
// same sections in the same order in each, links that resolve, every marked interface text one
// the program shows in that language, every key of the key table bound as the table says, every
// file name the name the program builds, and copies beside the built executable.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cctype>
#include <filesystem>
#include <map>
#include <optional>
#include <regex>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

#include <wx/control.h>
#include <wx/defs.h>
#include <wx/frame.h>
#include <wx/xml/xml.h>

#include "app/files/backups.hpp"
#include "app/files/review_db_backup.hpp"
#include "app/study/reports.hpp"
#include "store/store.hpp"
#include "support/dialog_driver.hpp"
#include "support/temp_dir.hpp"
#include "texts/catalogue.hpp"
#include "texts/messages.hpp"
#include "ui/dialogs/card_editor_dialog.hpp"
#include "ui/dialogs/deck_properties_dialog.hpp"
#include "ui/dialogs/exam_grade_dialog.hpp"
#include "ui/dialogs/exam_question_dialog.hpp"
#include "ui/dialogs/exam_setup_dialog.hpp"
#include "ui/dialogs/exam_summary_dialog.hpp"
#include "ui/dialogs/stats_dialog.hpp"
#include "ui/model/dialog_keys.hpp"
#include "ui/model/main_window_input_model.hpp"
#include "ui/model/review_keys_model.hpp"
#include "ui/toolkit/wx_text.hpp"

namespace velmor {
namespace {

// Names a guide and its language. The tests load it through read_guide(), which gathers a
// GuideFacts in one walk over the document, and then hold those facts against the catalogue, the
// key functions, real dialogs and the names the program builds.
struct Guide {
  std::string_view file;
  // Serves both as the expected lang attribute of the document and as the language given to
  // translate().
  std::string_view code;
};
constexpr Guide kGuides[] = {
    {"user-guide.html", "en"}, {"user-guide-es.html", "es"}, {"user-guide-gl.html", "gl"}};

// One row of a key table: the keys as the guide writes them, what the row says they are bound
// to (its data-bound attribute), and the interface texts of its action cell.
struct KeyRow {
  std::string keys;
  // Holds "menu", "escape", or claims separated by spaces. A claim is a place, a colon and one or
  // more actions separated by commas, such as "pass-guess:defer".
  std::string bound;
  std::vector<std::string> labels;
};

// A file name the guide gives, with the kind of file it names (its data-kind attribute).
struct FileName {
  // Must be one of the keys of the map that built_names() returns.
  std::string kind;
  std::string text;
};

// What a guide holds that the test compares.
struct GuideFacts {
  std::string lang;
  // Kept in document order with repeats, so that duplicates can be found and the guides compared
  // position by position.
  std::vector<std::string> ids;
  std::vector<std::string> sections;
  std::vector<std::string> links;
  // Holds the marked texts of the whole guide, those in the key table included.
  std::vector<std::string> marked;
  std::vector<std::string> forbidden;  // script elements and links leaving the file
  std::vector<KeyRow> key_rows;
  std::vector<FileName> file_names;
};

// Joins the text of the node and everything nested in it, in document order and with whitespace
// untouched. A marked text that is broken over two lines in the guide would therefore not match
// the program's text.
std::string text_of(const wxXmlNode& node) {
  std::string text;
  for (const wxXmlNode* child = node.GetChildren(); child != nullptr; child = child->GetNext()) {
    text += child->GetType() == wxXML_ELEMENT_NODE ? text_of(*child) : from_wx(child->GetContent());
  }
  return text;
}

// Gives an empty string when the attribute is absent, so callers that must tell absent from empty
// ask HasAttribute() first.
std::string attribute(const wxXmlNode& node, std::string_view name) {
  return from_wx(node.GetAttribute(to_wx(name)));
}

// Leaves out text nodes. The line breaks and indentation between table cells are nodes too, and
// would upset the cell count in key_row().
std::vector<const wxXmlNode*> element_children(const wxXmlNode& node) {
  std::vector<const wxXmlNode*> children;
  for (const wxXmlNode* child = node.GetChildren(); child != nullptr; child = child->GetNext()) {
    if (child->GetType() == wxXML_ELEMENT_NODE) {
      children.push_back(child);
    }
  }
  return children;
}

// Checks the node itself before its children, so a cell that is marked as a whole counts as well
// as marks nested deeper in it.
void collect_marked(const wxXmlNode& node, std::vector<std::string>& marked) {
  if (node.GetType() != wxXML_ELEMENT_NODE) {
    return;
  }
  if (attribute(node, "class") == "ui") {
    marked.push_back(text_of(node));
  }
  for (const wxXmlNode* child : element_children(node)) {
    collect_marked(*child, marked);
  }
}

KeyRow key_row(const wxXmlNode& row) {
  KeyRow key;
  key.bound = attribute(row, "data-bound");
  const std::vector<const wxXmlNode*> cells = element_children(row);
  // The first cell holds the keys and the third the action. A row of another shape keeps empty
  // keys and labels, which later fail to parse as a key or to name a dialog, so it can't pass
  // unnoticed.
  if (cells.size() == 3) {
    key.keys = text_of(*cells[0]);
    collect_marked(*cells[2], key.labels);
  }
  return key;
}

// Visits a node before its children, so all lists come out in document order. The tests are not
// exclusive: a section with an id lands in both ids and sections, and a marked text in a key row
// goes into that row's labels and, when the walk comes to it, into marked as well.
void collect(const wxXmlNode& node, GuideFacts& facts) {
  if (node.GetType() != wxXML_ELEMENT_NODE) {
    return;
  }
  const std::string name = from_wx(node.GetName());
  if (node.HasAttribute("id")) {
    facts.ids.push_back(attribute(node, "id"));
  }
  if (name == "section") {
    facts.sections.push_back(attribute(node, "id"));
  }
  // Each of these elements can pull in content from outside the document, which a self-contained
  // guide must not need.
  if (name == "script" || name == "link" || name == "img" || name == "iframe") {
    facts.forbidden.push_back(name);
  }
  if (name == "a" && node.HasAttribute("href")) {
    // A target such as "#contents" stays within the page and is kept as a link, with its "#". Any
    // other target counts as leaving the file.
    const std::string href = attribute(node, "href");
    (href.starts_with("#") ? facts.links : facts.forbidden).push_back(href);
  }
  if (attribute(node, "class") == "ui") {
    facts.marked.push_back(text_of(node));
  }
  if (name == "tr" && node.HasAttribute("data-bound")) {
    facts.key_rows.push_back(key_row(node));
  }
  if (attribute(node, "class") == "file-name") {
    facts.file_names.push_back({attribute(node, "data-kind"), text_of(node)});
  }
  for (const wxXmlNode* child : element_children(node)) {
    collect(*child, facts);
  }
}

// Uses EXPECT because the function returns a value, which ASSERT does not allow. A guide that
// fails to load gives empty facts, which then also miss the minimum counts in the tests.
GuideFacts read_guide(const std::filesystem::path& path) {
  wxXmlDocument document;
  EXPECT_TRUE(document.Load(to_wx(path.string()), "UTF-8")) << path;
  GuideFacts facts;
  if (document.IsOk()) {
    facts.lang = attribute(*document.GetRoot(), "lang");
    collect(*document.GetRoot(), facts);
  }
  return facts;
}

GuideFacts read_guide(const Guide& guide) {
  return read_guide(std::filesystem::path(VELMOR_DOCS_SOURCE_DIR) / guide.file);
}

// A label as the window shows it: no mnemonic marks, no accelerator after a tab.
std::string shown(std::string_view label) {
  // "&Open Deck\tCtrl-O" becomes "Open Deck". Without a tab, find() gives npos and substr() takes
  // the whole label.
  std::string text(label.substr(0, label.find('\t')));
  std::erase(text, '&');
  return text;
}

// Takes in the whole catalogue, so a marked text counts as the program's own when it equals any
// entry in that language, whichever window shows it.
std::set<std::string> shown_texts(std::string_view code) {
  std::set<std::string> texts;
  for (const CatalogueEntry& entry : catalogue_entries()) {
    texts.insert(shown(translate(code, entry.english)));
  }
  return texts;
}

// Returns at least one part: empty text gives one empty string, and a separator at the end gives
// an empty last part. The separator must not be empty, or the search would stay at the same place
// for ever.
std::vector<std::string> split(std::string_view text, std::string_view separator) {
  std::vector<std::string> parts;
  std::size_t start = 0;
  while (true) {
    const std::size_t end = text.find(separator, start);
    // On the last part end is npos, and substr() cuts the oversized length back to the end of the
    // text.
    parts.emplace_back(text.substr(start, end - start));
    if (end == std::string_view::npos) {
      return parts;
    }
    start = end + separator.size();
  }
}

// ---- Keys as a guide names them --------------------------------------------------------------

// One key with its modifiers; `name` is the toolkit's accelerator name ("O", "Delete", "F5").
struct Key {
  bool ctrl = false;
  bool alt = false;
  bool shift = false;
  std::string name;
  int code = 0;        // the key code the toolkit reports
  char32_t typed = 0;  // the character it types without Control, 0 for none

  // Writes the modifiers in a fixed order with hyphens, because the result is compared letter for
  // letter with the part after the tab in the menu texts: Ctrl+O in a guide becomes "Ctrl-O".
  std::string accelerator() const {
    return std::string(ctrl ? "Ctrl-" : "") + (alt ? "Alt-" : "") + (shift ? "Shift-" : "") + name;
  }
};

// The names of the keys that are not one character, in the words of each guide.
struct KeyWords {
  std::string_view code;
  std::string_view shift, space, del, enter;
};
// Lists just the words that vary. Ctrl, Alt, Tab, Esc and F5 are written alike in the three guides
// and are spelled out in parse_key().
constexpr KeyWords kKeyWords[] = {{"en", "Shift", "Space", "Delete", "Enter"},
                                  {"es", "Mayús", "Espacio", "Supr", "Intro"},
                                  {"gl", "Maiús", "Espazo", "Supr", "Intro"}};

const KeyWords& key_words(std::string_view code) {
  for (const KeyWords& words : kKeyWords) {
    if (words.code == code) {
      return words;
    }
  }
  // A language without a row here is a mistake in the test's own tables, so it stops the test
  // rather than counting as an unknown key.
  throw std::invalid_argument("no key words for " + std::string(code));
}

// Splits at "+", takes the last part as the key and those before it as modifiers. "Ctrl+O" gives
// ctrl set, name "O", code 'O' and typed 0, while a plain "3" gives typed '3'. An unknown modifier
// or key gives nullopt, which is also how a key name from another language is caught.
std::optional<Key> parse_key(std::string_view code, std::string_view text) {
  const KeyWords& words = key_words(code);
  Key key;
  std::vector<std::string> parts = split(text, "+");
  // Copied before pop_back() destroys the element it comes from.
  const std::string base = parts.back();
  parts.pop_back();
  for (const std::string& modifier : parts) {
    if (modifier == "Ctrl") {
      key.ctrl = true;
    } else if (modifier == "Alt") {
      key.alt = true;
    } else if (modifier == words.shift) {
      key.shift = true;
    } else {
      return std::nullopt;
    }
  }
  // Works on the key in the enclosing function through a reference, so the modifiers parsed above
  // are part of what it returns.
  const auto special = [&](std::string name, int key_code, char32_t typed) {
    key.name = std::move(name);
    key.code = key_code;
    key.typed = typed;
    return key;
  };
  if (base == words.space)
    return special("Space", WXK_SPACE, U' ');
  if (base == words.del)
    return special("Delete", WXK_DELETE, 0);
  if (base == words.enter)
    return special("Enter", WXK_RETURN, 0);
  if (base == "Tab")
    return special("Tab", WXK_TAB, 0);
  if (base == "Esc")
    return special("Esc", WXK_ESCAPE, 0);
  if (base == "F5")
    return special("F5", WXK_F5, 0);
  // A length of one byte shuts out accented letters, which take two or more in UTF-8. The cast
  // matters because isalnum() is undefined for negative char values.
  if (base.size() == 1 && std::isalnum(static_cast<unsigned char>(base[0]))) {
    const char upper = static_cast<char>(std::toupper(static_cast<unsigned char>(base[0])));
    const char lower = static_cast<char>(std::tolower(static_cast<unsigned char>(base[0])));
    // The toolkit reports a letter key by its capital, while the typed character is the small
    // letter. With Control held nothing is typed, so that is 0.
    return special(std::string(1, upper), upper, key.ctrl ? 0 : static_cast<char32_t>(lower));
  }
  return std::nullopt;
}

// The keys of a key cell: "Ctrl+O, Ctrl+N" is two keys, "1 … 4" the four digits.
std::vector<Key> parse_keys(std::string_view code, std::string_view text) {
  std::vector<Key> keys;
  for (const std::string& part : split(text, ", ")) {
    const std::vector<std::string> range = split(part, " … ");
    // A range needs a single character on each side. "1 … 4" runs from '1' to '4' and gives four
    // keys; any other part is read as one key.
    if (range.size() == 2 && range[0].size() == 1 && range[1].size() == 1) {
      for (char digit = range[0][0]; digit <= range[1][0]; ++digit) {
        keys.push_back(parse_key(code, std::string(1, digit)).value());
      }
      continue;
    }
    // An unknown key is reported and left out, so the remaining keys of the cell are still
    // checked.
    const std::optional<Key> key = parse_key(code, part);
    EXPECT_TRUE(key.has_value()) << "no such key: " << part;
    if (key) {
      keys.push_back(*key);
    }
  }
  return keys;
}

// ---- What the program binds a key to, in the words of the data-bound attributes -------------

std::string review_action_name(ReviewKeyAction action) {
  switch (action.action) {
    case ReviewAction::ToggleFlag:
      return "flag";
    case ReviewAction::DeferCard:
      return "defer";
    case ReviewAction::ToggleAudio:
      return "audio";
    case ReviewAction::EditCard:
      return "edit";
    case ReviewAction::RevealResponse:
      return "reveal";
    case ReviewAction::EndPass:
      return "end-pass";
    case ReviewAction::Rate:
      return "rate";
    case ReviewAction::None:
      return "";
  }
  return "";
}

std::string review_key_bound(ReviewKeyContext context, const Key& key) {
  // The model takes "no character" as nullopt, while Key stores it as 0.
  const std::optional<char32_t> typed = key.typed ? std::optional(key.typed) : std::nullopt;
  const ReviewKeyAction action = map_review_key(context, typed, key.code, key.ctrl);
  // A digit rates with its own grade.
  if (action.action == ReviewAction::Rate && key.name != std::to_string(action.argument + 1)) {
    return "rate " + std::to_string(action.argument + 1);
  }
  return review_action_name(action);
}

// Shift is not handed on, so a row for the list can't tell a key with Shift from the same key
// without it.
std::string ready_list_key_bound(const Key& key) {
  switch (
      ready_list_key_action({key.code, static_cast<std::uint32_t>(key.typed), key.ctrl, key.alt})) {
    case ReadyListKeyAction::RemoveCard:
      return "remove";
    case ReadyListKeyAction::ToggleSuspension:
      return "suspend";
    case ReadyListKeyAction::ToggleFlag:
      return "flag";
    case ReadyListKeyAction::ToggleDeferral:
      return "defer";
    case ReadyListKeyAction::ToggleReversal:
      return "reverse";
    case ReadyListKeyAction::ShowCardDetails:
      return "details";
    case ReadyListKeyAction::None:
      return "";
  }
  return "";
}

DialogKey dialog_key(const Key& key) {
  return {key.code, static_cast<std::uint32_t>(key.typed), key.ctrl, key.shift, key.alt};
}

// both_filled tells whether prompt and response both have text, which can change what the same key
// does in the response field.
std::string batch_key_bound(BatchField field, const Key& key, bool both_filled) {
  switch (batch_key_action(field, dialog_key(key), both_filled)) {
    case BatchKeyAction::AddCard:
      return "add";
    case BatchKeyAction::FocusPrompt:
      return "prompt";
    case BatchKeyAction::PassOn:
      return "";
  }
  return "";
}

// Asked as if the question had audio, since the audio key could otherwise not be seen to do
// anything.
std::string exam_answer_key_bound(const Key& key) {
  switch (exam_answer_key_action(dialog_key(key), /*audio_offered=*/true)) {
    case ExamKeyAction::ToggleAudio:
      return "audio";
    case ExamKeyAction::Submit:
      return "submit";
    // A key that is swallowed and one that is passed on both count as bound to nothing.
    case ExamKeyAction::Consume:
    case ExamKeyAction::PassOn:
      return "";
  }
  return "";
}

std::string grade_key_bound(const Key& key) {
  switch (grade_key_action(dialog_key(key))) {
    case GradeKeyAction::Yes:
      return "yes";
    case GradeKeyAction::No:
      return "no";
    case GradeKeyAction::PassOn:
      return "";
  }
  return "";
}

// What the key does in that place; "?" for a place the test does not know.
std::string key_bound(std::string_view where, const Key& key) {
  if (where == "pass-guess")
    return review_key_bound(kAwaitingGuessKeyContext, key);
  if (where == "pass-response") {
    // The same in every phase after the response is shown (after each guess or none).
    const std::string bound = review_key_bound(0, key);
    // Context 0 is compared with contexts 1 to 4. If one of them differs, the returned text
    // matches no action word, so a guide can't describe such a key with a single claim.
    for (ReviewKeyContext guess = 1; guess <= 4; ++guess) {
      if (review_key_bound(guess, key) != bound)
        return "differs by guess";
    }
    return bound;
  }
  if (where == "list")
    return ready_list_key_bound(key);
  if (where == "ready")
    return is_refresh_key(key.code) ? "refresh" : "";
  if (where == "exam-answer")
    return exam_answer_key_bound(key);
  if (where == "exam-grade")
    return grade_key_bound(key);
  if (where == "batch-prompt")
    return batch_key_bound(BatchField::Prompt, key, true);
  if (where == "batch-response")
    return batch_key_bound(BatchField::Response, key, true);
  if (where == "batch-response-filled")
    return batch_key_bound(BatchField::Response, key, true);
  // The same field and key as above, but with a field still empty, so a guide can state both
  // outcomes in one row.
  if (where == "batch-response-unfilled")
    return batch_key_bound(BatchField::Response, key, false);
  return "?";
}

// Every menu item whose shown text is the label ends in the key's accelerator, and one does.
void expect_menu_key(std::string_view code, const Key& key, std::string_view label) {
  // A set, so several catalogue entries with the same label and accelerator count once. Two
  // different accelerators for one label, or none at all, fail the match below.
  std::set<std::string> suffixes;
  for (const CatalogueEntry& entry : catalogue_entries()) {
    const std::string_view text = translate(code, entry.english);
    const std::size_t tab = text.find('\t');
    // Entries without a tab have no accelerator, so a button with the same words as the menu item
    // does not count.
    if (tab != std::string_view::npos && shown(text) == label) {
      suffixes.insert(std::string(text.substr(tab + 1)));
    }
  }
  EXPECT_THAT(suffixes, ::testing::ElementsAre(key.accelerator()))
      << '"' << label << "\" is not bound to " << key.accelerator();
}

// Checks a row of the key table against the program. For "menu" the keys and the marked labels are
// paired by position. Otherwise each claim is taken apart and tried for all keys of the row, so a
// row may name several places at once.
void expect_row_bound(std::string_view code, const KeyRow& row) {
  SCOPED_TRACE(row.keys);
  const std::vector<Key> keys = parse_keys(code, row.keys);
  ASSERT_FALSE(keys.empty());
  if (row.bound == "menu") {
    ASSERT_EQ(keys.size(), row.labels.size()) << "one menu item per key";
    for (std::size_t i = 0; i < keys.size(); ++i) {
      expect_menu_key(code, keys[i], row.labels[i]);
    }
    return;
  }
  for (const std::string& claim : split(row.bound, " ")) {
    const std::vector<std::string> where_what = split(claim, ":");
    ASSERT_EQ(where_what.size(), 2u) << claim;
    const std::vector<std::string> actions = split(where_what[1], ",");
    // One action stands for all the keys, as "rate" does for "1 … 4". Otherwise there must be one
    // action per key, in the same order.
    ASSERT_TRUE(actions.size() == 1 || actions.size() == keys.size()) << claim;
    for (std::size_t i = 0; i < keys.size(); ++i) {
      EXPECT_EQ(key_bound(where_what[0], keys[i]), actions[actions.size() == 1 ? 0 : i])
          << keys[i].accelerator() << " in " << where_what[0];
    }
  }
}

// ---- Escape in the dialogs --------------------------------------------------------------------

// Each dialog's title with the text of the button that Escape presses, from the dialogs shown
// for real in the language.
std::map<std::string, std::string> escape_buttons(Language language) {
  testing::TempDir folder;
  const Path deck = folder / "words.velmor-deck";
  const Path database = folder / "words.reviews.sqlite3";
  wxFrame* const frame = new wxFrame(nullptr, wxID_ANY, "Velmor Review");
  std::map<std::string, std::string> escapes;
  testing::DialogDriver driver;
  const auto record_and_escape = [&escapes](wxDialog& dialog) {
    const auto* const button =
        dynamic_cast<const wxControl*>(dialog.FindWindow(dialog.GetEscapeId()));
    // GetLabelText() drops the mnemonic marks, as the guides do. A dialog whose escape id leads to
    // no control is noted with an empty label.
    escapes[from_wx(dialog.GetTitle())] = button ? from_wx(button->GetLabelText()) : "";
    testing::press_escape(dialog);
  };
  // The scripts are queued first because the calls below are modal and return only once their
  // dialog has closed. There must be as many scripts as dialogs opened below.
  for (int i = 0; i < 8; ++i) {
    driver.then(record_and_escape);
  }
  const ExamQuestion question{"card:1", "France", "Paris"};
  const ExamAnswer answer{"card:1", "France", "Paris", "Lyon"};
  run_exam_question_dialog(frame, language, question, 1, 1, ReviewAudioPolicy::Off, std::nullopt);
  run_exam_grade_dialog(frame, language, answer);
  run_exam_inexact_review_dialog(frame, language, answer);
  run_review_statistics_dialog(frame, language, ReviewPassSummary{}, deck, database);
  run_exam_summary_dialog(frame, language, "", deck, database, 0, 0);
  static_cast<void>(run_exam_setup_dialog(frame, language, 1));
  static_cast<void>(run_card_editor_dialog(frame, language, std::nullopt));
  static_cast<void>(run_deck_properties_dialog(frame, language, EditedDeckHeader{}));
  // A script left over means that one of the dialogs never appeared.
  EXPECT_EQ(driver.scripts_left(), 0u);
  frame->Destroy();
  testing::process_pending_events();
  return escapes;
}

// The Escape row names dialogs, each followed by its button, then the buttons of the others.
void expect_escape_row(std::string_view code, const KeyRow& row) {
  const std::map<std::string, std::string> escapes = escape_buttons(parse_language_code(code));
  std::set<std::string> named;
  std::set<std::string> others;
  for (std::size_t i = 0; i < row.labels.size(); ++i) {
    const auto found = escapes.find(row.labels[i]);
    // A title at the very end has no button after it, so it is not read as a pair and falls in
    // with the others.
    if (found != escapes.end() && i + 1 < row.labels.size()) {
      EXPECT_EQ(row.labels[i + 1], found->second) << "Escape in " << found->first;
      named.insert(found->first);
      // Steps over the button just compared, so it is not also counted among the others.
      ++i;
    } else {
      others.insert(row.labels[i]);
    }
  }
  // The row must name at least one dialog; otherwise a list of bare button names would do.
  EXPECT_FALSE(named.empty());
  for (const auto& [title, button] : escapes) {
    // A dialog the row leaves out must still have its button mentioned, so a new dialog with a
    // different Escape button makes the guide fail.
    if (!named.contains(title)) {
      EXPECT_TRUE(others.contains(button)) << "Escape in " << title << " is " << button;
    }
  }
}

// ---- File names ---------------------------------------------------------------------------------

// The sample deck every file name in the guides is built for, and the minute of the reports.
constexpr std::string_view kSampleDeck = "words.velmor-deck";
// Month, day, hour and minute are 04, 05, 17 and 09, all different, so a guide that swaps two of
// them can't match by chance.
constexpr std::int64_t kReportTime = 1933175370;  // 2031-04-05 17:09:30 UTC

struct Placeholder {
  std::string_view code;
  // Matched with their case and accents as written, so "AÑO" and "ANO" are separate words.
  std::vector<std::string_view> words;  // in the guide's language
  // Inserted into the expression as it stands, so it may hold regular expression syntax, as the
  // hash entry does.
  std::string_view pattern;             // what the word stands for
};

// What a guide's upper-case words stand for in a name; "…" is the 16-digit database hash.
const std::vector<Placeholder>& placeholders() {
  // The first match wins, so a word that begins another word of the same language has to come
  // after the longer one.
  static const std::vector<Placeholder> table = {
      {"en", {"NAME"}, "words"},     {"es", {"NOMBRE"}, "words"},   {"gl", {"NOME"}, "words"},
      {"en", {"YEAR"}, "2031"},      {"es", {"AÑO"}, "2031"},       {"gl", {"ANO"}, "2031"},
      {"en", {"MONTH"}, "04"},       {"es", {"MES"}, "04"},         {"gl", {"MES"}, "04"},
      {"en", {"DAY"}, "05"},         {"es", {"DÍA"}, "05"},         {"gl", {"DÍA"}, "05"},
      {"en", {"HOUR"}, "17"},        {"es", {"HORA"}, "17"},        {"gl", {"HORA"}, "17"},
      {"en", {"MINUTE"}, "09"},      {"es", {"MINUTO"}, "09"},      {"gl", {"MINUTO"}, "09"},
      {"en", {"…"}, "[0-9a-f]{16}"}, {"es", {"…"}, "[0-9a-f]{16}"}, {"gl", {"…"}, "[0-9a-f]{16}"},
  };
  return table;
}

// Builds an expression for one name in a guide. In English
// "NAME-YEAR-MONTH-DAY-HOUR-MINUTE-exam.txt" becomes "words-2031-04-05-17-09-exam\.txt". Words of
// the guide's own language are replaced, and another language's words stay literal and so fail to
// match.
std::regex name_pattern(std::string_view code, std::string_view text) {
  std::string pattern;
  std::size_t at = 0;
  while (at < text.size()) {
    bool replaced = false;
    for (const Placeholder& placeholder : placeholders()) {
      for (const std::string_view word : placeholder.words) {
        if (placeholder.code == code && text.substr(at).starts_with(word)) {
          pattern += placeholder.pattern;
          at += word.size();
          replaced = true;
          break;
        }
      }
      // The break above leaves just the inner loop. This one stops the search through the table,
      // so the new position is tried from the first placeholder again.
      if (replaced)
        break;
    }
    if (replaced)
      continue;
    const char c = text[at++];
    // Characters with a meaning in an expression are escaped, so the dot before an extension
    // matches a dot and nothing else. Bytes of accented letters pass through unchanged.
    if (std::string_view(".^$|()[]{}*+?\\/").find(c) != std::string_view::npos) {
      pattern += '\\';
    }
    pattern += c;
  }
  return std::regex(pattern);
}

// The name the program builds for each kind of file, for the sample deck in a fresh folder.
std::map<std::string, std::string> built_names(const testing::TempDir& folder) {
  const Path deck = folder / kSampleDeck;
  const Path database = review_database_path_for_deck(deck);
  const std::string base = report_file_base_name(deck);
  const std::string stamp = report_file_stamp(kReportTime);
  const auto report = [&](ReportKind kind) {
    // The path depends on what is already in the folder, so calling this again after a file was
    // written can give a different name.
    return unique_report_path(folder.path(), base + std::string(report_file_suffix(kind)), stamp);
  };
  std::map<std::string, std::string> names = {
      {"deck-backup", deck_backup_file_name(7, deck, folder.path()).filename().string()},
      {"review-database", database.filename().string()},
      {"review-database-backup", review_db_backup_file_name(database)},
      {"review-report", report(ReportKind::Review).filename().string()},
      {"exam-report", report(ReportKind::Exam).filename().string()},
      {"dashboard-report", report(ReportKind::LearningDashboard).filename().string()},
  };
  // Has to come after the map is filled. With the first name now taken, the next call gives the
  // name of a second report in the same minute; written any earlier, this file would change
  // "review-report" itself.
  testing::write_file(report(ReportKind::Review), "an earlier report in the same minute");
  names["second-review-report"] = report(ReportKind::Review).filename().string();
  return names;
}

// ---- The tests ----------------------------------------------------------------------------------

TEST(UserGuides, ShareTheirSectionsAndMarkOnlyTheProgramsOwnTexts) {
  std::vector<std::string> first_ids;
  std::vector<std::string> first_sections;
  for (const Guide& guide : kGuides) {
    SCOPED_TRACE(guide.file);
    const GuideFacts facts = read_guide(guide);
    EXPECT_EQ(facts.lang, guide.code);
    EXPECT_THAT(facts.forbidden, ::testing::IsEmpty());
    const std::set<std::string> ids(facts.ids.begin(), facts.ids.end());
    // The set drops repeats, so a smaller size means that an id occurs twice.
    EXPECT_EQ(ids.size(), facts.ids.size()) << "an id repeats";
    // This and the minimum for marked texts keep the comparisons from passing on a guide in which
    // little or nothing was found.
    EXPECT_GE(facts.sections.size(), 10u);
    for (const std::string& link : facts.links) {
      // substr(1) takes off the "#" to get the id.
      EXPECT_TRUE(ids.contains(link.substr(1))) << link;
    }
    // The contents list every section in the order they come.
    std::vector<std::string> listed;
    for (const std::string& link : facts.links) {
      // Links back to the contents are left out. All other links must equal the list of sections
      // exactly, so one more link to a section from within the text would break the comparison.
      if (link != "#contents") {
        listed.push_back(link.substr(1));
      }
    }
    EXPECT_EQ(listed, facts.sections);
    // The first guide sets the pattern, and the ones after it must have the same ids and sections
    // in the same order.
    if (first_ids.empty()) {
      first_ids = facts.ids;
      first_sections = facts.sections;
    } else {
      EXPECT_EQ(facts.ids, first_ids);
      EXPECT_EQ(facts.sections, first_sections);
    }
    const std::set<std::string> program_texts = shown_texts(guide.code);
    EXPECT_GE(facts.marked.size(), 50u);
    for (const std::string& text : facts.marked) {
      EXPECT_TRUE(program_texts.contains(text)) << '"' << text << "\" is not shown by the program";
    }
  }
}

TEST(UserGuides, EveryKeyOfTheKeyTableIsBoundAsItSays) {
  for (const Guide& guide : kGuides) {
    SCOPED_TRACE(guide.file);
    const GuideFacts facts = read_guide(guide);
    EXPECT_GE(facts.key_rows.size(), 15u);
    bool escape_listed = false;
    for (const KeyRow& row : facts.key_rows) {
      // The Escape row describes buttons in dialogs rather than key functions, so it has a check
      // of its own and must occur in each guide.
      if (row.bound == "escape") {
        escape_listed = true;
        expect_escape_row(guide.code, row);
      } else {
        expect_row_bound(guide.code, row);
      }
    }
    EXPECT_TRUE(escape_listed);
  }
}

TEST(UserGuides, EveryFileNameIsTheOneTheProgramBuilds) {
  for (const Guide& guide : kGuides) {
    SCOPED_TRACE(guide.file);
    // A new folder for each guide, because built_names() leaves a report in it that would change
    // the names built next.
    testing::TempDir folder;
    const std::map<std::string, std::string> built = built_names(folder);
    std::set<std::string> kinds;
    // The loop holds on to the whole temporary GuideFacts while it runs over this member.
    for (const FileName& name : read_guide(guide).file_names) {
      kinds.insert(name.kind);
      const auto found = built.find(name.kind);
      // Ends the test here, since the next line dereferences the iterator.
      ASSERT_NE(found, built.end()) << "no file kind " << name.kind;
      EXPECT_TRUE(std::regex_match(found->second, name_pattern(guide.code, name.text)))
          << name.text << " does not match " << found->second;
    }
    // The other direction: a kind of file the program builds but the guide never names is an error
    // as well.
    for (const auto& [kind, name] : built) {
      EXPECT_TRUE(kinds.contains(kind)) << "the guide gives no " << kind << " name";
    }
  }
}

TEST(UserGuides, LieBesideTheExecutable) {
  for (const Guide& guide : kGuides) {
    const std::filesystem::path copy =
        std::filesystem::path(VELMOR_EXECUTABLE_DIR) / "docs" / guide.file;
    ASSERT_TRUE(std::filesystem::exists(copy)) << copy;
    // Compares the contents, so a stale copy left beside the executable fails, not just a missing
    // one.
    EXPECT_EQ(testing::read_file(copy),
              testing::read_file(std::filesystem::path(VELMOR_DOCS_SOURCE_DIR) / guide.file));
  }
}

// Tries the helpers on wrong input. If shown_texts(), key_bound() or name_pattern() became too
// lenient, the tests above would pass whatever the guides say, and this one would fail.
TEST(UserGuides, TheChecksCatchAGuideThatDrifts) {
  const std::set<std::string> spanish = shown_texts("es");
  EXPECT_TRUE(spanish.contains("Iniciar examen"));
  EXPECT_FALSE(spanish.contains("Start Exam"));  // an English label in the Spanish guide
  EXPECT_TRUE(spanish.contains("Abrir mazo"));   // "&Open Deck\tCtrl-O" as the menu shows it

  // The Spanish Open Deck is Ctrl+A, and Ctrl+D does not defer once the response is shown.
  const Key ctrl_o = parse_key("es", "Ctrl+O").value();
  const Key ctrl_a = parse_key("es", "Ctrl+A").value();
  EXPECT_EQ(ctrl_a.accelerator(), "Ctrl-A");
  EXPECT_NE(ctrl_o.accelerator(), ctrl_a.accelerator());
  // The same key in two places: it defers a card while the guess is awaited and does nothing after
  // the response is shown.
  EXPECT_EQ(key_bound("pass-response", parse_key("en", "Ctrl+D").value()), "");
  EXPECT_EQ(key_bound("pass-guess", parse_key("en", "Ctrl+D").value()), "defer");
  EXPECT_EQ(key_bound("pass-guess", parse_key("en", "3").value()), "rate");
  EXPECT_FALSE(parse_key("en", "Supr").has_value());  // a Spanish key name in the English guide

  // The review-database backup ends in the database's whole stem, and the kind of a report
  // comes before its stamp.
  testing::TempDir folder;
  const std::map<std::string, std::string> built = built_names(folder);
  EXPECT_FALSE(std::regex_match(built.at("review-database-backup"),
                                name_pattern("en", "review-db-…-words.sqlite3")));
  EXPECT_FALSE(std::regex_match(built.at("exam-report"),
                                name_pattern("en", "NAME-YEAR-MONTH-DAY-HOUR-MINUTE-exam.txt")));
  // Swapping day and year asks for "words-05-04-2031-17-09.txt", while the built name has the year
  // first.
  EXPECT_FALSE(std::regex_match(built.at("review-report"),
                                name_pattern("en", "NAME-DAY-MONTH-YEAR-HOUR-MINUTE.txt")));
}

}  // namespace
}  // namespace velmor
