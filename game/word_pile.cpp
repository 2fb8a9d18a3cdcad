// SPDX-FileCopyrightText: 2026 The Brivane developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "game/word_pile.h"

#include "game/line_list.h"
#include "game/rules.h"

#include <algorithm>

namespace game {

namespace {

// The key of a name in the index: its hash, whatever the case of A to Z.
std::size_t name_key(std::string_view name) {
    // Names that same_name takes as equal must get equal keys, so both have to fold case alike.
    // Different names can share a hash, which is why entry compares the names again.
    std::string lower(name);
    for (char& c : lower)
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c + 32);
    return std::hash<std::string>{}(lower);
}

// Adds the parts of `piece` outside `cover` to `out`.
void subtract(const Rect& piece, const Rect& cover, std::vector<Rect>& out) {
    if (!piece.intersects(cover)) {
        out.push_back(piece);
        return;
    }
    // The strips above and below take the full width of the piece, those at the sides only the
    // height of the middle, so the parts never overlap. A 10 x 10 piece at 0,0 with a 4 x 4 cover
    // at 3,3 leaves two of 10 x 3 and two of 3 x 4: 84 of 100 pixels.
    const Rect middle = piece.intersected(cover);
    if (middle.top > piece.top)
        out.push_back({piece.left, piece.top, piece.width, middle.top - piece.top});
    if (middle.bottom() < piece.bottom())
        out.push_back({piece.left, middle.bottom(), piece.width, piece.bottom() - middle.bottom()});
    if (middle.left > piece.left)
        out.push_back({piece.left, middle.top, middle.left - piece.left, middle.height});
    if (middle.right() < piece.right())
        out.push_back({middle.right(), middle.top, piece.right() - middle.right(), middle.height});
}

} // namespace

Rect Rect::united(const Rect& o) const {
    // The bounding box of both, which can include places that neither covers.
    const std::int32_t l = std::min(left, o.left);
    const std::int32_t t = std::min(top, o.top);
    return {l, t, std::max(right(), o.right()) - l, std::max(bottom(), o.bottom()) - t};
}

Rect Rect::intersected(const Rect& o) const {
    const std::int32_t l = std::max(left, o.left);
    const std::int32_t t = std::max(top, o.top);
    const std::int32_t r = std::min(right(), o.right());
    const std::int32_t b = std::min(bottom(), o.bottom());
    // Rectangles that lie apart give a size of 0, not a negative one.
    return {l, t, std::max(r - l, 0), std::max(b - t, 0)};
}

WordPile::Index WordPile::add(std::string name, std::string caption, Rect box) {
    const Index index = labels_.size();
    by_name_.emplace(name_key(name), static_cast<std::uint32_t>(index));
    // The value offered is the place the caption will take in words_ if it is new; a known caption
    // keeps its old place, so labels with equal captions share one entry. The key is copied from
    // caption, which leaves it intact for the move below.
    const auto [word, is_new] =
        word_index_.try_emplace(caption, static_cast<std::uint32_t>(words_.size()));
    if (is_new)
        words_.push_back(std::move(caption));
    labels_.push_back({std::move(name), box, word->second, true, false});
    // Must follow the push, as index_cells reads the box from labels_. Indexes only grow here,
    // which keeps each cell's list in ascending order, bottom label first.
    index_cells(index);
    return index;
}

WordPile::CellSpan WordPile::cells_of(const Rect& r) {
    // Places off the grid are clamped to its edge cells, for labels and lookups alike, so a label
    // out there is still found. An edge cell can therefore list labels far from the place asked
    // for, and callers still have to test the box.
    auto cell = [](std::int64_t at) {
        const std::int64_t c = at < 0 ? 0 : at / cell_size;
        return static_cast<std::int32_t>(std::min<std::int64_t>(c, grid_cells - 1));
    };
    // The last pixel, not the edge after it: a box at 0 as wide as one cell stays in cell 0. A
    // width of 0 counts as one pixel, and the 64-bit sum cannot overflow.
    const std::int64_t right = std::max<std::int64_t>(r.left, std::int64_t(r.left) + r.width - 1);
    const std::int64_t bottom = std::max<std::int64_t>(r.top, std::int64_t(r.top) + r.height - 1);
    return {cell(r.left), cell(r.top), cell(right), cell(bottom)};
}

