#pragma once

#include <locale.h>

#include <memory>
#include <type_traits>

namespace teklo::ui {

// Folds characters to one case so that texts compare without regard to
// case, by the Unicode rules of a UTF-8 character-type locale. When that
// locale is not installed, only the ASCII letters fold.
class CaseFolder {
  public:
    explicit CaseFolder(const char* localeName = "C.UTF-8");

    // Whether the locale was found, so that letters beyond ASCII fold too.
    bool HasLocale() const { return m_locale != nullptr; }
    // The same value for a character and its other cases: 'A' and 'a', 'Ї'
    // and 'ї' give one value each.
    char32_t Fold(char32_t c) const;

  private:
    struct LocaleFree {
        void operator()(locale_t locale) const { freelocale(locale); }
    };
    std::unique_ptr<std::remove_pointer_t<locale_t>, LocaleFree> m_locale;
};

}  // namespace teklo::ui
