#include "app/cards/deck_file_record.hpp"

#include <chrono>

#include "platform/siphash.hpp"

namespace velmor {
namespace {

// Coarser than the clock of any file system a deck may live on (FAT counts in 2 s steps).
constexpr std::chrono::seconds kStampResolution{2};

// The real time, never the program's clock that tests move: it is compared with the file
// system's own time stamps.
std::chrono::nanoseconds real_time_now() {
  return std::chrono::system_clock::now().time_since_epoch();
}

bool written_too_recently(const platform::FileStamp& stamp, std::chrono::nanoseconds now) {
  const std::chrono::nanoseconds written = std::chrono::seconds(stamp.modified_seconds) +
                                           std::chrono::nanoseconds(stamp.modified_nanoseconds);
  // A time stamp in the future (another machine's clock, on a network folder) settles nothing.
  return written > now || now - written < kStampResolution;
}

std::uint64_t content_hash(std::string_view bytes) {
  return platform::siphash13(bytes);
}

}  // namespace

DeckFileRecord record_deck_file(const Path& deck, std::string_view bytes) {
  const std::chrono::nanoseconds now = real_time_now();
  DeckFileRecord record;
  record.stamp = platform::regular_file_stamp(deck);
  record.content_hash = content_hash(bytes);
  record.compare_bytes = !record.stamp || written_too_recently(*record.stamp, now);
  return record;
}

DeckFileCheck check_deck_file(DeckFileRecord& record, const Path& deck) {
  const std::chrono::nanoseconds now = real_time_now();
  const std::optional<platform::FileStamp> stamp = platform::regular_file_stamp(deck);
  if (!stamp) {
    return DeckFileCheck::NotReadable;
  }
  if (record.stamp == stamp && !record.compare_bytes) {
    return DeckFileCheck::Unchanged;
  }
  const auto bytes = platform::read_whole_file(deck);
  if (!bytes) {
    return DeckFileCheck::NotReadable;
  }
  if (content_hash(*bytes) != record.content_hash) {
    return DeckFileCheck::Changed;
  }
  // The stamp was taken before the bytes were read: a write in between shows in the next check.
  record.stamp = stamp;
  record.compare_bytes = written_too_recently(*stamp, now);
  return DeckFileCheck::Unchanged;
}

}  // namespace velmor
