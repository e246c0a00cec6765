/*
 * Looks up a skin by its number from 1, throwing out_of_range for any number outside the table.
 */
#include "skin_table.h"

#include <stdexcept>
#include <string>

namespace teklo {

const TSkin& SkinAt(SkinIndex k) {
    if (!IsSkinIndex(k)) {
        throw std::out_of_range("no skin " + std::to_string(k));
    }
    return Skins[static_cast<std::size_t>(k - 1)];
}

}  // namespace teklo
