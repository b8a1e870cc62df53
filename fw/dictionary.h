#pragma once

// A table keyed by text that ignores case and keeps its entries in insertion order; a
// replaced value keeps its place. Missing keys raise KeyNotFoundException.

#include <QHash>
#include <QString>
#include <QStringList>
#include <utility>
#include <vector>

#include "fw/exceptions.h"

namespace fw {

namespace detail {

// Keys compare by their case-folded characters without a folded copy being made. Folding
// keeps every character in its plane, so texts of other lengths differ.
inline bool SameKey(const QString& a, const QString& b) noexcept {
    return a.size() == b.size() && a.compare(b, Qt::CaseInsensitive) == 0;
}

// A key as written, hashed by its case-folded characters: a look-up costs no allocation.
struct CaseFreeKey {
    QString text;

    friend bool operator==(const CaseFreeKey& a, const CaseFreeKey& b) noexcept {
        return SameKey(a.text, b.text);
    }
    friend size_t qHash(const CaseFreeKey& k, size_t seed = 0) noexcept {
        size_t h = seed ^ 0xcbf29ce484222325u;
        const QChar* p = k.text.constData();
        const qsizetype n = k.text.size();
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
        return h;
    }
};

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
        if (!Indexed()) {
            if (const size_t at = Find(key); at != kNone) {
                entries_[at].second = std::move(value);
                return;
            }
            entries_.emplace_back(key, std::move(value));
            if (Indexed()) Reindex();
            return;
        }
        // One look-up finds the key or makes its place.
        const qsizetype before = index_.size();
        size_t& at = index_[detail::CaseFreeKey{key}];
        if (index_.size() == before) {
            entries_[at].second = std::move(value);
            return;
        }
        at = entries_.size();
        entries_.emplace_back(key, std::move(value));
    }

    // Room for count entries, for a table about to be filled.
    void Reserve(int count) {
        entries_.reserve(static_cast<size_t>(count));
        if (static_cast<size_t>(count) > kUnindexed) index_.reserve(count);
    }

    void Remove(const QString& key) {
        const size_t at = IndexOf(key);
        entries_.erase(entries_.begin() + static_cast<std::ptrdiff_t>(at));
        Reindex();
    }

    void Clear() {
        entries_.clear();
        index_.clear();
    }

    const QString& Key(int i) const { return entries_.at(CheckIndex(i)).first; }
    const V& ValueAt(int i) const { return entries_.at(CheckIndex(i)).second; }
    V& ValueAt(int i) { return entries_.at(CheckIndex(i)).second; }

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
    // Tables this small (a race's skill bonuses, a feat's) are searched in order: a hash
    // index would cost them far more memory than their entries.
    static constexpr size_t kUnindexed = 8;

    bool Indexed() const { return entries_.size() > kUnindexed; }

    size_t Find(const QString& key) const {
        if (!Indexed()) {
            for (size_t i = 0; i < entries_.size(); ++i) {
                if (detail::SameKey(entries_[i].first, key)) return i;
            }
            return kNone;
        }
        const auto it = index_.constFind(detail::CaseFreeKey{key});
        return it == index_.cend() ? kNone : *it;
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

    void Reindex() {
        index_.clear();
        if (!Indexed()) return;
        index_.reserve(static_cast<qsizetype>(entries_.size()));
        for (size_t i = 0; i < entries_.size(); ++i) {
            index_.insert(detail::CaseFreeKey{entries_[i].first}, i);
        }
    }

    std::vector<Entry> entries_;
    // Folded key to its entry; empty while the table is small enough to search in order.
    QHash<detail::CaseFreeKey, size_t> index_;
};

}  // namespace fw
