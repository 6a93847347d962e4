// What the dialogs' keys do, apart from the window: a key as the toolkit reports it, the Enter
// and Ctrl+letter tests, and the key tables of the card batch, exam question and grade dialogs.
// Also what the card dialogs say about a card that cannot be built.
#pragma once

#include <cstdint>
#include <string_view>

#include "engine/deck_format.hpp"

namespace velmor {

// The toolkit's key code of the keypad's Enter (GTK sends it with no character).
inline constexpr int kNumpadEnterKeyCode = 370;
inline constexpr int kTabKeyCode = 9;

// One key-down event: its key code, the character it types (0 for none) and the modifiers.
struct DialogKey {
  int key_code = 0;
  std::uint32_t typed = 0;
  bool control = false;
  bool shift = false;
  bool alt = false;
};

// A typed character 10 or 13, or a key code 10, 13 or the keypad's Enter.
bool is_enter_key(const DialogKey& key);
// Control with the letter typed in either case, the letter's key code, or the key code of its
// control character (Ctrl+P also arrives as 16). `letter` is upper case.
bool is_control_letter(const DialogKey& key, char letter);

enum class BatchField : std::uint8_t { Prompt, Response };
enum class BatchKeyAction : std::uint8_t { PassOn, AddCard, FocusPrompt };
// Ctrl+Enter adds in either field. In the response field, Tab adds when both fields hold text
// and else goes back to the prompt, and Shift+Tab goes back to the prompt.
BatchKeyAction batch_key_action(BatchField field, const DialogKey& key, bool both_fields_filled);

enum class ExamKeyAction : std::uint8_t { PassOn, Consume, ToggleAudio, Submit };
// The answer field: Ctrl+P toggles the audio when it is offered and is taken either way; Enter
// with any modifiers submits.
ExamKeyAction exam_answer_key_action(const DialogKey& key, bool audio_offered);
// The prompt field and the buttons, which have key handlers only when the audio is offered.
ExamKeyAction exam_control_key_action(const DialogKey& key);

enum class GradeKeyAction : std::uint8_t { PassOn, Yes, No };
GradeKeyAction grade_key_action(const DialogKey& key);

// The card editor and the batch dialog: the status text (English) and the field to focus when
// the typed texts do not make a card.
struct CardFieldProblem {
  std::string_view message;
  BatchField field = BatchField::Prompt;
};
CardFieldProblem card_field_problem(CardTextError error);

}  // namespace velmor
