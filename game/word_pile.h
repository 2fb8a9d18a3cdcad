// SPDX-FileCopyrightText: 2026 The Brivane developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
// The word labels of the play area, later ones over earlier ones. Kept as plain records so that
// a long game costs the same per word at its end as at its start: labels are found by name in a
// hash table, the top label under a point is found from the top down, and a hidden label's place
// is redrawn from only the labels that still show there.
#include <cstdint>
#include <deque>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace game {

struct Rect {
    std::int32_t left = 0;
    std::int32_t top = 0;
    std::int32_t width = 0;
    std::int32_t height = 0;

    std::int32_t right() const { return left + width; }  // one past the last column
    std::int32_t bottom() const { return top + height; } // one past the last row
    bool empty() const { return width <= 0 || height <= 0; }
    bool contains(std::int32_t x, std::int32_t y) const {
        return x >= left && x < right() && y >= top && y < bottom();
    }
    bool intersects(const Rect& o) const {
        return !empty() && !o.empty() && left < o.right() && o.left < right() && top < o.bottom() &&
               o.top < bottom();
    }
    Rect intersected(const Rect& o) const;
    Rect united(const Rect& o) const; // the smallest rectangle holding both
    bool operator==(const Rect&) const = default;
};

struct WordLabel {
    std::string name;       // "l" and its number in the game
    Rect box;               // place and size in the play area
    std::uint32_t word = 0; // its caption, as an index into the pile's words()
    bool visible = true;
    bool destroyed = false; // waiting to be dropped from the pile
};

class WordPile {
  public:
    using Index = std::size_t;
    static constexpr Index none = static_cast<Index>(-1);

    // Puts a label on top of the others; returns its index. Names are unique within a game.
    Index add(std::string name, std::string caption, Rect box);

    // Labels in the pile, destroyed ones not counted.
    std::size_t size() const { return labels_.size() - destroyed_; }
    // Every slot, bottom to top; destroyed labels are marked and hidden until they are dropped.
    // Indices stay valid until the next destroy().
    const std::deque<WordLabel>& labels() const { return labels_; }
    const WordLabel& operator[](Index i) const { return labels_[i]; }
    // The word a label shows.
    const std::string& caption(Index i) const { return words_[labels_[i].word]; }
    // The different words of the labels, each kept once however many labels show it, in the
    // order they first came. A label's `word` stays the same until the pile is emptied.
    const std::vector<std::string>& words() const { return words_; }

    // The label of that name, ignoring the case of A to Z; `none` when there is none.
    Index find(std::string_view name) const;
    // Destroys the label of that name; false when there is none. The others keep their order.
    bool destroy(std::string_view name);

    void hide(Index i) { labels_[i].visible = false; }

    // The topmost shown label containing the point, or `none`.
    Index top_at(std::int32_t x, std::int32_t y) const;

    // The shown labels that paint some pixel of `area`, bottom to top: labels entirely covered
    // there by shown labels above them are left out.
    std::vector<Index> painting(const Rect& area) const;

    // What the screen shows anew when a label is put on top or hidden: the parts of its box
    // that no shown label above it covers, and the shown labels, bottom to top, that paint
    // some pixel of them (the label itself among them when it shows).
    struct Change {
        std::vector<Rect> area;
        std::vector<Index> labels;
    };
    Change change_of(Index label) const;

  private:
    // Calls `visit` with the shown labels under `below` whose box meets `area`, top down, until
    // it returns false.
    template <typename Visit> void walk_down(const Rect& area, Index below, Visit visit) const;
    // The shown labels under `below` that paint some pixel of `uncovered`, bottom to top.
    std::vector<Index> painting(std::vector<Rect> uncovered, Index below) const;
    void compact();
    void index_cells(Index i);
    // The cells of the grid that `r` touches, as first and last columns and rows.
    struct CellSpan {
        std::int32_t left, top, right, bottom;
    };
    static CellSpan cells_of(const Rect& r);

    // A grid over the play area: each cell lists, bottom to top, the labels whose box touches
    // it, so that finding the labels at a place does not go through the whole pile. Places
    // beyond the grid fall in its edge cells.
    static constexpr std::int32_t cell_size = 32, grid_cells = 64;
    std::vector<std::vector<std::uint32_t>> cells_;

    // A deque, not a vector: a long game's pile grows in small blocks, without the spare half
    // that doubling a vector leaves.
    std::deque<WordLabel> labels_;
    std::vector<std::string> words_;
    std::unordered_map<std::string, std::uint32_t> word_index_;
    // The labels by the hash of their name, whatever its case: an index of a few bytes a label.
    std::unordered_multimap<std::size_t, std::uint32_t> by_name_;
    std::unordered_multimap<std::size_t, std::uint32_t>::const_iterator
    entry(std::string_view name) const;
    std::size_t destroyed_ = 0;
};

class LineList;

// A new game's removal of the previous game's word labels: the names of the play area's
// children (the fixed ones, then the word labels) that begin with a lower-case "l" are gathered
// in `scratch`, then the label of each name, if any, is destroyed.
void remove_word_labels(const std::vector<std::string_view>& fixed_children, WordPile& pile,
                        LineList& scratch);

} // namespace game
