// The user guides in three languages: well-formed self-contained XHTML with its language, the
// same section ids in each, links that resolve, every marked interface text one the program
// shows in that language, and copies beside the built executable.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include <wx/xml/xml.h>

#include "support/temp_dir.hpp"
#include "texts/catalogue.hpp"
#include "texts/messages.hpp"
#include "ui/wx_text.hpp"

namespace velmor {
namespace {

struct Guide {
  std::string_view file;
  std::string_view code;
};
constexpr Guide kGuides[] = {
    {"user-guide.html", "en"}, {"user-guide-es.html", "es"}, {"user-guide-gl.html", "gl"}};

// What a guide holds that the test compares.
struct GuideFacts {
  std::string lang;
  std::vector<std::string> ids;
  std::vector<std::string> links;
  std::vector<std::string> marked;
  std::vector<std::string> forbidden;  // script elements and links leaving the file
};

std::string text_of(const wxXmlNode& node) {
  std::string text;
  for (const wxXmlNode* child = node.GetChildren(); child != nullptr; child = child->GetNext()) {
    text += child->GetType() == wxXML_ELEMENT_NODE ? text_of(*child) : from_wx(child->GetContent());
  }
  return text;
}

void collect(const wxXmlNode& node, GuideFacts& facts) {
  if (node.GetType() != wxXML_ELEMENT_NODE) {
    return;
  }
  const std::string name = from_wx(node.GetName());
  if (node.HasAttribute("id")) {
    facts.ids.push_back(from_wx(node.GetAttribute("id")));
  }
  if (name == "script" || name == "link" || name == "img" || name == "iframe") {
    facts.forbidden.push_back(name);
  }
  if (name == "a" && node.HasAttribute("href")) {
    const std::string href = from_wx(node.GetAttribute("href"));
    (href.starts_with("#") ? facts.links : facts.forbidden).push_back(href);
  }
  if (from_wx(node.GetAttribute("class")) == "ui") {
    facts.marked.push_back(text_of(node));
  }
  for (const wxXmlNode* child = node.GetChildren(); child != nullptr; child = child->GetNext()) {
    collect(*child, facts);
  }
}

GuideFacts read_guide(const std::filesystem::path& path) {
  wxXmlDocument document;
  EXPECT_TRUE(document.Load(to_wx(path.string()), "UTF-8")) << path;
  GuideFacts facts;
  if (document.IsOk()) {
    facts.lang = from_wx(document.GetRoot()->GetAttribute("lang"));
    collect(*document.GetRoot(), facts);
  }
  return facts;
}

// A label as the window shows it: no mnemonic marks, no accelerator after a tab.
std::string shown(std::string_view label) {
  std::string text(label.substr(0, label.find('\t')));
  std::erase(text, '&');
  return text;
}

std::set<std::string> shown_texts(std::string_view code) {
  std::set<std::string> texts;
  for (const CatalogueEntry& entry : catalogue_entries()) {
    texts.insert(shown(translate(code, entry.english)));
  }
  return texts;
}

TEST(UserGuides, ShareTheirSectionsAndMarkOnlyTheProgramsOwnTexts) {
  std::vector<std::string> first_ids;
  for (const Guide& guide : kGuides) {
    SCOPED_TRACE(guide.file);
    const GuideFacts facts = read_guide(std::filesystem::path(VELMOR_DOCS_SOURCE_DIR) / guide.file);
    EXPECT_EQ(facts.lang, guide.code);
    EXPECT_THAT(facts.forbidden, ::testing::IsEmpty());
    const std::set<std::string> ids(facts.ids.begin(), facts.ids.end());
    EXPECT_EQ(ids.size(), facts.ids.size()) << "an id repeats";
    EXPECT_GE(ids.size(), 10u);
    for (const std::string& link : facts.links) {
      EXPECT_TRUE(ids.contains(link.substr(1))) << link;
    }
    if (first_ids.empty()) {
      first_ids = facts.ids;
    } else {
      EXPECT_EQ(facts.ids, first_ids);
    }
    const std::set<std::string> program_texts = shown_texts(guide.code);
    EXPECT_GE(facts.marked.size(), 50u);
    for (const std::string& text : facts.marked) {
      EXPECT_TRUE(program_texts.contains(text)) << '"' << text << "\" is not shown by the program";
    }
  }
}

TEST(UserGuides, LieBesideTheExecutable) {
  for (const Guide& guide : kGuides) {
    const std::filesystem::path copy =
        std::filesystem::path(VELMOR_EXECUTABLE_DIR) / "docs" / guide.file;
    ASSERT_TRUE(std::filesystem::exists(copy)) << copy;
    EXPECT_EQ(testing::read_file(copy),
              testing::read_file(std::filesystem::path(VELMOR_DOCS_SOURCE_DIR) / guide.file));
  }
}

TEST(UserGuides, TheMarkedTextCheckCatchesAForeignText) {
  const std::set<std::string> spanish = shown_texts("es");
  EXPECT_TRUE(spanish.contains("Iniciar examen"));
  EXPECT_FALSE(spanish.contains("Start Exam"));  // an English label in the Spanish guide
  EXPECT_TRUE(spanish.contains("Abrir mazo"));   // "&Open Deck\tCtrl-O" as the menu shows it
}

}  // namespace
}  // namespace velmor
