#pragma once

// A table keyed by text that ignores case and keeps its entries in insertion order; a
// replaced value keeps its place. Missing keys raise KeyNotFoundException.

#include <QString>
#include <QStringList>
#include <QStringView>
#include <algorithm>
#include <cstdint>
#include <utility>
#include <vector>

#include "fwcore/exceptions.h"

namespace fw {

namespace detail {

// Keys compare by their case-folded characters without a folded copy being made. Folding
// keeps every character in its plane, so texts of other lengths differ. ASCII is compared
// here, where only a letter's two cases match: Qt's comparison folds each character through
// its tables.
inline bool SameKey(const QString& a, QStringView b) noexcept {
    const qsizetype n = a.size();
    if (b.size() != n) return false;
    const char16_t* p = QStringView(a).utf16();
    const char16_t* q = b.utf16();
    for (qsizetype i = 0; i < n; ++i) {
        if (p[i] == q[i]) continue;
        if ((p[i] | q[i]) >= 0x80) return QStringView(a).compare(b, Qt::CaseInsensitive) == 0;
        const char16_t lower = p[i] | 0x20;
        if (lower != (q[i] | 0x20) || lower < u'a' || lower > u'z') return false;
    }
    return true;
}

// A hash of the case-folded characters, agreeing with SameKey.
inline size_t FoldedHash(QStringView k) noexcept {
    size_t h = 0xcbf29ce484222325u;
    const QChar* p = k.data();
    const qsizetype n = k.size();
    for (qsizetype i = 0; i < n; ++i) {
        char32_t c = p[i].unicode();
        if (c < 0x80) {
            h = (h ^ (c >= 'A' && c <= 'Z' ? c + 32 : c)) * 0x100000001b3u;
            continue;
        }
        // Folded as whole characters, as the comparison folds them.
        if (p[i].isHighSurrogate() && i + 1 < n && p[i + 1].isLowSurrogate()) {
            c = QChar::surrogateToUcs4(p[i], p[i + 1]);
            ++i;
        }
        h = (h ^ QChar::toCaseFolded(c)) * 0x100000001b3u;
    }
    return h ^ (h >> 29);
}

}  // namespace detail

template <typename V>
class Dictionary {
public:
    using Entry = std::pair<QString, V>;

    int Count() const { return static_cast<int>(entries_.size()); }
    bool HasKey(const QString& key) const { return Find(key) != kNone; }

    const V& Value(const QString& key) const { return entries_[IndexOf(key)].second; }
    V& Value(const QString& key) { return entries_[IndexOf(key)].second; }

    // The value under key, or fallback when there is none.
    V Lookup(const QString& key, const V& fallback = V()) const {
        const size_t at = Find(key);
        return at == kNone ? fallback : entries_[at].second;
    }

    void SetValue(const QString& key, V value) {
        if (const size_t at = Find(key); at != kNone) {
            entries_[at].second = std::move(value);
            return;
        }
        entries_.emplace_back(key, std::move(value));
        if (slots_.empty()) {
            if (Indexed()) Reindex();
        } else if (entries_.size() * 2 > slots_.size()) {
            Reindex();
        } else {
            Place(entries_.size() - 1);
        }
    }

    // Room for count entries, for a table about to be filled.
    void Reserve(int count) {
        if (count <= 0) return;
        entries_.reserve(static_cast<size_t>(count));
        if (static_cast<size_t>(count) > kUnindexed && SlotsFor(count) > slots_.size()) {
            Reindex(SlotsFor(count));
        }
    }

    void Remove(const QString& key) {
        const size_t at = IndexOf(key);
        entries_.erase(entries_.begin() + static_cast<std::ptrdiff_t>(at));
        Reindex();
    }

    void Clear() {
        entries_.clear();
        slots_.clear();
    }

    const QString& Key(int i) const { return entries_.at(CheckIndex(i)).first; }

    QStringList Keys() const {
        QStringList out;
        out.reserve(static_cast<qsizetype>(entries_.size()));
        for (const auto& e : entries_) out << e.first;
        return out;
    }
    std::vector<V> Values() const {
        std::vector<V> out;
        out.reserve(entries_.size());
        for (const auto& e : entries_) out.push_back(e.second);
        return out;
    }

    auto begin() const { return entries_.cbegin(); }
    auto end() const { return entries_.cend(); }
    auto begin() { return entries_.begin(); }
    auto end() { return entries_.end(); }

private:
    static constexpr size_t kNone = static_cast<size_t>(-1);
    // Tables this small (a race's skill bonuses, a feat's) are searched in order: an index
    // would cost them more memory than their entries.
    static constexpr size_t kUnindexed = 8;

    bool Indexed() const { return entries_.size() > kUnindexed; }

    // A power of two at least twice count, so that probes stay short.
    static size_t SlotsFor(size_t count) {
        size_t n = 32;
        while (n < count * 2) n *= 2;
        return n;
    }

    size_t Find(QStringView key) const {
        if (slots_.empty()) {
            for (size_t i = 0; i < entries_.size(); ++i) {
                if (detail::SameKey(entries_[i].first, key)) return i;
            }
            return kNone;
        }
        const size_t mask = slots_.size() - 1;
        for (size_t s = detail::FoldedHash(key) & mask; slots_[s] != 0; s = (s + 1) & mask) {
            const size_t at = slots_[s] - 1;
            if (detail::SameKey(entries_[at].first, key)) return at;
        }
        return kNone;
    }

    // Puts entry at into the first free slot of its probe sequence.
    void Place(size_t at) {
        const size_t mask = slots_.size() - 1;
        size_t s = detail::FoldedHash(entries_[at].first) & mask;
        while (slots_[s] != 0) s = (s + 1) & mask;
        slots_[s] = static_cast<std::uint32_t>(at + 1);
    }

    // Indexes every entry afresh, in at least minSlots slots; a small table gets no index
    // unless room was asked for.
    void Reindex(size_t minSlots = 0) {
        slots_.clear();
        if (!Indexed() && minSlots == 0) {
            slots_.shrink_to_fit();
            return;
        }
        slots_.assign(std::max(minSlots, SlotsFor(entries_.size())), 0);
        for (size_t i = 0; i < entries_.size(); ++i) Place(i);
    }

    size_t IndexOf(const QString& key) const {
        const size_t at = Find(key);
        if (at == kNone) throw KeyNotFoundException(key.toStdString());
        return at;
    }

    size_t CheckIndex(int i) const {
        if (i < 0 || i >= Count()) throw OutOfBoundsException();
        return static_cast<size_t>(i);
    }

    std::vector<Entry> entries_;
    // Open addressing: each slot holds an entry's number plus one, 0 when free. Empty while
    // the table is small enough to search in order.
    std::vector<std::uint32_t> slots_;
};

}  // namespace fw
