// The state's cached review facts against a fresh read of the database, on generated decks and
// after every kind of write: by the state's answer, by its other writes, by another connection,
// and by a change of the cards.
#include "app/state/review_cache.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "app/app_state_fixture.hpp"
#include "app/cards/bulk_reversal.hpp"
#include "app/cards/card_edits.hpp"
#include "app/cards/card_switches.hpp"
#include "app/cards/deck_maintenance.hpp"
#include "app/state/app_state.hpp"
#include "app/state/ready_rows.hpp"
#include "app/study/review_passes.hpp"
#include "cardlist/ready_list_filters.hpp"
#include "store/store.hpp"

namespace velmor {
namespace {

using testing::AppStateTest;
using testing::kDay;
using testing::kNow;

// Mixed case and accented letters give the text filters and sorts something to fold. The generator
// picks an index below 8, so the list must keep at least eight words.
constexpr const char* kWords[] = {"apple", "Bear", "cat", "Ñandú", "dog", "eel", "fox", "ÉCLAIR"};

// A deck with duplicated texts, a fifth of the cards reversed, schedules of every state with due
// times on both sides of now, and flags, suspensions and deferrals (running and ended).
class GeneratedDeck : public AppStateTest {
 public:
  // Builds the deck file first and the database rows second, both from one random sequence. An
  // added or removed draw shifts all later ones, which changes the deck and history that a given
  // seed stands for.
  void generate(std::uint64_t seed, std::size_t card_count) {
    std::mt19937_64 random(seed);
    const auto pick = [&](std::size_t n) { return static_cast<std::size_t>(random() % n); };
    std::string text = "deck_version=2\n:::\n";
    for (std::size_t i = 1; i <= card_count; ++i) {
      // Eight words with forty numbers give 320 possible prompts, few enough that decks of this
      // size tend to repeat some.
      const std::string prompt = std::string(kWords[pick(8)]) + " " + std::to_string(pick(40));
      // Odd cards have a unique response so that they may be reversed.
      const std::string response =
          i % 2 == 1 ? "r" + std::to_string(i) : std::string(kWords[pick(8)]);
      text += prompt + "\n---\n" + response + "\n=" + std::to_string(i) +
              (pick(10) == 0 ? "i" : "") + "=\n";
    }
    write_deck(text);
    ReviewStore store = this->store();
    for (std::size_t i = 1; i <= card_count; ++i) {
      const DatumKey key = "card:" + std::to_string(i);
      // Even cards stop at the first test and use up no draw. Of the odd ones two in five are
      // reversed, which makes about a fifth of the deck.
      const bool reversed = i % 2 == 1 && pick(5) < 2;
      if (reversed) {
        ASSERT_TRUE(set_manual_reversal(store, key, true));
      }
      for (const DatumKey& side : {key, key + ":reverse"}) {
        // A reverse side gets history only when its card is reversed; the front side always goes
        // on to the draws below.
        if (side != key && !reversed) {
          continue;
        }
        // About four sides in ten stay without an answer and so without a schedule. The others get
        // one answer with a grade of 1 to 4, dated between now and 19 days ago.
        if (pick(10) < 6) {
          const auto grade = static_cast<RecallFeedback>(1 + pick(4));
          const std::int64_t at = kNow - static_cast<std::int64_t>(pick(20)) * kDay;
          ASSERT_TRUE(record_review(store, side, grade, PromptGuess::NoGuess, at));
        }
        // Four of the twelve outcomes write a state and the other eight write nothing, so about
        // one side in three gets a state and no side gets two.
        switch (pick(12)) {
          case 0:
            ASSERT_TRUE(set_card_flag(store, side, true));
            break;
          case 1:
            ASSERT_TRUE(set_card_suspended(store, side, true));
            break;
          case 2:
            ASSERT_TRUE(defer_card_until(store, side, kNow + 3600));
            break;
          case 3:
            ASSERT_TRUE(defer_card_until(store, side, kNow - 3600));
            break;
          default:
            break;
        }
      }
    }
  }

