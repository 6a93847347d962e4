// Small builders for the card-list tests: study items and stored schedules in one line each.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "engine/card_schedule.hpp"
#include "engine/study_item.hpp"

namespace velmor::testing {

inline StudyItem study_item(std::string_view prompt, std::string_view response,
                            std::string_view datum_key, bool reversed = false) {
  StudyItem item;
  item.prompt = prompt;
  item.response = response;
  item.datum_key = datum_key;
  item.reversed = reversed;
  return item;
}

inline CardSchedule schedule_due_at(std::string_view datum_key, std::int64_t due,
                                    MemoryState state = MemoryState::Review) {
  CardSchedule schedule;
  schedule.datum_key = datum_key;
  schedule.memory_state = state;
  schedule.due_at_unix_seconds = due;
  return schedule;
}

}  // namespace velmor::testing
