// SPDX-FileCopyrightText: 2026 The Brivane developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "game/word_pile.h"

#include "game/line_list.h"
#include "game/rules.h"

#include <algorithm>

namespace game {

namespace {

std::string lower_ascii(std::string_view name) {
    std::string key(name);
    for (char& c : key)
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c + 32);
    return key;
}

// Adds the parts of `piece` outside `cover` to `out`.
void subtract(const Rect& piece, const Rect& cover, std::vector<Rect>& out) {
    if (!piece.intersects(cover)) {
        out.push_back(piece);
        return;
    }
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

Rect Rect::intersected(const Rect& o) const {
    const std::int32_t l = std::max(left, o.left);
    const std::int32_t t = std::max(top, o.top);
    const std::int32_t r = std::min(right(), o.right());
    const std::int32_t b = std::min(bottom(), o.bottom());
    return {l, t, std::max(r - l, 0), std::max(b - t, 0)};
}

WordPile::Index WordPile::add(std::string name, std::string caption, Rect box) {
    const Index index = labels_.size();
    by_name_.try_emplace(lower_ascii(name), index);
    labels_.push_back({std::move(name), std::move(caption), box, true, false});
    return index;
}

WordPile::Index WordPile::find(std::string_view name) const {
    const auto it = by_name_.find(lower_ascii(name));
    return it == by_name_.end() ? none : it->second;
}

bool WordPile::destroy(std::string_view name) {
    const auto it = by_name_.find(lower_ascii(name));
    if (it == by_name_.end())
        return false;
    WordLabel& label = labels_[it->second];
    by_name_.erase(it);
    label.destroyed = true;
    label.visible = false;
    ++destroyed_;
    if (destroyed_ * 2 > labels_.size())
        compact();
    return true;
}

void WordPile::compact() {
    std::erase_if(labels_, [](const WordLabel& l) { return l.destroyed; });
    destroyed_ = 0;
    by_name_.clear();
    for (Index i = 0; i < labels_.size(); ++i)
        by_name_.try_emplace(lower_ascii(labels_[i].name), i);
}

WordPile::Index WordPile::top_at(std::int32_t x, std::int32_t y) const {
    for (Index i = labels_.size(); i-- > 0;)
        if (labels_[i].visible && labels_[i].box.contains(x, y))
            return i;
    return none;
}

std::vector<WordPile::Index> WordPile::painting(const Rect& area) const {
    std::vector<Index> found;
    std::vector<Rect> uncovered{area};
    std::vector<Rect> next;
    for (Index i = labels_.size(); i-- > 0 && !uncovered.empty();) {
        const WordLabel& label = labels_[i];
        if (!label.visible || !label.box.intersects(area))
            continue;
        next.clear();
        bool paints = false;
        for (const Rect& piece : uncovered) {
            paints = paints || piece.intersects(label.box);
            subtract(piece, label.box, next);
        }
        if (paints) {
            found.push_back(i);
            uncovered.swap(next);
        }
    }
    std::reverse(found.begin(), found.end());
    return found;
}

void remove_word_labels(const std::vector<std::string_view>& fixed_children, WordPile& pile,
                        LineList& scratch) {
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
