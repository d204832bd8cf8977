/*
 * Reads variables through getenv and copies the value, so callers get a string in place of null;
 * FirstSetEnvText passes over empty values.
 */
#include "base/environment.h"

#include <cstdlib>

namespace brimlow {

std::string EnvText(const char* name) {
    const char* value = std::getenv(name);
    return value != nullptr ? value : "";
}

std::string FirstSetEnvText(std::initializer_list<const char*> names) {
    for (const char* name : names) {
        std::string value = EnvText(name);
        if (!value.empty()) {
            return value;
        }
    }
    return {};
}

}  // namespace brimlow
