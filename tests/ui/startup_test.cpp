// Start-up as far as the window goes: the settings' language on a clean start, and the English
// failed-start state when the legacy files cannot be merged.
#include "ui/velmor_app.hpp"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <thread>

#include <wx/display.h>

#include "app/app_config.hpp"
#include "support/temp_dir.hpp"
#include "support/ui_harness.hpp"
#include "ui/wx_text.hpp"

namespace velmor {
namespace {

using ::testing::StartsWith;

class StartupTest : public ::testing::Test {
 protected:
  StartupTest() { unsetenv("VELMOR_LANGUAGE"); }
  ~StartupTest() override {
    window_.window.with([](wxFrame& frame) { frame.Destroy(); });
    testing::process_pending_events();
  }

  void write_settings(Language language) {
    Settings settings;
    settings.language = language;
    testing::write_file(
        files_.settings,
        render_config_text(settings, std::nullopt, {}, ReadyCardFilter::All,
                           ReadyCardSort::DeckOrder, ReadyCardSortDirection::Ascending));
  }

  testing::TempDir folder_;
  const StartupFiles files_{folder_ / "velmor.ini", folder_ / "velmor-settings.txt",
                            folder_ / "velmor-last-open-deck.txt"};
  MainWindow window_;
};

TEST_F(StartupTest, ShowsTheWindowCentredInTheSettingsLanguage) {
  write_settings(Language::Galician);
  window_ = start_application(files_);

  wxFrame& frame = *window_.window.get();
  EXPECT_EQ(from_wx(frame.GetTitle()), translate("gl", "Velmor Review"));
  EXPECT_TRUE(frame.IsShown());
  const wxRect screen = wxDisplay(&frame).GetGeometry();
  const auto centred = [&] {
    const wxRect rect = frame.GetRect();
    return std::abs(rect.x - screen.x - (screen.width - rect.width) / 2) <= 2 &&
           std::abs(rect.y - screen.y - (screen.height - rect.height) / 2) <= 2;
  };
  // A window manager maps and moves the window asynchronously; give it a moment to settle.
  for (int attempt = 0; attempt < 100 && !centred(); ++attempt) {
    testing::process_pending_events();
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  const wxRect rect = frame.GetRect();
  EXPECT_NEAR(rect.x - screen.x, (screen.width - rect.width) / 2, 2);
  EXPECT_NEAR(rect.y - screen.y, (screen.height - rect.height) / 2, 2);
}

TEST_F(StartupTest, AFailedMergeShowsTheEnglishFailureWhateverTheSettingsSay) {
  write_settings(Language::Spanish);
  std::filesystem::create_directory(files_.legacy_settings);  // exists but cannot be read
  window_ = start_application(files_);

  EXPECT_EQ(from_wx(window_.window.get()->GetTitle()), "Velmor Review");
  EXPECT_EQ(from_wx(window_.button_feedback_ratings[0].get()->GetLabel()), "1. Again");
  EXPECT_THAT(from_wx(window_.label_status.get()->GetLabelText()),
              StartsWith("Unable to start review. "));
  EXPECT_FALSE(window_.panel_start_cycle.get()->IsShown());
  EXPECT_FALSE(window_.menu_add_card.find()->IsEnabled());
  EXPECT_TRUE(window_.window.get()->IsShown());
}

}  // namespace
}  // namespace velmor