  // The state's answers against those read from the database afresh, for every list setting.
  static void expect_fresh(AppState& state) {
    // The items are built here from the cards and the stored reversal keys, so the expected
    // answers do not depend on the items that the state keeps. The checks below overwrite the
    // state's filter, sort, direction, text and minimum and do not put them back; a caller that
    // needs certain settings must set them afterwards.
    const auto reversals = reversal_keys(state.review_store);
    ASSERT_TRUE(reversals);
    const std::vector<StudyItem> items = build_study_items(state.cards, *reversals);
    ASSERT_EQ(*load_study_items(state), items);
    // The answers below come from the cache, not from the path they are compared with.
    ASSERT_TRUE(fresh_review_facts(state).has_value());
    for (const ReadyCardFilter filter : kReadyCardFilters) {
      for (const ReadyCardSort sort : kReadyCardSorts) {
        for (const auto direction :
             {ReadyCardSortDirection::Ascending, ReadyCardSortDirection::Descending}) {
          // The texts cover no filter, an upper-case letter, and a lower-case accented text with
          // spaces around it, which differs in case from the word "Ñandú".
          for (const char* text : {"", "A", " ñan "}) {
            state.ready_card_filter = filter;
            state.ready_card_sort = sort;
            state.ready_card_sort_direction = direction;
            state.ready_text_filter = text;
            ASSERT_EQ(compute_visible_rows(state),
                      compute_visible_rows_from_store(state, items, true))
                << ready_card_filter_name(filter) << " " << ready_card_sort_name(sort) << " "
                << static_cast<int>(direction) << " '" << text << "'";
          }
        }
      }
    }
    for (const char* text : {"", "e"}) {
      state.ready_text_filter = text;
      // Each set is loaded from the database again for every text, because the context below takes
      // them over by move.
      auto schedules = load_schedules_by_key(state, items);
      auto suspended = load_suspended_keys(state);
      auto flagged = load_flagged_keys(state);
      auto deferred = load_deferred_keys(state, kNow);
      ASSERT_TRUE(schedules && suspended && flagged && deferred);
      ReadyListContext context{std::move(*schedules),         std::move(*suspended),
                               std::move(*flagged),           std::move(*deferred),
                               non_reversible_key_set(state), kNow};
      EXPECT_EQ(compute_ready_filter_counts(state),
                std::optional(count_ready_filter_matches(items, text, context)));
    }
    // Zero adds no cards, 7 is a small minimum, and 1000 exceeds any deck generated here: 120
    // cards have at most 240 sides.
    for (const std::uint64_t minimum : {0, 7, 1000}) {
      state.settings.minimum_cards_per_session = minimum;
      EXPECT_EQ(compute_ready_due_count(state), compute_ready_due_count_from_store(state, kNow));
    }
    const auto flagged = count_flagged_review_candidates(state);
    ASSERT_TRUE(flagged);
    // The state only counts the flagged candidates, while the other side lists their indices, so
    // the size of that list is the expected count.
    EXPECT_EQ(*flagged, flagged_review_indices(state, items, kNow)->size());
  }
};

TEST_F(GeneratedDeck, CachedFactsEqualAFreshReadOnEveryDeck) {
  for (const std::uint64_t seed : {1, 2, 3}) {
    SCOPED_TRACE(seed);
    // The keys are card:1 and up for every seed, so rows left from the seed before would attach
    // themselves to the new deck's cards.
    std::filesystem::remove(database());
    generate(seed, 120);
    AppState state = opened();
    expect_fresh(state);
  }
}

TEST_F(GeneratedDeck, CachedFactsFollowEveryWrite) {
  generate(4, 80);
  AppState state = opened();
  expect_fresh(state);
  // The writes add up on one state, and the comparison after each one also leaves the cache
  // filled, so that the next write has facts to make stale.
  struct WriteCase {
    const char* name;
    std::function<void(AppState&, GeneratedDeck&)> write;
  };
  const WriteCase writes[] = {
      {"an answer recorded through the state",
       [](AppState& s, GeneratedDeck&) {
         ASSERT_TRUE(
             record_review_in_state(s, "card:3", RecallFeedback::Easy, PromptGuess::CertainlyKnow));
         // Card 1 is reversed only if the draws made it so; the answer is recorded under the
         // reverse key either way.
         ASSERT_TRUE(record_review_in_state(s, "card:1:reverse", RecallFeedback::Again,
                                            PromptGuess::NoGuess));
       }},
      {"an answer recorded past the state",
       [](AppState& s, GeneratedDeck&) {
         // Goes to the store directly, so the state gets no call that could update its facts; the
         // next read has to find out by itself.
         ASSERT_TRUE(record_review(s.review_store, "card:5", RecallFeedback::Good,
                                   PromptGuess::NoGuess, kNow));
       }},
      {"a flag and a deferral",
       [](AppState& s, GeneratedDeck&) {
         ASSERT_TRUE(set_card_flag(s.review_store, "card:2", true));
         ASSERT_TRUE(defer_card_until(s.review_store, "card:4", kNow + kDay));
       }},
      {"a reversal",
       [](AppState& s, GeneratedDeck&) {
         // An odd card, so its response r7 is unique in the deck and it may be reversed.
         ASSERT_TRUE(set_manual_reversal(s.review_store, "card:7", true));
       }},
      {"a commit of another connection",
       [](AppState&, GeneratedDeck& deck) {
         // The statements move all due times by one day (86400 seconds), reopen flags that had
         // ended and suspend card 9, so schedules and card states change together.
         deck.sql(
             "UPDATE card_schedules SET due_at_unix_seconds = due_at_unix_seconds + 86400;"
             "UPDATE card_states SET ended_at_unix_seconds = NULL WHERE state_type = 'flag';"
             "INSERT OR IGNORE INTO card_states (datum_key, state_type) VALUES "
             "('card:9', 'suspended');");
       }},
      {"a card changed in place",
       [](AppState& s, GeneratedDeck&) {
         // Changes the cards in memory only: one text differs and the last card goes, while the
         // database keeps whatever rows that card had.
         s.cards[0].prompt = "apple changed";
         s.cards.pop_back();
       }},
  };
  for (const WriteCase& c : writes) {
    SCOPED_TRACE(c.name);
    c.write(state, *this);
    expect_fresh(state);
  }
}

// A hold compares the cards once for its whole scope; the database's writes are still seen in
// it, and a change of the cards once the outermost hold has ended is seen again.
TEST_F(GeneratedDeck, HeldCardsStillSeeWritesAndLaterChanges) {
  generate(6, 60);
  AppState state = opened();
  {
    const CardsHeldUnchanged outer(state);
    expect_fresh(state);
    {
      // The end of this inner hold must not end the outer one, and writes made inside both must
      // still show in the answers.
      const CardsHeldUnchanged inner(state);
      ASSERT_TRUE(set_card_flag(state.review_store, "card:2", true));
      ASSERT_TRUE(set_card_suspended(state.review_store, "card:3", true));
      expect_fresh(state);
    }
    ASSERT_TRUE(defer_card_until(state.review_store, "card:4", kNow + kDay));
    expect_fresh(state);
    // Writes that the facts follow in place drop the rows kept for the hold.
    const auto reversals = reversal_keys(state.review_store);
    ASSERT_TRUE(reversals);
    const std::vector<StudyItem> items = build_study_items(state.cards, *reversals);
    // The comparison before left its own filter and text behind. With the flagged filter and no
    // text, one more flag must show as exactly one more row.
    state.ready_card_filter = ReadyCardFilter::Flagged;
    state.ready_text_filter.clear();
    // Asked for before the write so that there are rows to drop; without this call the second
    // answer would be worked out anew in any case.
    const ReadyRows before = compute_visible_rows(state);
    const auto flagged = load_flagged_keys(state);
    ASSERT_TRUE(flagged);
    const auto unflagged = std::ranges::find_if(
        items, [&](const StudyItem& item) { return !flagged->contains(item.datum_key); });
    ASSERT_NE(unflagged, items.end());
    const DatumKey key = unflagged->datum_key;
    // Writes through the state, unlike the direct store calls above, so the facts can follow this
    // one key.
    ASSERT_TRUE(write_card_states_in_state(
        state, key, [&](ReviewStore& store) { return set_card_flag(store, key, true); }));
    const ReadyRows after = compute_visible_rows(state);
    EXPECT_EQ(after.size(), before.size() + 1);
    EXPECT_EQ(after, compute_visible_rows_from_store(state, items, true));
    state.ready_card_filter = ReadyCardFilter::Due;
    // Only the call matters here: it leaves rows for the due filter that the answer below makes
    // out of date. The items built earlier still serve for the comparison, because an answer
    // changes neither cards nor reversals.
    static_cast<void>(compute_visible_rows(state));
    ASSERT_TRUE(
        record_review_in_state(state, "card:8", RecallFeedback::Easy, PromptGuess::CertainlyKnow));
    EXPECT_EQ(compute_visible_rows(state), compute_visible_rows_from_store(state, items, true));
  }
  // The outer hold has ended, so from here on changes of the cards have to be noticed again.
  state.cards[1].prompt = "bear changed";
  state.cards.pop_back();
  expect_fresh(state);
  // Changes that keep every length: a text's bytes and the non-reversible mark.
  state.cards[2].response.back() = state.cards[2].response.back() == 'x' ? 'y' : 'x';
  state.cards[3].non_reversible = !state.cards[3].non_reversible;
  expect_fresh(state);
  {
    // Made while the facts are being written, the hold holds nothing: a change inside it is seen.
    std::optional<CardsHeldUnchanged> unheld;
    {
      const auto writing = state.review_cache->write();
      unheld.emplace(state);
    }
    // Fills the facts before the change; otherwise the first read after it would be right without
    // having noticed anything.
    ASSERT_TRUE(fresh_review_facts(state).has_value());
    state.cards[0].response = "apple changed";
    expect_fresh(state);
  }
}

#ifndef NDEBUG
// Breaking the promise of a hold is a fault of the program, caught where assertions are built.
TEST_F(GeneratedDeck, ACardChangedInsideAHoldStopsTheProgram) {
  generate(7, 20);
  AppState state = opened();
  // The block runs in a child process, so this process's state stays unchanged. Nothing follows
  // the assignment, which leaves the destruction of the hold at the end of the block to notice the
  // change.
  EXPECT_DEATH(
      {
        const CardsHeldUnchanged held(state);
        static_cast<void>(fresh_review_facts(state));
        state.cards[0].prompt = "changed while held";
      },
      "the cards changed while they were held unchanged");
}
#endif

// The answer path reads one key again instead of the deck's: planting a row behind the state's
// back through the same connection without counting would go unseen, so a mismatch here can
// only come from a wrong update.
TEST_F(GeneratedDeck, AnAnsweredKeyIsReadAgainAlone) {
  generate(5, 40);
  AppState state = opened();
  // Fills the cache, since the facts' address is needed before the answer is recorded.
  ASSERT_TRUE(compute_ready_due_count(state));
  const ReviewFacts* before = state.review_cache->read()->facts();
  ASSERT_NE(before, nullptr);
  ASSERT_TRUE(record_review_in_state(state, "card:2", RecallFeedback::Hard, PromptGuess::DontKnow));
  const auto cache = state.review_cache->read();
  // The same address means that the facts were updated in place and not built anew; the check
  // below then shows that the answered key's schedule is the stored one.
  EXPECT_EQ(cache->facts(), before);
  const auto stored = schedule_for_key(state.review_store, "card:2");
  ASSERT_TRUE(stored && *stored);
  EXPECT_EQ(*cache->facts()->schedules.find("card:2"), **stored);
}

// ---- The facts after the card operations against facts read afresh from the same files ---

void expect_same_columns(const TextColumn& kept, const TextColumn& fresh, const char* name) {
  ASSERT_EQ(kept.size(), fresh.size()) << name;
  for (std::size_t i = 0; i < kept.size(); ++i) {
    ASSERT_EQ(kept[i], fresh[i]) << name << " " << i;
  }
}

// Every fact the cache keeps, including those worked out on first use.
void expect_same_facts(const ReviewFacts& kept, const ReviewFacts& fresh) {
  // The items must match first, because the loops below pair the facts by index and name a failure
  // by the item at that index.
  ASSERT_EQ(kept.items, fresh.items);
  ASSERT_EQ(kept.facts.size(), fresh.facts.size());
  // Schedules are compared by value and a missing one as an empty optional, since the two sets of
  // facts point to different objects.
  const auto comparable = [](const ItemFacts& f) {
    return std::tuple(f.schedule ? std::optional(*f.schedule) : std::nullopt, f.deferred_until,
                      f.suspended, f.flagged, f.non_reversible, f.duplicate_prompt,
                      f.duplicate_response);
  };
  for (std::size_t i = 0; i < kept.facts.size(); ++i) {
    ASSERT_EQ(comparable(kept.facts[i]), comparable(fresh.facts[i])) << kept.items[i].datum_key;
    const std::string_view key = kept.items[i].datum_key;
    // Looks the key up in the schedule table as well, so that a schedule present in one set of
    // facts and absent from the other is caught there too.
    ASSERT_EQ(kept.schedules.find(key) != nullptr, fresh.schedules.find(key) != nullptr) << key;
  }
  expect_same_columns(kept.lower_prompts, fresh.lower_prompts, "prompts");
  expect_same_columns(kept.lower_responses, fresh.lower_responses, "responses");
  for (const ReadyCardSort sort : {ReadyCardSort::PromptText, ReadyCardSort::ResponseText}) {
    const ReadyItemTable a = kept.table(sort);
    const ReadyItemTable b = fresh.table(sort);
    EXPECT_TRUE(std::ranges::equal(a.prompt_ranks, b.prompt_ranks));
    EXPECT_TRUE(std::ranges::equal(a.response_ranks, b.response_ranks));
  }
}

// Adds what is needed to run one operation on a state and compare the facts it leaves: filling
// them beforehand, finding a card of a given kind to operate on, and reading the same files into a
// second state.
class CardOperationFacts : public GeneratedDeck {
 public:
  // The counts and ranks the facts keep once asked, asked for now, so that an operation must
  // keep them right or drop them.
  static const ReviewFacts* primed(AppState& state) {
    const auto cache = fresh_review_facts(state);
    EXPECT_TRUE(cache.has_value());
    // A function that returns a value cannot use the ASSERT macros, so a failure is reported above
    // and a null pointer is returned.
    if (!cache) {
      return nullptr;
    }
    // The pointer leaves this function while the cache borrow ends with it. The caller may compare
    // the address later but must not read through it, as an operation can replace the facts.
    const ReviewFacts* facts = (*cache)->facts();
    facts->bulk_reversal_candidates = count_bulk_reversal_candidates(state).value();
    static_cast<void>(facts->table(ReadyCardSort::PromptText));
    static_cast<void>(facts->table(ReadyCardSort::ResponseText));
    return facts;
  }

