// SPDX-FileCopyrightText: 2026 The Brivane developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "game/line_list.h"
#include "game/word_pile.h"

#include <gtest/gtest.h>

using game::Rect;
using game::WordPile;

namespace {

TEST(WordPile, TopLabelUnderAPointIsTheLatestShownOne) {
    WordPile pile;
    pile.add("l1", "chat", {10, 10, 50, 20});
    pile.add("l2", "chien", {40, 15, 50, 20});
    EXPECT_EQ(pile.top_at(45, 20), 1u);
    EXPECT_EQ(pile.top_at(15, 12), 0u);
    EXPECT_EQ(pile.top_at(60, 10), WordPile::none); // box ends are exclusive
    pile.hide(1);
    EXPECT_EQ(pile.top_at(45, 20), 0u); // a hidden label lets the press through
    pile.hide(0);
    EXPECT_EQ(pile.top_at(45, 20), WordPile::none);
}

TEST(WordPile, RepaintingAPlaceUsesOnlyTheLabelsThatShowThere) {
    WordPile pile;
    pile.add("l1", "a", {0, 0, 100, 100}); // under everything
    pile.add("l2", "b", {200, 0, 10, 10}); // elsewhere
    pile.add("l3", "c", {10, 10, 20, 20}); // inside the area, covered by l4
    pile.add("l4", "d", {0, 0, 50, 50});   // covers the area's left part
    pile.add("l5", "e", {40, 0, 20, 20});  // partly over l4
    const Rect area{0, 0, 60, 40};
    EXPECT_EQ(pile.painting(area), (std::vector<WordPile::Index>{0, 3, 4}));
    pile.hide(3);
    EXPECT_EQ(pile.painting(area), (std::vector<WordPile::Index>{0, 2, 4}));
    // Once the area is covered, the labels further down are not looked at.
    pile.add("l6", "f", {0, 0, 60, 40});
    EXPECT_EQ(pile.painting(area), (std::vector<WordPile::Index>{5}));
    EXPECT_TRUE(pile.painting({300, 300, 5, 5}).empty());
}

TEST(WordPile, AChangeShowsAnewWhatNoShownLabelAboveCovers) {
    WordPile pile;
    pile.add("l1", "a", {0, 0, 100, 20});  // under l3
    pile.add("l2", "b", {20, 5, 10, 10});  // on l1, under l3 too
    pile.add("l3", "c", {50, 0, 100, 20}); // over the right half of l1
    using Change = WordPile::Change;
    auto same = [](const Change& a, const Change& b) {
        return a.area == b.area && a.labels == b.labels;
    };
    // The top label put on the pile: its whole box, itself painting it.
    EXPECT_TRUE(same(pile.change_of(2), Change{{{50, 0, 100, 20}}, {2}}));
    // l2 hidden: its place shows l1 again.
    pile.hide(1);
    EXPECT_TRUE(same(pile.change_of(1), Change{{{20, 5, 10, 10}}, {0}}));
    // l1 hidden: only its left half, which l3 does not cover, changes; nothing shows there.
    pile.hide(0);
    EXPECT_TRUE(same(pile.change_of(0), Change{{{0, 0, 50, 20}}, {}}));
    // l3 hidden: all of it changes, and a hidden label above covers nothing.
    pile.hide(2);
    EXPECT_TRUE(same(pile.change_of(2), Change{{{50, 0, 100, 20}}, {}}));
    const auto on_top = pile.add("l4", "d", {10, 10, 200, 30});
    EXPECT_TRUE(same(pile.change_of(0), Change{{{0, 0, 100, 10}, {0, 10, 10, 10}}, {}}));
    EXPECT_TRUE(same(pile.change_of(on_top), Change{{{10, 10, 200, 30}}, {on_top}}));
}

TEST(WordPile, LabelsAreFoundByNameWhateverTheCase) {
    WordPile pile;
    pile.add("l1", "a", {});
    pile.add("l2", "b", {});
    EXPECT_EQ(pile.find("L2"), 1u);
    EXPECT_EQ(pile.find("l3"), WordPile::none);
    EXPECT_TRUE(pile.destroy("L1"));
    EXPECT_FALSE(pile.destroy("l1"));
    EXPECT_EQ(pile.size(), 1u);
    EXPECT_EQ(pile.caption(pile.find("l2")), "b");
}

TEST(WordPile, NewGameRemovesEveryWordLabelAndNothingElse) {
    WordPile pile;
    for (int i = 1; i <= 1000; ++i) {
        std::string name = "l";
        name += std::to_string(i);
        const auto index = pile.add(name, "mot", {i, i, 10, 10});
        if (i % 3 == 0)
            pile.hide(index); // answered labels go too
    }
    game::LineList scratch;
    game::remove_word_labels({"Label11", "Memo2", "Memo3", "Memo4", "Memo5"}, pile, scratch);
    EXPECT_EQ(pile.size(), 0u);
    EXPECT_EQ(scratch.count(), 1000);
    EXPECT_EQ(scratch.line(0), "l1");
    EXPECT_EQ(scratch.line(999), "l1000");
    EXPECT_EQ(pile.top_at(500, 500), WordPile::none);
    pile.add("l1", "neuf", {0, 0, 5, 5});
    EXPECT_EQ(pile.find("l1"), 0u);
}

} // namespace
