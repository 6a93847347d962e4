// The deck file as Velmor last read or wrote it, and the test that it is still that file: a deck
// is plain text that a text editor may change while Velmor holds its cards.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

#include "platform/file_system.hpp"
#include "platform/path_text.hpp"

namespace velmor {

struct DeckFileRecord {
  // None when the file could not be looked at; its bytes then decide.
  std::optional<platform::FileStamp> stamp;
  std::uint64_t content_hash = 0;
  // The stamp was taken so soon after the file was written that another write in the same tick
  // of the file system's clock could leave it as it is: until the bytes have been found equal
  // later on, they are compared as well.
  bool compare_bytes = true;
};

// Records the file at the path as holding these bytes, as Velmor has just read or written them.
DeckFileRecord record_deck_file(const Path& deck, std::string_view bytes);

enum class DeckFileCheck : std::uint8_t {
  Unchanged,
  Changed,
  // No regular file can be read there: a rewrite loses nothing of another program's, and its
  // own failure, if any, says what is wrong.
  NotReadable,
};

// Whether the file at the path still holds what the record says. A file whose stamp differs but
// whose bytes are the recorded ones is unchanged (touched, or copied back as it was), and the
// record takes its stamp.
DeckFileCheck check_deck_file(DeckFileRecord& record, const Path& deck);

}  // namespace velmor
