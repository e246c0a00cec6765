/*
 * Tests the fixed table of ten skins through SkinAt, which counts from 1. Row k is Skins[k - 1]
 * and owns function key F k, code 111 + k, and each row holds a caption, time colour, size and
 * position. Indices outside 1 to kSkinCount throw std::out_of_range.
 */
#include "face/skin_table.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace teklo {
namespace {

TEST(SkinTable, RowKOwnsKeyFk) {
    ASSERT_EQ(Skins.size(), 10u);
    for (SkinIndex k = 1; k <= kSkinCount; ++k) {
        // For example, k = 10 must give code 121 and the element Skins[9] itself, not a copy.
        EXPECT_EQ(SkinAt(k).ShortCut, 111 + k) << "skin " << k;
        EXPECT_EQ(&SkinAt(k), &Skins[static_cast<std::size_t>(k - 1)]) << "skin " << k;
    }
}

TEST(SkinTable, RowsHoldTheTableValues) {
    struct Row {
        const char* caption;
        TColor color;
        int size, left, top;
    };
    // Rows in skin order 1 to 10, matched against SkinAt(k) by position k - 1.
    const Row expected[] = {
        {"Бистрий", clWindow, 18, 14, 32},   {"Думка", clNone, 22, 10, 30},
        {"Палання вогню", clRed, 23, 0, 46}, {"Апаратура", clBlue, 20, 9, 44},
        {"Вінчестер", clGreen, 18, 14, 74},  {"Букет роз", clRed, 23, 0, 90},
        {"Плей", clYellow, 18, 14, 48},      {"Класичний", clMaroon, 18, 14, 48},
        {"Дисплей", clNone, 15, 23, 34},     {"Зоря", clLime, 15, 24, 54},
    };
    for (SkinIndex k = 1; k <= kSkinCount; ++k) {
        const Row& row = expected[k - 1];
        const TSkin& skin = SkinAt(k);
        EXPECT_EQ(skin.Caption, row.caption) << "skin " << k;
        EXPECT_EQ(skin.TimeColor, row.color) << "skin " << k;
        EXPECT_EQ(skin.TimeSize, row.size) << "skin " << k;
        EXPECT_EQ(skin.TimeLeft, row.left) << "skin " << k;
        EXPECT_EQ(skin.TimeTop, row.top) << "skin " << k;
    }
}

TEST(SkinTable, CaptionOfSkin5HoldsUkrainianI) {
    // Searched byte by byte, so it fails unless the caption is stored as UTF-8.
    EXPECT_NE(SkinAt(5).Caption.find("\xD1\x96"), std::string_view::npos);  // U+0456
}

TEST(SkinTable, NoRowZeroAndNoEleventhRow) {
    // Both 0 and -1 lie below the first row, and 11 lies past kSkinCount.
    EXPECT_THROW(SkinAt(0), std::out_of_range);
    EXPECT_THROW(SkinAt(11), std::out_of_range);
    EXPECT_THROW(SkinAt(-1), std::out_of_range);
}

}  // namespace
}  // namespace teklo
