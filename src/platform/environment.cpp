/*
 * Looks up environment variables, with a stack of test overrides consulted before the real
 * environment. The locale and temporary folder lookups go through the same function, so an
 * override reaches them too.
 */
#include "platform/environment.hpp"

#include <cstdlib>
#include <utility>
#include <vector>

namespace velmor::platform {
namespace {

struct OverriddenVariable {
  std::string name;
  std::optional<std::string> value;
};

// Innermost override last, so that the newest one for a name wins.
std::vector<OverriddenVariable>& overrides() {
  static std::vector<OverriddenVariable> variables;
  return variables;
}

}  // namespace

std::optional<std::string> environment_variable(std::string_view name) {
  const auto& forced = overrides();
  for (auto it = forced.rbegin(); it != forced.rend(); ++it) {
    // An override without a value ends the search as well, which makes a variable that is really
    // set look unset.
    if (it->name == name)
      return it->value;
  }
  // getenv needs a terminating zero, which a string_view does not promise, hence the copy.
  const char* value = std::getenv(std::string(name).c_str());
  if (value == nullptr)
    return std::nullopt;
  return std::string(value);
}

std::optional<std::string> user_locale_name() {
  for (const std::string_view name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
    const std::optional<std::string> value = environment_variable(name);
    if (!value || value->empty())
      continue;
    // With neither character present the search gives npos and substr keeps the whole name.
    return value->substr(0, value->find_first_of(".@"));
  }
  return std::nullopt;
}

std::string temporary_directory() {
  std::optional<std::string> folder = environment_variable("TMPDIR");
  if (!folder || folder->empty())
    return "/tmp";
  return *folder;
}

ScopedEnvironmentOverride::ScopedEnvironmentOverride(std::string name,
                                                     std::optional<std::string> value)
    : name_(name) {
  overrides().push_back({std::move(name), std::move(value)});
}

ScopedEnvironmentOverride::~ScopedEnvironmentOverride() {
  auto& forced = overrides();
  for (auto it = forced.rbegin(); it != forced.rend(); ++it) {
    if (it->name == name_) {
      // A reverse iterator's base() lies one element further on, so stepping once first makes
      // erase hit the matched entry itself.
      forced.erase(std::next(it).base());
      return;
    }
  }
}

}  // namespace velmor::platform
