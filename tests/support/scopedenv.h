// Sets an environment variable for the life of the object and gives it back its
// earlier value (or none) at the end; Set changes it again within that scope.
#pragma once

#include <cstdlib>
#include <optional>
#include <string>
#include <utility>

namespace brimlow::test {

class TScopedEnv {
public:
    TScopedEnv(std::string name, const std::string& value) : Name(std::move(name)) {
        if (const char* old = std::getenv(Name.c_str())) {
            Old = old;
        }
        Set(value);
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

    void Set(const std::string& value) { ::setenv(Name.c_str(), value.c_str(), 1); }

private:
    std::string Name;
    std::optional<std::string> Old;
};

}  // namespace brimlow::test
