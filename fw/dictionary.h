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

template <typename V>
class Dictionary {
public:
    using Entry = std::pair<QString, V>;

    int Count() const { return static_cast<int>(entries_.size()); }
    bool HasKey(const QString& key) const { return index_.contains(Fold(key)); }

    const V& Value(const QString& key) const { return entries_[IndexOf(key)].second; }
    V& Value(const QString& key) { return entries_[IndexOf(key)].second; }

    // The value under key, or fallback when there is none.
    V Lookup(const QString& key, const V& fallback = V()) const {
        const auto it = index_.constFind(Fold(key));
        return it == index_.cend() ? fallback : entries_[*it].second;
    }

    void SetValue(const QString& key, V value) {
        const QString folded = Fold(key);
        const auto it = index_.constFind(folded);
        if (it != index_.cend()) {
            entries_[*it].second = std::move(value);
            return;
        }
        index_.insert(folded, entries_.size());
        entries_.emplace_back(key, std::move(value));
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
    static QString Fold(const QString& key) { return key.toCaseFolded(); }

    size_t IndexOf(const QString& key) const {
        const auto it = index_.constFind(Fold(key));
        if (it == index_.cend()) throw KeyNotFoundException(key.toStdString());
        return *it;
    }

    size_t CheckIndex(int i) const {
        if (i < 0 || i >= Count()) throw OutOfBoundsException();
        return static_cast<size_t>(i);
    }

    void Reindex() {
        index_.clear();
        for (size_t i = 0; i < entries_.size(); ++i) index_.insert(Fold(entries_[i].first), i);
    }

    std::vector<Entry> entries_;
    QHash<QString, size_t> index_;
};

}  // namespace fw
