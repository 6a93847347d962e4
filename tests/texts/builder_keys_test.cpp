// Every English text that the message builders, time texts, report texts and deck information
// look up must be a key of the catalogue, or its Spanish and Galician users see English.
#include <gtest/gtest.h>

#include <string_view>

#include "texts/catalogue.hpp"
#include "texts/message_templates.hpp"

namespace velmor {
namespace {

namespace t = templates;

// The list is kept by hand and the test below sees nothing else, so a text that a builder newly
// looks up needs a line here as well as a catalogue entry. The constants are named, not copied, so
// a reworded template is checked in its new wording.
constexpr std::string_view kPlainTexts[] = {
    t::kAboutText,
    t::kPassStarted,
    t::kCardAdded,
    t::kForcedPassStarted,
    t::kFileReadFailed,
    t::kDeckSaveFailed,
    t::kConfirmCreateMissingDeck,
    t::kDeckLoaded,
    t::kCardRemoved,
    t::kDeckParseFailed,
    t::kFileWriteFailed,
    t::kDeckChangedElsewhere,
    t::kExamQuestionHeading,
    t::kDeckCreateFailed,
    t::kPassEndedEarly,
    t::kReviewStartFailed,
    t::kCardAddedToDeck,
    t::kAnswerRecordFailed,
    t::kStatusReviewDueNow,
    t::kReadyToStartPass,
    t::kDeckReadFailed,
    t::kReviewRecorded,
    t::kExamReportSaved,
    t::kNoDeckOpen,
    t::kReviewRecordedPassComplete,
    t::kReviewReportSaved,
    t::kCardSaved,
    t::kUserGuideMissing,
    t::kAudioPlayFailed,
    t::kStatusNextReviewIn,
    t::kConfirmRemoveReverseCard,
    t::kReviewQueueFailed,
    t::kConfirmRemoveCard,
    t::kReviewDbOpenFailed,
    t::kScheduledPassStartFailed,
    t::kBackupsPruned,
    t::kDeckBackupPruneWarning,
    t::kReviewDbBackupFailed,
    t::kBugReportOpenFailed,
    t::kUserGuideOpenFailed,
    t::kExamReportSaveFailed,
    t::kWikiOpenFailed,
    t::kPassSummaryRecordFailed,
    t::kReviewReportSaveFailed,
    t::kStatusNoReviewScheduled,
    t::kStatusScheduleUnavailable,
    t::kConfirmRemoveCardWithReverse,
    t::kDashboardReportSaved,
    t::kReviewDbBackupWarning,
    t::kSchedulePreviewFailed,
    t::kDashboardReportSaveFailed,
    t::kConfirmScrubReviewDb,
    t::kScrubBackupsOffNote,
    t::kBackupWillBeOverwrittenNote,
    t::kConfirmReclaimSpace,
    t::kReclaimBackupsOffNote,
    t::kConfirmUndoBulkReversal,
    t::kConfirmMakeReversible,
    t::kNoCardsSchedulable,
    t::kNoCardsDue,
    t::kDurationIn,
    t::kDurationAgo,
    t::kPassEndedEarlyOpening,
    t::kScheduledPassCompleted,
    t::kUnscheduledPassCompleted,
    t::kReviewPassSummary,
    t::kYes,
    t::kNo,
    t::kExamSummary,
    t::kReviewReport,
    t::kExamReport,
    t::kReviewStatusLine,
    t::kScheduledUnknown,
    t::kScheduledNone,
    t::kScheduledWithDue,
    t::kScheduledAllDue,
    t::kStartOfPassSummary,
    t::kDeckVersionLabel,
    t::kTitleLabel,
    t::kAuthorLabel,
    t::kDescriptionLabel,
    t::kUrlLabel,
    t::kNone,
};

// Seventeen pairs, the same number that the catalogue test expects of `plural_entries()`, so a new
// counted text touches both places. `kDueWord` belongs here although English writes "due" for any
// count, because Spanish and Galician have two forms of it.
constexpr t::PluralTemplate kCountedTexts[] = {
    t::kExamSetupPrompt,
    t::kExamPassStarted,
    t::kExamPassCompleted,
    t::kFlaggedPassStarted,
    t::kCardsMarkedReversible,
    t::kReviewDbScrubbed,
    t::kBulkReversalUndone,
    t::kUndoBulkReversalQuestion,
    t::kMakeReversibleQuestion,
    t::kSecondWord,
    t::kMinuteWord,
    t::kHourWord,
    t::kDayWord,
    t::kWeekWord,
    t::kMonthWord,
    t::kYearWord,
    t::kDueWord,
};

TEST(BuilderKeys, EveryPlainTextIsACatalogueKey) {
  // Lookup goes by the exact bytes, so a changed space or full stop in a template is enough to
  // fail here; the text is printed to show which one.
  for (const std::string_view text : kPlainTexts) {
    EXPECT_TRUE(is_catalogue_key(text)) << text;
  }
}

TEST(BuilderKeys, EveryCountedTextIsAPluralEntryAndNoPlainKey) {
  for (const t::PluralTemplate& forms : kCountedTexts) {
    // The singular alone is the key of a plural entry; the plural has no entry of its own to find.
    EXPECT_NE(find_plural_entry(forms.singular), nullptr) << forms.singular;
    // Neither form may be a plain key, because a counted message passes through the plain lookup
    // again when its placeholders are filled, and a match there would replace the form already
    // chosen by the count.
    EXPECT_FALSE(is_catalogue_key(forms.singular)) << forms.singular;
    EXPECT_FALSE(is_catalogue_key(forms.plural)) << forms.plural;
  }
}

// A text that is no key comes back from `translate` as it went in, so the joiner reads the same in
// each language.
TEST(BuilderKeys, TheMinutesSecondsJoinerStaysUntranslated) {
  EXPECT_FALSE(is_catalogue_key(t::kMinutesSeconds));
}

}  // namespace
}  // namespace velmor
