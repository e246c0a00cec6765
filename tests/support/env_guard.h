#pragma once

#include <cstdlib>
#include <optional>
#include <string>

#include <time.h>

namespace teklo::testing {

// Sets or clears one environment variable for the guard's lifetime and
// restores the old value afterwards.
class EnvGuard {
  public:
    EnvGuard(const char* name, const char* value) : m_name(name) {
        if (const char* old = std::getenv(name)) {
            m_old = old;
        }
        Set(value);
    }
    ~EnvGuard() { Set(m_old ? m_old->c_str() : nullptr); }
    EnvGuard(const EnvGuard&) = delete;
    EnvGuard& operator=(const EnvGuard&) = delete;

    void Set(const char* value) {
        if (value != nullptr) {
            setenv(m_name.c_str(), value, 1);
        } else {
            unsetenv(m_name.c_str());
        }
    }

  private:
    std::string m_name;
    std::optional<std::string> m_old;
};

// TZ for the guard's lifetime; the C library's zone follows it both ways.
class TzGuard {
  public:
    explicit TzGuard(const char* zone) {
        m_tz.emplace("TZ", zone);
        tzset();
    }
    ~TzGuard() {
        m_tz.reset();
        tzset();
    }
    TzGuard(const TzGuard&) = delete;
    TzGuard& operator=(const TzGuard&) = delete;

    void Set(const char* zone) { m_tz->Set(zone); }

  private:
    std::optional<EnvGuard> m_tz;
};

}  // namespace teklo::testing
