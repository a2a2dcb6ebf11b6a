/*
 * Hands each row's staged edges to a worker thread that appends them to the caller's rows, making
 * room through the page feeder. Send moves a row's staging buffer into a batch and Queue adds it
 * to a bounded queue, starting the worker on first use. Reserve queues a capacity request behind
 * that row's staged edges. Flush sends everything staged and waits until the worker is idle. The
 * worker returns emptied buffers to spare_ for reuse, and an exception it throws is rethrown to
 * the caller on the next Queue or Flush.
 */
#include "import/row_collector.h"

#include <pthread.h>

#include <iterator>
#include <utility>

#include "import/edge_room.h"

namespace pulsor {

RowCollector::RowCollector(std::vector<CSignal>& rows, PageFeeder* feeder) : rows_(rows), feeder_(feeder) {}

// Queued batches are dropped unapplied, and the worker returns as soon as it sees stopping_.
RowCollector::~RowCollector() {
  {
    std::lock_guard lock(mutex_);
    stopping_ = true;
    queue_.clear();
  }
  work_.notify_all();
  if (thread_.joinable()) thread_.join();
}

void RowCollector::Send(size_t row) {
  Staged& staged = staged_[row];
  Batch batch;
  batch.row = row;
  staged.sent += staged.edges.size();
  batch.edges.swap(staged.edges);
  {
    std::lock_guard lock(mutex_);
    // Reusing a buffer the worker emptied keeps its capacity, so staging rarely allocates.
    if (!spare_.empty()) {
      staged.edges.swap(spare_.back());
      spare_.pop_back();
    }
  }
  if (staged.edges.capacity() < kBatch) staged.edges.reserve(kBatch);
  Queue(std::move(batch));
}

void RowCollector::Reserve(size_t row, size_t capacity) {
  Batch batch;
  batch.row = row;
  batch.reserve = capacity;
  // What is staged goes first, so the room follows the row's order.
  if (row < staged_.size() && !staged_[row].edges.empty()) Send(row);
  Queue(std::move(batch));
  unflushed_ = true;
}

void RowCollector::Queue(Batch&& batch) {
  bool wake = false;
  {
    std::unique_lock lock(mutex_);
    // Blocks the producer while kMaxQueued batches wait, unless the worker has failed.
    done_.wait(lock, [&] { return queue_.size() < kMaxQueued || failure_; });
    if (failure_) std::rethrow_exception(failure_);
    queue_.push_back(std::move(batch));
    if (!thread_.joinable()) thread_ = std::thread(&RowCollector::Run, this);
    // Below kWakeAt queued batches no notify is sent; Flush's notify wakes the worker for the
    // rest.
    wake = queue_.size() >= kWakeAt;
  }
  if (wake) work_.notify_one();
}

void RowCollector::Flush() {
  if (!unflushed_) return;
  unflushed_ = false;
  for (size_t row = 0; row < staged_.size(); ++row) {
    if (!staged_[row].edges.empty()) Send(row);
  }
  work_.notify_one();
  std::unique_lock lock(mutex_);
  // Returning only when the queue is empty and nothing is busy lets the caller read the rows
  // afterwards.
  done_.wait(lock, [&] { return (queue_.empty() && !busy_) || failure_; });
  if (failure_) std::rethrow_exception(failure_);
}

void RowCollector::Run() {
#if defined(__linux__)
  pthread_setname_np(pthread_self(), "pulsor-rows");
#endif
  std::unique_lock lock(mutex_);
  for (;;) {
    work_.wait(lock, [&] { return stopping_ || !queue_.empty(); });
    if (stopping_) return;
    Batch batch = std::move(queue_.front());
    queue_.pop_front();
    busy_ = true;
    lock.unlock();

    try {
      EdgeList& edges = rows_[batch.row].edges;
      if (batch.reserve > 0) {
        ReserveEdges(edges, batch.reserve, feeder_);
      } else {
        MakeRoom(edges, batch.edges.size(), feeder_);
        edges.insert(edges.end(), std::make_move_iterator(batch.edges.begin()),
                     std::make_move_iterator(batch.edges.end()));
        batch.edges.clear();
      }
    } catch (...) {
      // The stored failure ends the worker; waiters are released so they can rethrow it.
      lock.lock();
      failure_ = std::current_exception();
      busy_ = false;
      queue_.clear();
      done_.notify_all();
      return;
    }

    lock.lock();
    busy_ = false;
    if (batch.edges.capacity() > 0) spare_.push_back(std::move(batch.edges));
    done_.notify_all();
  }
}

}  // namespace pulsor
