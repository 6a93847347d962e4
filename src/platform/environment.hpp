// The process environment, the user's locale name and the temporary folder, with a seam
// through which tests set variables without touching the real environment.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace velmor::platform {

// The variable's value as bytes; nothing when it is not set.
std::optional<std::string> environment_variable(std::string_view name);

// The language part of the user's locale for messages, from LC_ALL, LC_MESSAGES and LANG (the
// first that is set and not empty), with the codeset and modifier cut off ("es_ES.UTF-8@euro"
// gives "es_ES"); nothing when none is set.
std::optional<std::string> user_locale_name();

// The folder for files the program may lose at any time: TMPDIR when it is set and not empty,
// else "/tmp".
std::string temporary_directory();

// Sets one variable (nothing unsets it) for as long as it lives (tests only); nests.
class ScopedEnvironmentOverride {
 public:
  ScopedEnvironmentOverride(std::string name, std::optional<std::string> value);
  ~ScopedEnvironmentOverride();
  ScopedEnvironmentOverride(const ScopedEnvironmentOverride&) = delete;
  ScopedEnvironmentOverride& operator=(const ScopedEnvironmentOverride&) = delete;

 private:
  std::string name_;
};

}  // namespace velmor::platform
