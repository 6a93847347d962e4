/*
 * Tests facts about the running process, environment lookups, and the temporary directory and
 * locale name derived from them. Real values are checked against the test process itself and a
 * child it forks. Elsewhere a scoped override replaces a value until its block ends, and the
 * nested blocks check that the value before it then comes back.
 */
#include "platform/process.hpp"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>

#include "platform/environment.hpp"

namespace velmor::platform {
namespace {

TEST(ProcessFacts, RealValuesAndNestedOverrides) {
  EXPECT_EQ(current_process_id(), static_cast<std::uint32_t>(::getpid()));
  const std::optional<Path> folder = executable_folder();
  ASSERT_TRUE(folder);
  // The folder is recognised by the test program inside it, so this fails if the executable is
  // built under another name.
  EXPECT_TRUE(std::filesystem::exists(*folder / "platform_process_test"));
  {
    const ScopedProcessIdOverride outer(4120);
    // An override of nullopt means that the folder is unknown, which differs from no override,
    // where the real folder is returned.
    const ScopedExecutableFolderOverride no_folder(std::nullopt);
    EXPECT_EQ(current_process_id(), 4120u);
    EXPECT_FALSE(executable_folder());
    {
      const ScopedProcessIdOverride inner(7);
      const ScopedExecutableFolderOverride other(Path("/opt/velmor"));
      EXPECT_EQ(current_process_id(), 7u);
      EXPECT_EQ(executable_folder(), Path("/opt/velmor"));
    }
    EXPECT_EQ(current_process_id(), 4120u);
    EXPECT_FALSE(executable_folder());
  }
  EXPECT_EQ(executable_folder(), folder);
}

TEST(ProcessFacts, RunningProcessesAreToldFromEndedOnes) {
  const pid_t child = fork();
  if (child == 0)
    _exit(0);
  // The child must be reaped first: until then it is a zombie whose id still exists and could pass
  // for running.
  waitpid(child, nullptr, 0);
  EXPECT_FALSE(process_is_running(static_cast<std::uint32_t>(child)));
  EXPECT_TRUE(process_is_running(static_cast<std::uint32_t>(getpid())));
  EXPECT_TRUE(process_is_running(1));  // not ours to signal, but running
  // These would address process groups rather than one process.
  EXPECT_FALSE(process_is_running(0));
  // Converted to a signed pid_t this is -1, which kill takes as every process the caller may
  // signal.
  EXPECT_FALSE(process_is_running(0xFFFFFFFFu));
}

TEST(Environment, OverridesSetAndUnsetVariablesAndNest) {
  const ScopedEnvironmentOverride outer("VELMOR_TEST_VARIABLE", "outer");
  EXPECT_EQ(environment_variable("VELMOR_TEST_VARIABLE"), "outer");
  {
    const ScopedEnvironmentOverride inner("VELMOR_TEST_VARIABLE", std::nullopt);
    EXPECT_FALSE(environment_variable("VELMOR_TEST_VARIABLE"));
  }
  EXPECT_EQ(environment_variable("VELMOR_TEST_VARIABLE"), "outer");
  ::setenv("VELMOR_TEST_REAL", "real", 1);
  EXPECT_EQ(environment_variable("VELMOR_TEST_REAL"), "real");
  ::unsetenv("VELMOR_TEST_REAL");
}

TEST(Environment, TemporaryDirectoryFromTmpdirElseTmp) {
  {
    const ScopedEnvironmentOverride tmpdir("TMPDIR", "/var/tmp/velmor");
    EXPECT_EQ(temporary_directory(), "/var/tmp/velmor");
  }
  for (const std::optional<std::string>& unset :
       {std::optional<std::string>(""), std::optional<std::string>()}) {
    const ScopedEnvironmentOverride tmpdir("TMPDIR", unset);
    EXPECT_EQ(temporary_directory(), "/tmp");
  }
}

// The three variables in order of precedence, then the expected name. A nullopt input unsets its
// variable; a nullopt name means that no locale was found.
struct LocaleCase {
  std::optional<std::string> lc_all;
  std::optional<std::string> lc_messages;
  std::optional<std::string> lang;
  std::optional<std::string> name;
};

// In the second row LC_ALL is unset, so LC_MESSAGES wins over LANG, and gl_ES@euro loses its
// modifier to become gl_ES.
const LocaleCase kLocales[] = {
    {"es_ES.UTF-8", "gl_ES.UTF-8", "en_US.UTF-8", "es_ES"},
    {std::nullopt, "gl_ES@euro", "en_US", "gl_ES"},
    {"", "", "pt_BR.ISO-8859-1", "pt_BR"},  // empty values count as unset
    {std::nullopt, std::nullopt, "C", "C"},
    {std::nullopt, std::nullopt, std::nullopt, std::nullopt},
};

TEST(UserLocale, FirstSetVariableWithoutCodesetOrModifier) {
  for (const auto& c : kLocales) {
    // All three variables are overridden in each round, so the locale of the machine running the
    // test has no influence.
    const ScopedEnvironmentOverride all("LC_ALL", c.lc_all);
    const ScopedEnvironmentOverride messages("LC_MESSAGES", c.lc_messages);
    const ScopedEnvironmentOverride lang("LANG", c.lang);
    EXPECT_EQ(user_locale_name(), c.name) << c.name.value_or("(none)");
  }
}

}  // namespace
}  // namespace velmor::platform
