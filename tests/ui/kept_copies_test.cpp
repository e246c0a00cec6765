#include "ui/kept_copies.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>

namespace teklo::ui {
namespace {

// Copies the test can watch: each is alive while its store holds it.
using Copy = std::shared_ptr<const std::string>;

PaintKey KeyOf(std::string_view name) {
    PaintKey key;
    key.Add(PaintKeyPart::Area);
    key.Add(name);
    return key;
}

struct Store {
    explicit Store(KeptCopiesLimits limits) : copies(limits) {}

    void Keep(const std::string& name, std::int64_t pixels) {
        Copy copy = std::make_shared<const std::string>(name);
        watched[name] = copy;
        copies.Keep(KeyOf(name), pixels, std::move(copy));
    }
    bool Holds(const std::string& name) { return !watched.at(name).expired(); }
    // Finds the copy, which then counts as the most recently used.
    bool Finds(const std::string& name) {
        const Copy* found = copies.Find(KeyOf(name));
        return found != nullptr && **found == name;
    }

    KeptCopies<Copy> copies;
    std::map<std::string, std::weak_ptr<const std::string>> watched;
};

TEST(KeptCopiesTest, FindsACopyByAnEqualKeyOnly) {
    Store store({4, 1000, 100});
    store.Keep("12:34:5", 50);
    EXPECT_TRUE(store.Finds("12:34:5"));
    EXPECT_FALSE(store.Finds("12:34:6"));
    EXPECT_FALSE(store.Finds("12:34:"));

    // Two texts that run together alike are told apart by their lengths.
    PaintKey ab = KeyOf("a");
    ab.Add(std::string_view("bc"));
    PaintKey abc = KeyOf("ab");
    abc.Add(std::string_view("c"));
    EXPECT_FALSE(ab == abc);

    // A key that did not fit is neither kept nor found.
    PaintKey full;
    for (std::size_t i = 0; i <= PaintKey::kCapacity; ++i) {
        full.Add(static_cast<std::uint32_t>(i));
    }
    ASSERT_TRUE(full.Full());
    store.copies.Keep(full, 10, std::make_shared<const std::string>("full"));
    EXPECT_EQ(store.copies.Count(), 1u);
    EXPECT_EQ(store.copies.Find(full), nullptr);
    EXPECT_FALSE(full == full);

    EXPECT_EQ(store.copies.Hits(), 1u);
    EXPECT_EQ(store.copies.Misses(), 3u);
}

TEST(KeptCopiesTest, DropsTheLeastRecentlyUsedToStayWithinItsBounds) {
    Store store({3, 100, 50});
    store.Keep("A", 10);
    store.Keep("B", 10);
    store.Keep("C", 10);
    EXPECT_TRUE(store.Finds("A"));
    store.Keep("D", 10);  // three at most: B, the least recently used, goes
    EXPECT_FALSE(store.Holds("B"));
    store.Keep("E", 45);  // C goes
    EXPECT_FALSE(store.Holds("C"));
    store.Keep("F", 40);  // A goes: its use came before D's keeping
    EXPECT_FALSE(store.Holds("A"));
    EXPECT_EQ(store.copies.Pixels(), 95);
    store.Keep("G", 30);  // 100 pixels at most: D and E go
    EXPECT_FALSE(store.Holds("D"));
    EXPECT_FALSE(store.Holds("E"));
    EXPECT_TRUE(store.Holds("F"));
    EXPECT_TRUE(store.Holds("G"));
    EXPECT_EQ(store.copies.Count(), 2u);
    EXPECT_EQ(store.copies.Pixels(), 70);
    EXPECT_TRUE(store.Finds("F"));
    EXPECT_TRUE(store.Finds("G"));
}

TEST(KeptCopiesTest, AdmitsOnlyAreasWithinTheBoundOfOne) {
    Store store({3, 100, 50});
    EXPECT_TRUE(store.copies.Admits(50));
    EXPECT_FALSE(store.copies.Admits(51));
    EXPECT_FALSE(store.copies.Admits(0));
    store.Keep("large", 51);
    EXPECT_FALSE(store.Holds("large"));
    EXPECT_EQ(store.copies.Count(), 0u);
}

TEST(KeptCopiesTest, KeepingAKeyAgainReplacesItsCopyAndClearDropsAll) {
    Store store({3, 100, 50});
    store.Keep("A", 10);
    const std::weak_ptr<const std::string> first = store.watched.at("A");
    store.Keep("A", 20);
    EXPECT_TRUE(first.expired());
    EXPECT_TRUE(store.Holds("A"));
    EXPECT_EQ(store.copies.Count(), 1u);
    EXPECT_EQ(store.copies.Pixels(), 20);
    store.Keep("B", 10);
    store.copies.Clear();
    EXPECT_FALSE(store.Holds("A"));
    EXPECT_FALSE(store.Holds("B"));
    EXPECT_EQ(store.copies.Count(), 0u);
    EXPECT_EQ(store.copies.Pixels(), 0);
    EXPECT_FALSE(store.Finds("A"));
}

}  // namespace
}  // namespace teklo::ui
