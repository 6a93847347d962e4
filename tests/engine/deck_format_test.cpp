/*
 * Pins down the deck text format by giving small texts to the reader and small cards to the writer
 * and comparing results and errors exactly. In a deck, a line `---` parts prompt from response,
 * and `===`, `=number=` or `=numberi=` ends the card; an optional header from `deck_version=2` to
 * `:::` carries metadata. Tables of cases run in loops, with a trace that tells which case failed.
 * Several tests feed the writer's output back to the reader, since both must agree on what is a
 * separator, a header or a blank edge.
 */
#include "engine/deck_format.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <string_view>

#include "support/temp_dir.hpp"

namespace velmor {
namespace {

using namespace std::string_literals;
namespace pe = deck_parse_error;

std::string fixture(std::string_view name) {
  return testing::read_file(std::filesystem::path(VELMOR_TEST_SOURCE_DIR) / "engine/fixtures" /
                            name);
}

// An id of nullopt stands for a card closed by `===`; the flag corresponds to the `i` in `=2i=`.
DeckCard card(std::optional<std::uint64_t> id, std::string prompt, std::string response,
              bool non_reversible = false) {
  return DeckCard{id, std::move(prompt), std::move(response), non_reversible};
}

// The fixture itself is the expected output, so reading and writing must together lose nothing,
// not even a line end.
TEST(DeckFileExamples, HeaderWithIdsAndNonReversibleCardRoundTrips) {
  const std::string text = fixture("capitals_header_ids.velmor-deck");
  const auto deck = parse_deck_text(text);
  ASSERT_TRUE(deck.has_value()) << display_text(deck.error());
  EXPECT_EQ(deck->version, DeckVersion::V2);
  EXPECT_EQ(deck->metadata, (DeckMetadata{{"title", "Capitals"}}));
  EXPECT_EQ(deck->cards,
            (std::vector<DeckCard>{card(1, "France", "Paris"), card(2, "Spain", "Madrid", true)}));
  const auto written = write_deck(*deck);
  ASSERT_TRUE(written.has_value());
  EXPECT_EQ(*written, text);
}

// The carriage returns before line feeds vanish on reading, while the blank line inside the second
// prompt survives. The writer puts one empty line between cards and adds no header, as neither
// card calls for one.
TEST(DeckFileExamples, CrLfDeckWithoutHeaderWritesLfAndAFinalTerminator) {
  const auto deck = parse_deck_text(fixture("crlf_no_header.velmor-deck"));
  ASSERT_TRUE(deck.has_value()) << display_text(deck.error());
  EXPECT_EQ(deck->version, DeckVersion::V1);
  EXPECT_TRUE(deck->metadata.empty());
  EXPECT_EQ(deck->cards,
            (std::vector<DeckCard>{card(std::nullopt, "What is 2+2?", "4"),
                                   card(std::nullopt, "Line one\n\nLine two", "answer")}));
  const auto written = write_deck(*deck);
  ASSERT_TRUE(written.has_value());
  EXPECT_EQ(*written, "What is 2+2?\n---\n4\n===\n\nLine one\n\nLine two\n---\nanswer\n===\n");
}

// One text and all that the reader must make of it. An empty card list is a valid result, not an
// error.
struct ReadCase {
  std::string_view name;
  std::string text;
  DeckVersion version;
  DeckMetadata metadata;
  std::vector<DeckCard> cards;
};

// A header is recognised by its first non-blank line, which must have the key `deck_version` in
// lower case; otherwise that line is prompt text and the deck is V1. An id stands in the line that
// closes its card, so `=007=` gives 7 to the card above it, and 18446744073709551615 is the
// largest value of 64 bits.
TEST(DeckReader, ReadsHeadersBlocksAndTheirWhiteSpace) {
  // A separator must fill its line exactly: in "q\n--- \n---\n === \na" the second line has a
  // trailing space and joins the prompt, the third one splits, and " === " joins the response.
  // Whole blank lines are dropped at the edges of a text, but spaces within a kept line stay, as
  // in " a ". One CR before a line feed belongs to the line end, so "q\r\r\n" gives "q\r"; a CR at
  // the very end of the text has no line feed after it and is kept.
  const ReadCase cases[] = {
      {"empty text", "", DeckVersion::V1, {}, {}},
      {"blank lines only", " \n\t\r\n\n", DeckVersion::V1, {}, {}},
      {"empty header", "deck_version=2\n:::\n", DeckVersion::V2, {}, {}},
      {"other first key is prompt text",
       "title=x\n---\ny\n",
       DeckVersion::V1,
       {},
       {card(std::nullopt, "title=x", "y")}},
      {"upper-case key is prompt text",
       "Deck_Version=2\n---\ny\n",
       DeckVersion::V1,
       {},
       {card(std::nullopt, "Deck_Version=2", "y")}},
      {"spaces around version and end marker",
       "\n  deck_version = 2 \n a_1 = v=w \n\n  :::  \n",
       DeckVersion::V2,
       {{"a_1", "v=w"}},
       {}},
      {"empty value",
       "deck_version=2\ntitle=\n:::\nq\n---\na\n",
       DeckVersion::V2,
       {{"title", ""}},
       {card(std::nullopt, "q", "a")}},
      {"separators with blanks are text",
       "q\n--- \n---\n === \na\n===\n",
       DeckVersion::V1,
       {},
       {card(std::nullopt, "q\n--- ", " === \na")}},
      {"blank edges dropped, inner kept",
       "\n\nq1\n\n \nq2\n \n---\n\n\t\n a \n\nb\n\n===\n",
       DeckVersion::V1,
       {},
       {card(std::nullopt, "q1\n\n \nq2", " a \n\nb")}},
      {"lone CR stays in the line",
       "q\r\r\n---\na\rb\r",
       DeckVersion::V1,
       {},
       {card(std::nullopt, "q\r", "a\rb\r")}},
      {"lines = and == and =x= are text",
       "=\n==\n---\n=x=\n=i=\n=7",
       DeckVersion::V1,
       {},
       {card(std::nullopt, "=\n==", "=x=\n=i=\n=7")}},
      {"leading zeros and the largest id",
       "a\n---\nb\n=007=\nc\n---\nd\n=18446744073709551615i=",
       DeckVersion::V1,
       {},
       {card(7, "a", "b"), card(18446744073709551615ULL, "c", "d", true)}},
      {"last block needs no terminator",
       "a\n---\nb\n=3=\nc\n---\nd",
       DeckVersion::V1,
       {},
       {card(3, "a", "b"), card(std::nullopt, "c", "d")}},
  };
  for (const ReadCase& c : cases) {
    SCOPED_TRACE(c.name);
    const auto deck = parse_deck_text(c.text);
    // An assertion rather than an expectation, because the lines below dereference the result; a
    // failure ends the test and skips the remaining cases.
    ASSERT_TRUE(deck.has_value()) << display_text(deck.error());
    EXPECT_EQ(deck->version, c.version);
    EXPECT_EQ(deck->metadata, c.metadata);
    EXPECT_EQ(deck->cards, c.cards);
  }
}

struct ParseErrorCase {
  std::string text;
  DeckParseError error;
  std::string_view display;
};

TEST(DeckReader, ReportsEachErrorWithItsLineAndText) {
  const ParseErrorCase cases[] = {
      {"\n deck_version = 02 \n:::\n", pe::UnsupportedVersion{"02", 2},
       "unsupported deck version `02` on line 2; expected `2`"},
      {"deck_version=2\ntitle=x\n\n", pe::MissingMetadataEnd{1},
       "expected `:::` after metadata starting on line 1"},
      {"deck_version=2\n=x\n:::\n", pe::InvalidMetadataLine{2},
       "invalid metadata line 2; expected `key=value`"},
      {"deck_version=2\nTitle=x\n:::\n", pe::InvalidMetadataLine{2},
       "invalid metadata line 2; expected `key=value`"},
      {"deck_version=2\n\nno equals\n:::\n", pe::InvalidMetadataLine{3},
       "invalid metadata line 3; expected `key=value`"},
      {"deck_version=2\ndeck_version=2\n:::\n", pe::DuplicateMetadataKey{"deck_version", 2},
       "duplicate metadata key `deck_version` on line 2"},
      {"deck_version=2\na=1\n a =2\n:::\n", pe::DuplicateMetadataKey{"a", 3},
       "duplicate metadata key `a` on line 3"},
      {"q\n---\na\n=0=\n", pe::InvalidDatumSeparator{"=0=", 4},
       "invalid datum separator `=0=` on line 4; expected `=number=` or `=numberi=`"},
      {"q\n---\na\n=000i=\n", pe::InvalidDatumSeparator{"=000i=", 4},
       "invalid datum separator `=000i=` on line 4; expected `=number=` or `=numberi=`"},
      {"q\n---\na\n=12a=\n", pe::InvalidDatumSeparator{"=12a=", 4},
       "invalid datum separator `=12a=` on line 4; expected `=number=` or `=numberi=`"},
      {"q\n---\na\n=1ii=\n", pe::InvalidDatumSeparator{"=1ii=", 4},
       "invalid datum separator `=1ii=` on line 4; expected `=number=` or `=numberi=`"},
      {"q\n---\na\n=18446744073709551616=\n",
       pe::InvalidDatumSeparator{"=18446744073709551616=", 4},
       "invalid datum separator `=18446744073709551616=` on line 4; expected `=number=` or "
       "`=numberi=`"},
      {"\n\nq\nmore\n=5=\n", pe::MissingPromptSeparator{3},
       "expected `---` after prompt starting on line 3"},
      {"===\n---\na\n", pe::MissingPromptSeparator{1},
       "expected `---` after prompt starting on line 1"},
      {"a\n---\nb\n===\nonly a prompt\n", pe::MissingPromptSeparator{5},
       "expected `---` after prompt starting on line 5"},
      {"q\n---\na\n---\n", pe::UnexpectedPromptSeparator{4},
       "unexpected `---` on line 4; expected response text or `===`"},
      {"\nq\n---\n", pe::InvalidDatum{2, CardTextError::EmptyResponse},
       "invalid datum starting on line 2: datum response must not be empty"},
      // The no-break space line is blank, so the block starts at "---" with no prompt.
      {" \u00a0\n---\na\n", pe::InvalidDatum{2, CardTextError::EmptyPrompt},
       "invalid datum starting on line 2: datum prompt must not be empty"},
      // The card is checked before its malformed terminator.
      {"q\n---\n\u3000\n=0=\n", pe::InvalidDatum{1, CardTextError::EmptyResponse},
       "invalid datum starting on line 1: datum response must not be empty"},
      {"a\n---\nb\n=9=\n\nc\n---\nd\n=9i=\n", pe::DuplicateCardId{9, 9},
       "duplicate card id 9 on line 9"},
  };
  for (const ParseErrorCase& c : cases) {
    SCOPED_TRACE(c.text);
    const auto deck = parse_deck_text(c.text);
    ASSERT_FALSE(deck.has_value());
    // The error value and its message are compared separately, so a wrong line number and a
    // changed wording show up as different failures.
    EXPECT_EQ(deck.error(), c.error);
    EXPECT_EQ(display_text(deck.error()), c.display);
  }
}

TEST(DeckTerminator, ParsesIdsAndRejectsMalformedOnes) {
  // An empty result means that the line must be rejected.
  struct Case {
    std::string_view line;
    std::optional<DatumTerminator> result;
  };
  // Leading zeros are allowed, so `=007i=` is id 7 and non-reversible, but the value zero is
  // refused however it is written. The number of twenty nines has as many digits as the largest
  // id, so counting digits would not be enough to catch it.
  const Case cases[] = {
      {"===", DatumTerminator{}},
      {"=1=", DatumTerminator{1, false}},
      {"=007i=", DatumTerminator{7, true}},
      {"=18446744073709551615=", DatumTerminator{18446744073709551615ULL, false}},
      {"=0=", std::nullopt},
      {"=00i=", std::nullopt},
      {"=5x=", std::nullopt},
      {"=5i5=", std::nullopt},
      {"=99999999999999999999=", std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    // The reader of a single terminator does not know where the line stands; the 12 given here
    // must come back unchanged in the error.
    const auto result = parse_datum_terminator(c.line, 12);
    if (c.result) {
      ASSERT_TRUE(result.has_value());
      EXPECT_EQ(*result, *c.result);
    } else {
      ASSERT_FALSE(result.has_value());
      EXPECT_EQ(result.error(), DeckParseError(pe::InvalidDatumSeparator{std::string(c.line), 12}));
    }
  }
}

// Blankness is judged without changing the text: the spaces, the tab and the line end around the
// accepted texts are kept as given, and the new card has no id.
TEST(DeckCards, RejectBlankTextsAndKeepTheGivenOnes) {
  const auto kept = card_from_texts("  q \r\n", "\ta");
  ASSERT_TRUE(kept.has_value());
  EXPECT_EQ(*kept, card(std::nullopt, "  q \r\n", "\ta"));

  // Both texts are blank here, and the prompt is the one reported. The ideographic space counts as
  // blank, as does the no-break space further down.
  const auto no_prompt = card_from_strings("\u3000\n", "");
  ASSERT_FALSE(no_prompt.has_value());
  EXPECT_EQ(no_prompt.error(), CardTextError::EmptyPrompt);
  EXPECT_EQ(debug_name(no_prompt.error()), "EmptyPrompt");
  EXPECT_EQ(display_text(no_prompt.error()), "datum prompt must not be empty");

  const auto no_response = card_from_strings("q", " \u00a0 ");
  ASSERT_FALSE(no_response.has_value());
  EXPECT_EQ(no_response.error(), CardTextError::EmptyResponse);
  EXPECT_EQ(debug_name(no_response.error()), "EmptyResponse");
  EXPECT_EQ(display_text(no_response.error()), "datum response must not be empty");
}

// The text must match byte for byte, including the empty line between the header and the first
// card.
TEST(DeckWriter, WritesHeadersOnlyWhenNeeded) {
  struct Case {
    std::string_view name;
    DeckMetadata metadata;
    DeckVersion version;
    std::vector<DeckCard> cards;
    std::string_view text;
  };
  // A V2 deck has its header even without cards, while a V1 deck gets one when a card is
  // non-reversible. That holds for a card without an id too: it is closed by a plain `===`, which
  // has no room for the mark, so reading it back would give a reversible card.
  const Case cases[] = {
      {"empty V1", {}, DeckVersion::V1, {}, ""},
      {"empty V2", {{"title", "T"}}, DeckVersion::V2, {}, "deck_version=2\ntitle=T\n:::\n"},
      {"keys in byte order",
       {{"url", "u"}, {"author", "a"}},
       DeckVersion::V2,
       {card(3, "q", "a")},
       "deck_version=2\nauthor=a\nurl=u\n:::\n\nq\n---\na\n=3=\n"},
      {"non-reversible card forces the header",
       {},
       DeckVersion::V1,
       {card(4, "q", "a", true)},
       "deck_version=2\n:::\n\nq\n---\na\n=4i=\n"},
      {"id-less card loses its mark",
       {},
       DeckVersion::V1,
       {card(std::nullopt, "q", "a", true), card(std::nullopt, "r", "b")},
       "deck_version=2\n:::\n\nq\n---\na\n===\n\nr\n---\nb\n===\n"},
      {"lines = == =x= are text",
       {},
       DeckVersion::V1,
       {card(1, "=\n==", "=x=")},
       "=\n==\n---\n=x=\n=1=\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const auto text = write_deck_text(c.metadata, c.version, c.cards);
    ASSERT_TRUE(text.has_value()) << display_text(text.error());
    EXPECT_EQ(*text, c.text);
  }
}

// The reader skips leading blank lines, so without a header it would take this prompt's third line
// for the start of one. The empty header written in front uses up that role, and the line stays
// prompt text.
TEST(DeckWriter, HeaderProtectsAFirstPromptThatLooksLikeOne) {
  const std::vector<DeckCard> cards = {card(1, "\n \ndeck_version = 2\nmore", "a"),
                                       card(2, "x", "y")};
  const auto text = write_deck_text({}, DeckVersion::V1, cards);
  ASSERT_TRUE(text.has_value());
  EXPECT_TRUE(text->starts_with("deck_version=2\n:::\n\n")) << *text;
  const auto deck = parse_deck_text(*text);
  ASSERT_TRUE(deck.has_value()) << display_text(deck.error());
  // Just the prompt is compared for the first card, because its leading blank lines are dropped on
  // reading. The second card comes back whole.
  EXPECT_EQ(deck->cards[0].prompt, "deck_version = 2\nmore");
  EXPECT_EQ(deck->cards[1], cards[1]);

  // A later line of that form needs no header.
  const auto plain = write_deck_text({}, DeckVersion::V1, {{card(1, "q\ndeck_version=2", "a")}});
  ASSERT_TRUE(plain.has_value());
  EXPECT_EQ(*plain, "q\ndeck_version=2\n---\na\n=1=\n");
}

// Such a line would split or end the card on reading, so the writer refuses the deck instead of
// changing the text. The error counts cards from 0, so the second card is datum 1.
TEST(DeckWriter, RefusesCardTextsWithReservedLines) {
  struct Case {
    std::vector<DeckCard> cards;
    DeckWriteError error;
    std::string_view display;
  };
  // `=5x=` is refused as well, though it is no valid terminator, because the reader would report
  // it as a malformed one. The name `=number=` in the error stands for the whole group. In
  // "x\r\n===\r\ny" the CR belongs to the line end, so the middle line is a bare `===`.
  const Case cases[] = {
      {{card(1, "a\n---\nb", "c")},
       {0, DatumField::Prompt, "---"},
       "datum 0 prompt contains reserved separator line `---`"},
      {{card(1, "a", "b"), card(2, "c", "x\r\n===\r\ny")},
       {1, DatumField::Response, "==="},
       "datum 1 response contains reserved separator line `===`"},
      {{card(1, "=5=", "c")},
       {0, DatumField::Prompt, "=number="},
       "datum 0 prompt contains reserved separator line `=number=`"},
      {{card(1, "a", "=5x=")},
       {0, DatumField::Response, "=number="},
       "datum 0 response contains reserved separator line `=number=`"},
      // A final CR stands before the writer's line feed and so vanishes on reading.
      {{card(1, "a", "b\n===\r")},
       {0, DatumField::Response, "==="},
       "datum 0 response contains reserved separator line `===`"},
      {{card(1, "a\n---\r", "b")},
       {0, DatumField::Prompt, "---"},
       "datum 0 prompt contains reserved separator line `---`"},
      {{card(1, "a", "b"), card(2, "c", "=5=\r")},
       {1, DatumField::Response, "=number="},
       "datum 1 response contains reserved separator line `=number=`"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.display);
    // V2 is asked for here, so a header does not lift the refusal.
    const auto text = write_deck_text({}, DeckVersion::V2, c.cards);
    ASSERT_FALSE(text.has_value());
    EXPECT_EQ(text.error(), c.error);
    EXPECT_EQ(display_text(text.error()), c.display);
  }
}

TEST(DeckWriter, TextWithInnerCarriageReturnsReadsBack) {
  // "===\r\r" keeps one CR in the line the reader sees, so it stays text.
  const std::vector<DeckCard> cards = {card(1, "a\r", "===\r\r"), card(2, "b\rc", "d")};
  const auto text = write_deck_text({}, DeckVersion::V1, cards);
  ASSERT_TRUE(text.has_value()) << display_text(text.error());
  const auto deck = parse_deck_text(*text);
  ASSERT_TRUE(deck.has_value()) << display_text(deck.error());
  // The cards read back differ from those written: "a\r" is followed by the writer's line feed and
  // loses its CR, and "===\r\r" loses one of two. The CR inside "b\rc" has no line feed after it
  // and stays.
  EXPECT_EQ(deck->cards, (std::vector<DeckCard>{card(1, "a", "===\r"), card(2, "b\rc", "d")}));
}

// card_text_as_read must give the form in which a text settles, not merely the result of one
// reading. "x\r\r\ny\r\r" comes back first as "x\r\ny\r" and then as "x\ny", which no further
// round changes.
TEST(DeckWriter, ACardTextAsReadIsWhatEveryWrittenDeckGivesBack) {
  const std::string texts[] = {
      "a\r\nb\r\n",  "lone\rreturn",    "ends in\r", "x\r\r\ny\r\r", "\n \t\r\n\u00a0\nm\n\n \n",
      "  padded\t ", "f\r\n\r\n  \r\nl"};
  for (const std::string& text : texts) {
    const std::string as_read = card_text_as_read(text);
    // The same text serves as prompt and response, so both sides of the card are checked.
    std::vector<DeckCard> cards{card(1, text, text)};
    // Written and read back twice: the second round starts from what the first gave back.
    for (int round = 0; round < 2; ++round) {
      const auto read = parse_deck_text(write_deck_text({}, DeckVersion::V2, cards).value());
      ASSERT_TRUE(read.has_value()) << text;
      cards = read->cards;
    }
    // Two rounds are enough for these samples, as none has more than two carriage returns before a
    // line end and each round removes one.
    EXPECT_EQ(cards, std::vector<DeckCard>{card(1, as_read, as_read)}) << text;
    // Applying the function to its own result must change nothing, or a text could still drift
    // with later saves.
    EXPECT_EQ(card_text_as_read(as_read), as_read) << text;
  }
}

}  // namespace
}  // namespace velmor
