// The read-only details of one study item: its texts and key, marks, last answers, stored
// schedule and full review history, as localized text.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "engine/card_schedule.hpp"
#include "engine/stored_rows.hpp"
#include "engine/study_item.hpp"
#include "texts/messages.hpp"

namespace velmor {

// The marks of the item, gathered by the caller.
struct CardStateFlags {
  bool suspended = false;
  bool flagged = false;
  bool deferred = false;  // at the current time
  bool non_reversible = false;
  bool has_reverse = false;  // a card's own item whose card has a generated reverse item
  bool reverse = false;      // the generated reverse item itself
};

// The labels of the stored ratings and states, as English catalogue keys.
std::string_view prompt_guess_label(PromptGuess guess);
std::string_view recall_feedback_label(RecallFeedback feedback);
std::string_view memory_state_label(MemoryState state);

// `events` in ascending time, id order; `now` is 0 when the clock could not be read.
// The text always ends with a newline.
std::string card_details_text(Language language, std::string_view datum_key, const StudyItem& item,
                              std::span<const ReviewEvent> events,
                              const std::optional<CardSchedule>& schedule,
                              const CardStateFlags& flags, std::int64_t now);

}  // namespace velmor
