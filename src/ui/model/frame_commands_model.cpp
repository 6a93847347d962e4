/*
 * Maps posted menu ids to commands and runs each command against the shared state and the window
 * interface. A command copies what it needs from the state, lets go of it, runs its dialog, and
 * only then takes the state for writing; holding it across a dialog would block the timers that
 * run in the dialog's modal loop. Most failures end in an error box, and changes end in a refresh
 * or redraw. The two templates share this sequence among the bulk reversal and the database
 * commands.
 */
#include "ui/model/frame_commands_model.hpp"

#include <array>
#include <filesystem>
#include <system_error>

#include "app/cards/bulk_reversal.hpp"
#include "app/cards/deck_maintenance.hpp"
#include "app/files/app_config.hpp"
#include "app/state/ready_rows.hpp"
#include "app/study/dashboard_data.hpp"
#include "platform/expected.hpp"
#include "texts/deck_info.hpp"
#include "texts/message_builders.hpp"
#include "texts/time_format.hpp"
#include "ui/model/main_window_actions_model.hpp"

namespace velmor {
namespace {

using Command = FrameCommand;
// Both ends count: 32029 - 32001 + 1 = 29 entries. std::array accepts a shorter list and fills the
// rest with value 0, which is OpenDeck, so a forgotten row would shift the later commands without
// a compile error.
constexpr std::size_t kTableSize = MenuCommandTable::kLastId - MenuCommandTable::kFirstId + 1;

// Indexed by id - 32001; entries outside the mask are never read.
constexpr std::array<Command, kTableSize> kCommands = {
    Command::RestoreFromTray,  // 32001
    Command::QuitFromTray,     // 32002
    Command::OpenDeck,         // 32003-32010: not commands
    Command::OpenDeck,
    Command::OpenDeck,
    Command::OpenDeck,
    Command::OpenDeck,
    Command::OpenDeck,
    Command::OpenDeck,
    Command::OpenDeck,
    Command::RemoveCard,                   // 32011
    Command::MakeEligibleCardsReversible,  // 32012
    Command::UndoLastBulkReversal,         // 32013
    Command::ScrubReviewDatabase,          // 32014
    Command::ReclaimDatabaseSpace,         // 32015
    Command::DeckProperties,               // 32016
    Command::EditDeckProperties,           // 32017
    Command::OpenDeck,                     // 32018-32019: not commands
    Command::OpenDeck,
    Command::OpenDeck,           // 32020
    Command::Options,            // 32021
    Command::LearningDashboard,  // 32022
    Command::AddCard,            // 32023
    Command::AddCardBatch,       // 32024
    Command::EditCard,           // 32025
    Command::UserGuide,          // 32026
    Command::About,              // 32027
    Command::ReportBug,          // 32028
    Command::ProjectWiki,        // 32029
};

}  // namespace

std::optional<MenuCommand> MenuCommandTable::command_for_id(int id) {
  if (id >= kFirstId && id <= kLastId) {
    const auto bit = static_cast<std::size_t>(id - kFirstId);
    // The mask decides before the table is read, because the gaps hold OpenDeck as filler. Id
    // 32016 is bit 15, which is set, and gives DeckProperties; 32018 is bit 17, which is clear,
    // and gives none. A new id needs both its bit and its row.
    if ((kValidMask >> bit & 1U) != 0) {
      return MenuCommand{kCommands[bit], 0};
    }
    return std::nullopt;
  }
  // Clearing the low three bits maps 32040-32047 to 32040, so 32043 gives slot 3. This works only
  // while the first id is a multiple of 8 and there are eight slots.
  if ((id & ~7) == kFirstRecentDeckId) {
    return MenuCommand{Command::OpenRecentDeck, static_cast<std::uint8_t>(id - kFirstRecentDeckId)};
  }
  return std::nullopt;
}

RecentDeckChoice choose_recent_deck(std::span<const Path> shown_decks, std::size_t slot,
                                    const Path& open_deck) {
  // The slot is checked before it indexes the span. A slot past the end and the deck already open
  // both give an empty choice, which the caller answers by rebuilding the menu.
  if (slot >= shown_decks.size() || paths_equal(shown_decks[slot], open_deck)) {
    return {};
  }
  return {shown_decks[slot]};
}

// ---- The frame's commands -----------------------------------------------------------------

namespace {

std::string tr(Language language, std::string_view english) {
  return std::string(translate(language_code(language), english));
}

// What the commands read of the state before their dialogs.
struct CommandStart {
  Language language = Language::English;
  EffectiveSettings settings;
  Path deck_path;
};

CommandStart command_start(const ActionContext& c) {
  // The handle ends with this function and the caller gets copies, so a dialog can stay open
  // without the state being held.
  const auto read = c.state->read();
  return {read->language, read->settings, read->deck_path};
}

void redraw(const ActionContext& c) {
  // The handle is a temporary that lasts until the window's redraw returns. Callers therefore end
  // their own write access before they come here.
  c.window.redraw(*c.state->read());
}

// The language is copied first: the box's modal loop runs the timers, which need the state.
Language language_of(const ActionContext& c) {
  return c.state->read()->language;
}

void error_then_redraw(const ActionContext& c, std::string_view caption, std::string_view text) {
  c.window.show_error_box(tr(language_of(c), caption), text);
  redraw(c);
}

constexpr std::string_view kEditCaption = "Could not edit card";
constexpr std::string_view kOpenCaption = "Could not open deck";

void open_deck(const ActionContext& c) {
  const CommandStart start = command_start(c);
  const std::optional<Path> chosen = c.window.choose_deck_file(start.language, start.deck_path);
  if (!chosen) {
    return;
  }
  std::error_code error;
  // A missing file is not an error to this overload: it returns false with `error` clear, which
  // leads to the offer to create the deck. `error` is set only when the path could not be
  // examined.
  const bool exists = std::filesystem::exists(*chosen, error);
  if (error) {
    c.window.show_error_box(tr(start.language, kOpenCaption),
                            msg_deck_read_failed(start.language, *chosen, error.message()));
    return;
  }
  if (exists) {
    finish_open_deck(c, start.language, open_deck_at_path(*chosen, start.language, start.settings));
  } else if (c.window.confirm_create_deck(start.language, *chosen)) {
    finish_open_deck(c, start.language,
                     create_and_open_deck(*chosen, start.language, start.settings));
  }
}

void open_recent_deck(const ActionContext& c, std::size_t slot) {
  const CommandStart start = command_start(c);
  // An unreadable settings file is reported before the menu is trusted: the deck behind the
  // item may be one the file no longer lists.
  if (auto config = load_config(c.settings_file); !config) {
    c.window.show_error_box(tr(start.language, kOpenCaption),
                            display_text(config.error(), start.language));
    return;
  }
  // The paths come from the window's menu, not from the file just loaded, so the slot is matched
  // with the labels the user saw. The loaded settings serve only to show that the file can be
  // read.
  const std::vector<Path> shown = c.window.shown_recent_decks();
  const RecentDeckChoice choice = choose_recent_deck(shown, slot, start.deck_path);
  if (!choice.deck_to_open) {
    c.window.rebuild_recent_decks_menu(start.language, start.deck_path);
    return;
  }
  finish_open_deck(c, start.language,
                   open_deck_at_path(*choice.deck_to_open, start.language, start.settings));
}

void change_options(const ActionContext& c) {
  const CommandStart start = command_start(c);
  const std::optional<EffectiveSettings> chosen =
      c.window.run_options(start.language, start.settings);
  // Cancelling and confirming unchanged settings both end here, without writing the file.
  if (!chosen || *chosen == start.settings) {
    return;
  }
  // The file is written before the state changes, so a failed save leaves the running program on
  // its old settings.
  if (auto saved = save_settings_to_config(c.settings_file, *chosen); !saved) {
    c.window.show_error_box(tr(start.language, "Could not save options"),
                            display_text(saved.error(), start.language));
    redraw(c);
    return;
  }
  {
    // The language is held both in the settings and on its own, so both are set under one write
    // access. The block ends that access before the window calls below, the last of which reads
    // the state again.
    const auto write = c.state->write();
    write->settings = *chosen;
    write->language = chosen->language;
    write->status_message.clear();
  }
  c.window.apply_ui_language(chosen->language);
  // The language change relabelled Recent Decks from the file; the open deck stays out of it.
  c.window.rebuild_recent_decks_menu(chosen->language, start.deck_path);
  redraw(c);
}

void show_deck_properties(const ActionContext& c) {
  std::string text;
  Language language;
  {
    // The report is composed while the state is held, and only the finished text and the language
    // outlive the block.
    const auto read = c.state->read();
    language = read->language;
    text = format_deck_information(language, read->metadata, read->deck_version);
  }
  c.window.show_text_report(tr(language, "Deck Properties"),
                            tr(language, "Properties for the current deck."), tr(language, "Close"),
                            text);
}

void edit_deck_properties(const ActionContext& c) {
  EditedDeckHeader header;
  Language language;
  bool in_pass = false;
  {
    const auto read = c.state->read();
    header = {read->metadata, read->deck_version};
    language = read->language;
    in_pass = read->session != nullptr;
  }
  // Asked before the dialog opens, since the dialog takes the focus itself. During a pass there is
  // no control of the ready list to return to, so None is passed on.
  const FocusTarget focus = in_pass ? FocusTarget::None : c.window.focused_ready_control();
  const std::optional<EditedDeckHeader> edited = c.window.run_deck_properties(language, header);
  if (!edited) {
    return;
  }
  // The write access is a temporary that ends with this statement, so the refresh or the error
  // path below can take the state again.
  const std::expected<void, std::string> saved =
      save_deck_metadata(*c.state->write(), edited->metadata);
  if (saved) {
    c.window.refresh_after_menu_action(focus);
  } else {
    error_then_redraw(c, "Could not edit deck properties", saved.error());
  }
}

void show_learning_dashboard(const ActionContext& c) {
  Language language;
  Path deck_path;
  Path review_db_path;
  std::expected<std::string, std::string> dashboard;
  // If the clock cannot be read, the time of a default UnixTime is used and the dashboard still
  // opens.
  const std::int64_t now = now_unix_time().value_or(UnixTime{}).secs;
  {
    const auto read = c.state->read();
    language = read->language;
    deck_path = read->deck_path;
    review_db_path = read->review_db_path;
    // A failure is kept as a value here and shown after the block, when the state is no longer
    // held.
    dashboard = compose_learning_dashboard(*read);
  }
  if (!dashboard) {
    c.window.show_error_box(tr(language, "Could not show learning dashboard"), dashboard.error());
    return;
  }
  c.window.run_learning_dashboard(language, *dashboard, deck_path, review_db_path, now);
}

void edit_card(const ActionContext& c) {
  std::optional<std::uint8_t> phase;
  {
    const auto read = c.state->read();
    if (read->session) {
      phase = read->session->phase;
    }
  }
  // Without a pass the selected card is edited; during one, the current card, except in
  // kPromptShownPhase, where the command does nothing. The phase was copied out so that the editor
  // opens with the state released.
  if (!phase) {
    run_edit_selected_card(c);
  } else if (*phase != kPromptShownPhase) {
    edit_current_card(c);
  }
}

// Counting, the question, then the change; the refresh after a change, a box after a failure.
template <typename Count, typename Confirm, typename Operation>
void bulk_reversal_step(const ActionContext& c, Count count, Confirm confirm, Operation operation) {
  std::expected<std::uint64_t, std::string> counted;
  Language language;
  ReviewBackupFlags flags;
  {
    // The count, language and backup flags come from one read access, so they describe the same
    // moment. It must end before `confirm`, which opens dialogs and may itself write to the state.
    const auto read = c.state->read();
    counted = count(*read);
    language = read->language;
    flags = review_backup_flags(read->settings.review_db_backup_policy);
  }
  if (!counted) {
    return error_then_redraw(c, kEditCaption, counted.error());
  }
  // False means stop without a refresh. A `confirm` that has changed or shown something, as for a
  // count of 0, does its own redraw first.
  if (!confirm(language, *counted, flags)) {
    return;
  }
  // The operation is not given the count: it works on the state as it is now, after the question,
  // and reports its own result.
  const std::expected<std::uint64_t, std::string> done = operation(*c.state->write());
  if (done) {
    c.window.refresh_after_card_action();
  } else {
    error_then_redraw(c, kEditCaption, done.error());
  }
}

void make_eligible_reversible(const ActionContext& c) {
  bulk_reversal_step(
      c, count_bulk_reversal_candidates,
      [&c](Language language, std::uint64_t count, ReviewBackupFlags flags) {
        if (count == 0) {
          {
            // The inner block ends the write access before redraw reads the state; without it the
            // two would overlap.
            const auto write = c.state->write();
            write->status_message = tr(language, "No cards can currently be made reversible.");
          }
          redraw(c);
          return false;
        }
        return c.window.confirm_make_reversible(language, count, flags.retained_backup_overwritten);
      },
      make_eligible_cards_reversible);
}

void undo_last_bulk_reversal(const ActionContext& c) {
  bulk_reversal_step(
      c, count_last_bulk_reversal,
      [&c](Language language, std::uint64_t count, ReviewBackupFlags flags) {
        // Nothing to undo is shown in a box, whereas the reversal above only sets the status
        // message. Returning false keeps the operation from running.
        if (count == 0) {
          c.window.show_error_box(tr(language, kEditCaption),
                                  tr(language, "There is no bulk reversal to undo."));
          redraw(c);
          return false;
        }
        return c.window.confirm_undo_bulk_reversal(language, count,
                                                   flags.retained_backup_overwritten);
      },
      revert_last_bulk_reversal);
}

// The scrub and the reclaim: the question, then the operation, then the focus given back.
template <typename Confirm, typename Operation>
void database_step(const ActionContext& c, Confirm confirm, Operation operation) {
  // Taken before the question, whose dialog moves the focus, and handed back after a successful
  // operation.
  const FocusTarget focus = c.window.focused_ready_control();
  Language language;
  ReviewBackupFlags flags;
  {
    const auto read = c.state->read();
    language = read->language;
    flags = review_backup_flags(read->settings.review_db_backup_policy);
  }
  if (!confirm(language, flags)) {
    return;
  }
  // The write access ends with the init statement, before either branch runs; only the result
  // lives on into them.
  if (auto done = operation(*c.state->write()); done) {
    c.window.refresh_after_menu_action(focus);
  } else {
    error_then_redraw(c, kEditCaption, done.error());
  }
}

}  // namespace

void run_frame_command(const ActionContext& c, MenuCommand command) {
  ActionWindow& w = c.window;
  // Each enumerator has its own case and there is no default. Only OpenRecentDeck reads the slot.
  switch (command.command) {
    case Command::OpenDeck:
      return open_deck(c);
    case Command::Options:
      return change_options(c);
    case Command::DeckProperties:
      return show_deck_properties(c);
    case Command::EditDeckProperties:
      return edit_deck_properties(c);
    case Command::LearningDashboard:
      return show_learning_dashboard(c);
    case Command::AddCard:
      return run_add_card(c);
    case Command::AddCardBatch:
      // The language is copied and the state released before the batch dialog starts; the refresh
      // runs only when the dialog returns true.
      if (w.run_card_batch(language_of(c))) {
        w.refresh_after_card_action();
      }
      return;
    case Command::EditCard:
      return edit_card(c);
    case Command::UserGuide:
      return w.open_user_guide();
    case Command::About:
      return w.show_about(language_of(c));
    case Command::ReportBug:
      return w.open_bug_report_page();
    case Command::ProjectWiki:
      return w.open_project_wiki();
    case Command::RemoveCard:
      return remove_selected_card(c);
    case Command::MakeEligibleCardsReversible:
      return make_eligible_reversible(c);
    case Command::UndoLastBulkReversal:
      return undo_last_bulk_reversal(c);
    case Command::ScrubReviewDatabase:
      // The scrub question is given both backup flags, the reclaim question only whether backups
      // are off.
      return database_step(
          c,
          [&w](Language language, ReviewBackupFlags flags) {
            return w.confirm_scrub_review_database(language, flags.backups_off,
                                                   flags.retained_backup_overwritten);
          },
          [](AppState& state) -> std::expected<void, std::string> {
            VELMOR_TRY(scrub_dormant_review_data(state));
            return {};
          });
    case Command::ReclaimDatabaseSpace:
      return database_step(
          c,
          [&w](Language language, ReviewBackupFlags flags) {
            return w.confirm_reclaim_space(language, flags.backups_off);
          },
          reclaim_database_space);
    case Command::OpenRecentDeck:
      return open_recent_deck(c, command.slot);
    case Command::RestoreFromTray:
    case Command::QuitFromTray:
      // The tray runs these itself.
      return;
  }
}

}  // namespace velmor