void WordPile::index_cells(Index i) {
    // The grid is made with the first label, so top_at and walk_down can take an empty cells_ as
    // an empty pile.
    if (cells_.empty())
        cells_.resize(grid_cells * grid_cells);
    const CellSpan span = cells_of(labels_[i].box);
    for (std::int32_t y = span.top; y <= span.bottom; ++y)
        for (std::int32_t x = span.left; x <= span.right; ++x)
            cells_[y * grid_cells + x].push_back(static_cast<std::uint32_t>(i));
}

std::unordered_multimap<std::size_t, std::uint32_t>::const_iterator
WordPile::entry(std::string_view name) const {
    // Among the labels of that name, the first one made.
    auto [it, end] = by_name_.equal_range(name_key(name));
    auto found = by_name_.end();
    for (; it != end; ++it)
        if (same_name(labels_[it->second].name, name) &&
            (found == by_name_.end() || it->second < found->second))
            found = it;
    return found;
}

WordPile::Index WordPile::find(std::string_view name) const {
    const auto it = entry(name);
    return it == by_name_.end() ? none : it->second;
}

bool WordPile::destroy(std::string_view name) {
    const auto it = entry(name);
    if (it == by_name_.end())
        return false;
    WordLabel& label = labels_[it->second];
    // Only the name entry goes now. The label keeps its slot in labels_ and in the cells, so the
    // other indexes stay valid until compact runs.
    by_name_.erase(it);
    label.destroyed = true;
    label.visible = false;
    ++destroyed_;
    // With 5 labels, the third removal compacts, as 6 > 5. Indexes obtained earlier may then name
    // another label or none, and the reference `label` must not be used any more.
    if (destroyed_ * 2 > labels_.size())
        compact();
    return true;
}

void WordPile::compact() {
    // erase_if keeps the order of the remaining labels, and with it which one lies on top.
    std::erase_if(labels_, [](const WordLabel& l) { return l.destroyed; });
    destroyed_ = 0;
    // Remaining labels refer to words_ by position, so it can only be emptied once no label is
    // left.
    if (labels_.empty()) {
        words_.clear();
        word_index_.clear();
    }
    by_name_.clear();
    cells_.clear();
    for (Index i = 0; i < labels_.size(); ++i) {
        by_name_.emplace(name_key(labels_[i].name), static_cast<std::uint32_t>(i));
        index_cells(i);
    }
}

WordPile::Index WordPile::top_at(std::int32_t x, std::int32_t y) const {
    if (cells_.empty())
        return none;
    const CellSpan span = cells_of({x, y, 1, 1});
    const auto& cell = cells_[span.top * grid_cells + span.left];
    // From the back, because the highest index is the top label; the first visible hit is the
    // answer.
    for (auto it = cell.rbegin(); it != cell.rend(); ++it)
        if (labels_[*it].visible && labels_[*it].box.contains(x, y))
            return *it;
    return none;
}

