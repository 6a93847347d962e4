// How long a WAV file plays, from its header alone: the chunk walk that finds the byte rate and
// the size of the sound data. Pure; the file is read by the caller.
#pragma once

#include <optional>
#include <string_view>

namespace velmor {

// The data size divided by the byte rate, in seconds; none when the bytes are no RIFF WAVE, a
// chunk runs past the end, or the last "fmt " (of 16 bytes or more) or a "data" chunk is
// missing or the byte rate is 0. A later chunk of a kind replaces an earlier one.
std::optional<double> wav_duration_seconds(std::string_view bytes);

}  // namespace velmor
