#pragma once
// Change points on their way from a reader to the rows of its chart.
//
// A reader of a large dump makes change points by the million, and the
// memory they end up in is new to the process: on a virtual machine the
// first write to each page costs more than the parsing that fills it. So the
// reader only fills small batches per row, which stay in the cache and are
// used again and again, and a thread of the collector moves the full batches
// into the rows: the reader's thread never waits for fresh memory.

#include <condition_variable>
#include <cstddef>
#include <deque>
#include <exception>
#include <mutex>
#include <thread>
#include <utility>
#include <vector>

#include "model/signal.h"

namespace pulsor {

class PageFeeder;

class RowCollector {
 public:
  // The rows the change points go to. While change points are on their way
  // (between an Add and the next Flush) the caller touches neither the list
  // nor any row's change points; everything else of a row is its own.
  // `feeder`, when given, makes the pages of large rows ready in advance.
  explicit RowCollector(std::vector<CSignal>& rows, PageFeeder* feeder = nullptr);
  // Stops at once; change points still on their way are dropped.
  ~RowCollector();
  RowCollector(const RowCollector&) = delete;
  RowCollector& operator=(const RowCollector&) = delete;

  // Adds a change point behind every one added to `row` before.
  void Add(size_t row, SEdge&& edge) {
    if (row >= staged_.size()) staged_.resize(row + 1);
    Staged& staged = staged_[row];
    if (staged.edges.size() >= kBatch) Send(row);
    staged.edges.push_back(std::move(edge));
    unflushed_ = true;
  }

  // How many change points have been added to `row` since the collector was
  // made.
  size_t Added(size_t row) const {
    return row < staged_.size() ? staged_[row].sent + staged_[row].edges.size() : 0;
  }

  // Gives `row` room for `capacity` change points in all, as ReserveEdges
  // does, before the change points still to come.
  void Reserve(size_t row, size_t capacity);

  // Every change point added so far is put into its row; then the rows are the
  // caller's again. Throws what the thread met (no memory left, say).
  void Flush();

 private:
  static constexpr size_t kBatch = 512;
  // Batches on their way at most; a reader that runs ahead waits.
  static constexpr size_t kMaxQueued = 512;
  // The thread is woken when this many batches wait (or on a flush), not for
  // every one: waking it costs the reader a system call.
  static constexpr size_t kWakeAt = 16;

  struct Staged {
    EdgeList edges;
    size_t sent = 0;
  };
  struct Batch {
    size_t row = 0;
    size_t reserve = 0;  // > 0: room to make instead of change points to move
    EdgeList edges;
  };

  void Send(size_t row);
  void Queue(Batch&& batch);
  void Run();

  std::vector<CSignal>& rows_;
  PageFeeder* feeder_;
  std::vector<Staged> staged_;
  bool unflushed_ = false;  // change points added since the last Flush

  std::mutex mutex_;
  std::condition_variable work_;  // to the thread: a batch is queued
  std::condition_variable done_;  // to the reader: room in the queue, or idle
  std::deque<Batch> queue_;
  std::vector<EdgeList> spare_;  // emptied batches, their room kept
  bool busy_ = false;
  bool stopping_ = false;
  std::exception_ptr failure_;  // what stopped the thread
  std::thread thread_;
};

}  // namespace pulsor