template <typename Visit>
void WordPile::walk_down(const Rect& area, Index below, Visit visit) const {
    if (cells_.empty())
        return;
    // The labels of the cells under `area`, top down: the cells' lists merged, as long as
    // there are few of them; the whole pile for a large area.
    const CellSpan span = cells_of(area);
    // A span of 4 x 4 cells is still merged; 4 x 5 walks the whole pile.
    const bool whole_pile = (span.right - span.left + 1) * (span.bottom - span.top + 1) > 16;
    std::vector<std::pair<const std::vector<std::uint32_t>*, std::size_t>> heads;
    if (!whole_pile)
        for (std::int32_t y = span.top; y <= span.bottom; ++y)
            for (std::int32_t x = span.left; x <= span.right; ++x) {
                const auto& cell = cells_[y * grid_cells + x];
                // Only the labels under `below`.
                const auto end = std::lower_bound(cell.begin(), cell.end(), below);
                // Each head stores how many entries of its cell are left, so entry left - 1 is the
                // topmost one not yet taken.
                heads.emplace_back(&cell, std::size_t(end - cell.begin()));
            }
    auto next_down = [&]() -> Index {
        if (whole_pile)
            return below == 0 ? none : --below;
        Index top = none;
        for (const auto& [cell, left] : heads)
            if (left > 0 && (top == none || (*cell)[left - 1] > top))
                top = (*cell)[left - 1];
        // A label that spans several cells heads each of their lists; taking it off all of them
        // makes the walk visit it once.
        for (auto& [cell, left] : heads)
            while (left > 0 && (*cell)[left - 1] == top)
                --left;
        return top;
    };
    for (Index i = next_down(); i != none; i = next_down()) {
        const WordLabel& label = labels_[i];
        if (label.visible && label.box.intersects(area) && !visit(i))
            return;
    }
}

std::vector<WordPile::Index> WordPile::painting(std::vector<Rect> uncovered, Index below) const {
    std::vector<Index> found;
    if (uncovered.empty())
        return found;
    Rect area = uncovered.front();
    for (const Rect& piece : uncovered)
        area = area.united(piece);
    std::vector<Rect> next;
    // Each label met takes its box out of what is still uncovered, so a label wholly hidden by
    // higher ones is left out. The walk stops when no piece remains.
    walk_down(area, below, [&](Index i) {
        const Rect& box = labels_[i].box;
        next.clear();
        bool paints = false;
        for (const Rect& piece : uncovered) {
            paints = paints || piece.intersects(box);
            subtract(piece, box, next);
        }
        if (paints) {
            found.push_back(i);
            uncovered.swap(next);
        }
        return !uncovered.empty();
    });
    // Found from the top down, but painting goes from the bottom up so that higher labels end on
    // top.
    std::reverse(found.begin(), found.end());
    return found;
}

std::vector<WordPile::Index> WordPile::painting(const Rect& area) const {
    return painting(std::vector<Rect>{area}, labels_.size());
}

WordPile::Change WordPile::change_of(Index changed) const {
    Change change;
    // What the labels above it cover does not change.
    std::vector<Rect> uncovered{labels_[changed].box};
    std::vector<Rect> next;
    walk_down(labels_[changed].box, labels_.size(), [&](Index i) {
        // The walk comes from the top, so reaching the changed label means that all those above it
        // have been subtracted.
        if (i <= changed)
            return false;
        next.clear();
        for (const Rect& piece : uncovered)
            subtract(piece, labels_[i].box, next);
        uncovered.swap(next);
        return !uncovered.empty();
    });
    // The bound is exclusive, so + 1 lets the changed label itself be painted, if it is visible.
    // `uncovered` is passed as a copy because it is still needed as the area.
    change.labels = painting(uncovered, changed + 1);
    change.area = std::move(uncovered);
    return change;
}

void remove_word_labels(const std::vector<std::string_view>& fixed_children, WordPile& pile,
                        LineList& scratch) {
    // The names are collected before any label is destroyed, because destroy may compact labels_
    // and shift it under a running loop. A name that belongs only to a fixed child is not in the
    // pile, and destroy then changes nothing.
    scratch.clear();
    for (std::string_view name : fixed_children)
        if (is_word_label_name(name))
            scratch.append(name);
    for (const WordLabel& label : pile.labels())
        if (!label.destroyed && is_word_label_name(label.name))
            scratch.append(label.name);
    const std::int32_t count = scratch.count();
    for (std::int32_t i = 0; i < count; ++i)
        pile.destroy(scratch.line(i));
}

} // namespace game
