// Test helper: sets an environment variable for the life of the object.
#pragma once

#include <cstdlib>
#include <optional>
#include <string>

namespace brimlow::test {

class TScopedEnv {
public:
    TScopedEnv(std::string name, const std::string& value) : Name(std::move(name)) {
        if (const char* old = std::getenv(Name.c_str())) {
            Old = old;
        }
        ::setenv(Name.c_str(), value.c_str(), 1);
    }
    ~TScopedEnv() {
        if (Old) {
            ::setenv(Name.c_str(), Old->c_str(), 1);
        } else {
            ::unsetenv(Name.c_str());
        }
    }
    TScopedEnv(const TScopedEnv&) = delete;
    TScopedEnv& operator=(const TScopedEnv&) = delete;

private:
    std::string Name;
    std::optional<std::string> Old;
};

}  // namespace brimlow::test
