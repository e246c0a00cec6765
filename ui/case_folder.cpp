#include "case_folder.h"

#include <wctype.h>

namespace teklo::ui {

CaseFolder::CaseFolder(const char* localeName)
    : m_locale(newlocale(LC_CTYPE_MASK, localeName, static_cast<locale_t>(nullptr))) {}

char32_t CaseFolder::Fold(char32_t c) const {
    if (m_locale == nullptr) {
        return c >= U'A' && c <= U'Z' ? c - U'A' + U'a' : c;
    }
    // Through the upper case first, so that letters with more than one
    // lower form, such as the long s, meet their usual one.
    const wint_t upper = towupper_l(static_cast<wint_t>(c), m_locale.get());
    return static_cast<char32_t>(towlower_l(upper, m_locale.get()));
}

}  // namespace teklo::ui
