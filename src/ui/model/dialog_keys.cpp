/*
 * Turns one key event and the dialog's state into an action value; the caller carries the action
 * out, and nothing here touches a window. The Enter and control-letter tests feed the batch, exam
 * and grade tables, which take the first rule that fits and otherwise answer PassOn. The Alt
 * modifier is not looked at.
 */
#include "ui/model/dialog_keys.hpp"

namespace velmor {

bool is_enter_key(const DialogKey& key) {
  return key.typed == 10 || key.typed == 13 || key.key_code == 10 || key.key_code == 13 ||
         key.key_code == kNumpadEnterKeyCode;
}

bool is_control_letter(const DialogKey& key, char letter) {
  // For 'P' this accepts typed 80 or 112 and key codes 80 or 16 (80 - 64); a lower-case `letter`
  // would spoil both sums.
  const auto upper = static_cast<std::uint32_t>(letter);
  const std::uint32_t lower = upper + ('a' - 'A');
  const auto code = static_cast<std::uint32_t>(key.key_code);
  return key.control &&
         (key.typed == upper || key.typed == lower || code == upper || code == upper - '@');
}

BatchKeyAction batch_key_action(BatchField field, const DialogKey& key, bool both_fields_filled) {
  if (key.control && is_enter_key(key)) {
    return BatchKeyAction::AddCard;
  }
  // Ctrl+Tab fails this test and is passed on, as is Tab in the prompt field.
  if (field == BatchField::Response && key.key_code == kTabKeyCode && !key.control) {
    if (key.shift || !both_fields_filled) {
      return BatchKeyAction::FocusPrompt;
    }
    return BatchKeyAction::AddCard;
  }
  return BatchKeyAction::PassOn;
}

ExamKeyAction exam_answer_key_action(const DialogKey& key, bool audio_offered) {
  if (is_control_letter(key, 'P')) {
    return audio_offered ? ExamKeyAction::ToggleAudio : ExamKeyAction::Consume;
  }
  return is_enter_key(key) ? ExamKeyAction::Submit : ExamKeyAction::PassOn;
}

ExamKeyAction exam_control_key_action(const DialogKey& key) {
  return is_control_letter(key, 'P') ? ExamKeyAction::ToggleAudio : ExamKeyAction::PassOn;
}

GradeKeyAction grade_key_action(const DialogKey& key) {
  if (is_control_letter(key, 'Y')) {
    return GradeKeyAction::Yes;
  }
  return is_control_letter(key, 'N') ? GradeKeyAction::No : GradeKeyAction::PassOn;
}

CardFieldProblem card_field_problem(CardTextError error) {
  if (error == CardTextError::EmptyPrompt) {
    return {"Prompt required.", BatchField::Prompt};
  }
  return {"Response required.", BatchField::Response};
}

}  // namespace velmor