  // The state's facts against those of the same files opened afresh.
  void expect_as_read_afresh(AppState& state) {
    // The second state reads the deck file and the database as the operation left them, so an
    // operation that changed only the cards in memory fails on the next line.
    AppState fresh = opened();
    ASSERT_EQ(state.cards, fresh.cards);
    const auto kept = fresh_review_facts(state);
    const auto read = fresh_review_facts(fresh);
    ASSERT_TRUE(kept && read);
    const ReviewFacts& facts = *(*kept)->facts();
    expect_same_facts(facts, *(*read)->facts());
    // An operation may drop this count; it is compared only when it was kept, and then it must be
    // right.
    if (facts.bulk_reversal_candidates) {
      EXPECT_EQ(*facts.bulk_reversal_candidates, count_bulk_reversal_candidates(fresh).value());
    }
  }

  // Takes the first item in item order that passes the test. When none does, the failure is
  // recorded and an empty key returned, so a changed seed or deck shows up here.
  static DatumKey key_where(const AppState& state,
                            const std::function<bool(const StudyItem&, const AppState&)>& test) {
    const std::vector<StudyItem> items = load_study_items(state).value();
    const auto found =
        std::ranges::find_if(items, [&](const StudyItem& item) { return test(item, state); });
    EXPECT_NE(found, items.end());
    return found == items.end() ? DatumKey() : found->datum_key;
  }

