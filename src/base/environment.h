// This process's environment variables, read as text.
#pragma once

#include <initializer_list>
#include <string>

namespace brimlow {

// The value of the environment variable `name`; "" when it is unset.
std::string EnvText(const char* name);

// The value of the first of `names` that is set and not empty; "" when none is.
// This is how a locale category is chosen: LC_ALL, then the category's own
// variable, then LANG.
std::string FirstSetEnvText(std::initializer_list<const char*> names);

}  // namespace brimlow
