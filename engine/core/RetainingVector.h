// A vector of engine objects that retains what it holds and releases what it drops.
#pragma once

#include <algorithm>
#include <cstddef>
#include <utility>
#include <vector>

namespace engine {

// Keeps one reference per slot, so an object held twice is retained twice. Items come in through
// pushBack and insert, or by copying, which retains the whole list; moves and swap hand the
// pointers over with the counts untouched. A removal takes the pointer out of the list before
// releasing it, because the release may delete the object and its destructor could come back to
// this vector.
template <class T>
class RetainingVector {
public:
    RetainingVector() = default;
    RetainingVector(const RetainingVector& other) : items_(other.items_) { retainAll(); }
    RetainingVector(RetainingVector&& other) noexcept : items_(std::move(other.items_)) {
        // The references now belong to this vector; other must end up empty or its destructor
        // would release them again.
        other.items_.clear();
    }
    RetainingVector& operator=(const RetainingVector& other) {
        if (this != &other) {
            // The copy retains the new items before the old ones, swapped into it, are released at
            // the end of the block, so an object in both lists never drops to 0 in between.
            RetainingVector copy(other);
            swap(copy);
        }
        return *this;
    }
    RetainingVector& operator=(RetainingVector&& other) noexcept {
        if (this != &other) {
            clear();
            items_ = std::move(other.items_);
            other.items_.clear();
        }
        return *this;
    }
    ~RetainingVector() { clear(); }

    void swap(RetainingVector& other) noexcept { items_.swap(other.items_); }

    void pushBack(T* item) {
        if (item == nullptr) return;
        item->retain();
        items_.push_back(item);
    }
    void insert(size_t index, T* item) {
        if (item == nullptr) return;
        item->retain();
        // An index past the end is clamped: 9 in a list of 3 appends at 3.
        items_.insert(items_.begin() + static_cast<std::ptrdiff_t>(std::min(index, items_.size())), item);
    }
    // Removes the first occurrence; returns whether one was found.
    bool eraseObject(T* item) {
        auto it = std::find(items_.begin(), items_.end(), item);
        if (it == items_.end()) return false;
        items_.erase(it);
        item->release();
        return true;
    }
    void erase(size_t index) {
        if (index >= items_.size()) return;
        T* item = items_[index];
        items_.erase(items_.begin() + static_cast<std::ptrdiff_t>(index));
        item->release();
    }
    void clear() {
        std::vector<T*> old;
        old.swap(items_);
        for (T* item : old) item->release();
    }

    bool contains(const T* item) const {
        return std::find(items_.begin(), items_.end(), item) != items_.end();
    }
    // Index of the first occurrence, or -1.
    long getIndex(const T* item) const {
        auto it = std::find(items_.begin(), items_.end(), item);
        return it == items_.end() ? -1 : static_cast<long>(it - items_.begin());
    }
    // Throws std::out_of_range past the end, whereas front() and back() need a non-empty vector.
    T* at(size_t index) const { return items_.at(index); }
    T* front() const { return items_.front(); }
    T* back() const { return items_.back(); }
    size_t size() const { return items_.size(); }
    bool empty() const { return items_.empty(); }

    typename std::vector<T*>::const_iterator begin() const { return items_.begin(); }
    typename std::vector<T*>::const_iterator end() const { return items_.end(); }
    const std::vector<T*>& items() const { return items_; }

private:
    void retainAll() {
        for (T* item : items_) item->retain();
    }
    std::vector<T*> items_;
};

}  // namespace engine