  static bool reversed_card(const StudyItem& item, const AppState& state) {
    return !item.reversed && reversal_keys(state.review_store).value().contains(item.datum_key);
  }
  // The generator gives unique responses such as r7 to odd cards and none of its words begins with
  // "r", so the prefix picks a card whose response no other generated card has.
  static bool reversible_card(const StudyItem& item, const AppState& state) {
    return !item.reversed && !item.non_reversible && item.response.starts_with("r") &&
           !reversal_keys(state.review_store).value().contains(item.datum_key);
  }
};

// A failed assertion returns from this helper only, so the operation that called it runs on; the
// test loop looks for fatal failures after each operation.
void succeeded(const std::expected<void, std::string>& result) {
  ASSERT_TRUE(result.has_value()) << result.error();
}

// After each kind of operation the facts equal those read afresh from the files it left, and
// the operations that change a few cards or write one key's rows follow them in place.
TEST_F(CardOperationFacts, EveryOperationLeavesTheFactsAFreshReadWouldGive) {
  generate(8, 100);
  AppState state = opened();
  struct OperationCase {
    const char* name;
    std::function<void(AppState&)> prepare;
    std::function<void(AppState&)> operate;
    // Whether the facts must still be the same object afterwards, or may have been built anew.
    bool in_place;
  };
  // Returns the preparation step itself; the test is copied into it and the key is looked up when
  // the case runs, on the cards as the earlier cases left them.
  const auto select = [](std::function<bool(const StudyItem&, const AppState&)> test) {
    return [test](AppState& s) { s.selected_key = key_where(s, test); };
  };
  const auto select_card = [&](std::size_t index) {
    return select([index](const StudyItem& item, const AppState&) {
      return !item.reversed && item.card_index == index;
    });
  };
  const auto nothing = [](AppState&) {};
  // The order matters because all cases work on one state: the bulk reversal must come before its
  // undoing, and the case that removes most of the deck comes last.
  const OperationCase cases[] = {
      {"a card added", nothing,
       [](AppState& s) {
         succeeded(add_card_to_deck(s, {std::nullopt, "apple 3", "r new", false}));
       },
       true},
      {"a card added whose response other cards have", nothing,
       [](AppState& s) {
         succeeded(add_card_to_deck(s, {std::nullopt, "zzz", "Bear", false}));
       },
       true},
      {"a card's texts edited into another card's", select_card(5),
       [](AppState& s) {
         // Copied before the edit, since saving changes the list that a reference would point
         // into.
         const DeckCard other = s.cards[7];
         succeeded(save_selected_card_edit(s, {std::nullopt, other.prompt, other.response, false}));
       },
       true},
      {"a card edited to a new prompt and a common response", select_card(9),
       [](AppState& s) {
         // Generated numbers stop at 39, so this prompt is new to the deck, while "fox" is a
         // response that even cards draw from the word list.
         succeeded(save_selected_card_edit(s, {std::nullopt, "Bear 1000", "fox", false}));
       },
       true},
      {"the card in hand edited during a pass",
       [](AppState& s) {
         auto pass = std::make_unique<ReviewPass>();
         // The queue holds a single item index, the middle one, so the edit concerns a card away
         // from both ends of the deck.
         pass->queue = {load_study_items(s).value().size() / 2};
         pass->phase = 3;
         s.session = std::move(pass);
       },
       [](AppState& s) {
         succeeded(save_edited_card(s, {std::nullopt, "in hand", "dog", false}));
         // The pass is ended here so that the later cases do not run inside it.
         s.session.reset();
       },
       true},
      {"a card removed", select_card(10),
       [](AppState& s) { succeeded(remove_selected_card_from_deck(s)); }, true},
      {"the first card removed", select_card(0),
       [](AppState& s) { succeeded(remove_selected_card_from_deck(s)); }, true},
      {"a reverse item removed",
       select([](const StudyItem& item, const AppState&) { return item.reversed; }),
       [](AppState& s) { succeeded(remove_selected_card_from_deck(s)); }, true},
      {"a flag, a suspension and a deferral", select_card(3),
       [](AppState& s) {
         succeeded(flip_selected_card_flag(s));
         succeeded(flip_selected_card_suspension(s));
         succeeded(flip_selected_card_deferral(s));
       },
       true},
      {"a card reversed", select(reversible_card),
       [](AppState& s) { succeeded(flip_selected_card_reversal(s)); }, true},
      {"a card's reversal removed", select(reversed_card),
       [](AppState& s) { succeeded(flip_selected_card_reversal(s)); }, true},
      {"a reversed card marked non-reversible", select(reversed_card),
       [](AppState& s) { succeeded(flip_selected_card_non_reversible(s)); }, true},
      {"a card made reversible again",
       select([](const StudyItem& item, const AppState&) { return item.non_reversible; }),
       [](AppState& s) { succeeded(flip_selected_card_non_reversible(s)); }, true},
      {"answers in a pass", [](AppState& s) { start_unscheduled_pass(s); },
       [](AppState& s) {
         for (const auto grade : {RecallFeedback::Good, RecallFeedback::Again}) {
           show_response_after_guess(s, PromptGuess::ProbablyKnow);
           // Here a false result means success, the reverse of the operations checked through the
           // helper.
           ASSERT_FALSE(record_current_feedback(s, grade));
         }
         s.session.reset();
       },
       true},
      {"the deck's properties saved", nothing,
       [](AppState& s) {
         succeeded(save_deck_metadata(s, {{"title", "Renamed"}}));
       },
       true},
      {"every eligible card reversed", nothing,
       [](AppState& s) { ASSERT_TRUE(make_eligible_cards_reversible(s)); }, false},
      {"the bulk reversal undone", nothing,
       [](AppState& s) { ASSERT_TRUE(revert_last_bulk_reversal(s)); }, false},
      {"ten cards written at once, among them a copy of another", nothing,
       [](AppState& s) {
         std::vector<DeckCard> cards = s.cards;
         // Prompts repeat by remainder: 500 and 507 both give "new 3", 501 and 508 both give "new
         // 4". The responses all differ, so only prompts become duplicates in this loop.
         for (std::uint64_t id = 500; id < 510; ++id) {
           cards.push_back(
               {id, "new " + std::to_string(id % 7), "fox " + std::to_string(id), false});
         }
         // Turns the last new card into a copy of the third card's texts under its own id, which
         // makes both its prompt and its response duplicates.
         cards.back() = {509, cards[2].prompt, cards[2].response, false};
         succeeded(write_deck_file(s, std::move(cards), std::nullopt, "Ten more."));
       },
       true},
      {"more cards changed than are followed one by one", nothing,
       [](AppState& s) {
         // Drops the first 70 cards, so the deck must still hold at least that many at this point.
         // So large a change is expected to rebuild the facts, whereas the ten cards above were
         // followed in place.
         std::vector<DeckCard> cards(s.cards.begin() + 70, s.cards.end());
         succeeded(write_deck_file(s, std::move(cards), std::nullopt, "Fewer cards."));
       },
       false},
  };
  for (const OperationCase& c : cases) {
    SCOPED_TRACE(c.name);
    c.prepare(state);
    // Taken after the preparation, so that only the operation itself decides whether the facts
    // stay the same object.
    const ReviewFacts* before = primed(state);
    c.operate(state);
    // A fatal assertion inside a step's lambda or helper only leaves that function, so the loop
    // has to stop here by itself.
    ASSERT_FALSE(HasFatalFailure());
    {
      const auto after = fresh_review_facts(state);
      ASSERT_TRUE(after.has_value());
      // Compares addresses only; the earlier facts may be gone by now and are not read. The borrow
      // ends with this block, before the full comparison asks for the facts again.
      EXPECT_EQ((*after)->facts() == before, c.in_place);
    }
    expect_as_read_afresh(state);
    ASSERT_FALSE(HasFatalFailure());
  }
}

}  // namespace
}  // namespace velmor
