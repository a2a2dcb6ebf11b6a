#pragma once
// The rows of a chart, shared between the document and its undo snapshots.
//
// Each row is held through a shared pointer. Copying the list (taking a
// snapshot) copies pointers only; asking to change a row clones it first
// when anyone else still holds it. So a commit costs the rows it changed,
// not the whole chart.
//
// A busy row also has a summary for painting it zoomed out
// (model/edge_summary.h). Whatever changes a row drops its summary; a commit
// makes the missing ones again (RefreshSummaries), so only the rows it
// changed cost anything, and snapshots share the summaries with the rows.

#include <cstddef>
#include <memory>
#include <vector>

#include "model/edge_summary.h"
#include "model/signal.h"

namespace pulsor {

class RowList {
 public:
  using Handle = std::shared_ptr<CSignal>;

 private:
  struct Entry {
    Handle row;
    std::shared_ptr<const EdgeSummary> summary;
    explicit Entry(Handle r) : row(std::move(r)) {}
  };

 public:

  class const_iterator {
   public:
    using iterator_category = std::random_access_iterator_tag;
    using value_type = CSignal;
    using difference_type = std::ptrdiff_t;
    using pointer = const CSignal*;
    using reference = const CSignal&;

    const_iterator() = default;
    explicit const_iterator(std::vector<Entry>::const_iterator it) : it_(it) {}
    reference operator*() const { return *it_->row; }
    pointer operator->() const { return it_->row.get(); }
    const_iterator& operator++() { ++it_; return *this; }
    const_iterator operator++(int) { auto copy = *this; ++it_; return copy; }
    const_iterator& operator--() { --it_; return *this; }
    difference_type operator-(const const_iterator& other) const { return it_ - other.it_; }
    const_iterator operator+(difference_type n) const { return const_iterator(it_ + n); }
    bool operator==(const const_iterator&) const = default;

   private:
    std::vector<Entry>::const_iterator it_;
  };

  size_t size() const { return rows_.size(); }
  bool empty() const { return rows_.empty(); }
  const CSignal& operator[](size_t index) const { return *rows_[index].row; }
  const CSignal& back() const { return *rows_.back().row; }
  const_iterator begin() const { return const_iterator(rows_.begin()); }
  const_iterator end() const { return const_iterator(rows_.end()); }

  // The row, ready to be changed: cloned first when it is shared.
  CSignal& Mutable(size_t index) {
    Entry& entry = rows_[index];
    if (entry.row.use_count() > 1) entry.row = std::make_shared<CSignal>(*entry.row);
    entry.summary.reset();
    return *entry.row;
  }

  // Puts a new row in place of the one at `index` (an edited copy goes back
  // without being cloned a second time).
  void replace(size_t index, CSignal row) { rows_[index] = Entry(std::make_shared<CSignal>(std::move(row))); }

  void push_back(CSignal row) { rows_.emplace_back(std::make_shared<CSignal>(std::move(row))); }
  void insert(size_t index, CSignal row) {
    rows_.emplace(rows_.begin() + static_cast<std::ptrdiff_t>(index), std::make_shared<CSignal>(std::move(row)));
  }
  void erase(size_t index) { rows_.erase(rows_.begin() + static_cast<std::ptrdiff_t>(index)); }
  void erase(size_t first, size_t last) {
    rows_.erase(rows_.begin() + static_cast<std::ptrdiff_t>(first), rows_.begin() + static_cast<std::ptrdiff_t>(last));
  }
  // Moves a row without copying it.
  void move(size_t from, size_t to) {
    Entry row = std::move(rows_[from]);
    rows_.erase(rows_.begin() + static_cast<std::ptrdiff_t>(from));
    rows_.insert(rows_.begin() + static_cast<std::ptrdiff_t>(to), std::move(row));
  }
  void clear() { rows_.clear(); }
  void reserve(size_t n) { rows_.reserve(n); }

  // Whether two lists hold the very same row object at an index (no copy was
  // made in between).
  const CSignal* Identity(size_t index) const { return rows_[index].row.get(); }

  // The painting summary of a row, or null when it has none (a row with few
  // change points, or one changed since the last commit).
  const EdgeSummary* Summary(size_t index) const { return rows_[index].summary.get(); }
  // Makes the summaries that changed rows dropped.
  void RefreshSummaries() {
    for (Entry& entry : rows_) {
      if (!entry.summary) entry.summary = EdgeSummary::Make(*entry.row);
    }
  }

  bool operator==(const RowList& other) const {
    if (rows_.size() != other.rows_.size()) return false;
    for (size_t i = 0; i < rows_.size(); ++i) {
      if (rows_[i].row != other.rows_[i].row && !(*rows_[i].row == *other.rows_[i].row)) return false;
    }
    return true;
  }

 private:
  std::vector<Entry> rows_;
};

}  // namespace pulsor
