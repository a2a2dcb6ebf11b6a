#pragma once
// Pages made ready for writing on another core while a builder goes on with
// its own work (see model/page_memory.h for why that matters).

#include <condition_variable>
#include <cstddef>
#include <deque>
#include <mutex>
#include <thread>

namespace pulsor {

// Makes the pages of blocks ready for writing on a thread of its own, in the
// order they were handed over. Purely a matter of speed: the pages' contents
// never change, and a block that is never made ready works just the same.
//
// A block handed over must stay mapped until it is withdrawn (Withdraw) or
// the feeder is gone; the destructor stops the work and waits for it.
class PageFeeder {
 public:
  PageFeeder();
  ~PageFeeder();
  PageFeeder(const PageFeeder&) = delete;
  PageFeeder& operator=(const PageFeeder&) = delete;

  // Queues [data, data + bytes) to be made ready; an urgent block goes
  // before everything queued.
  void Feed(void* data, std::size_t bytes, bool urgent = false);
  // Forgets all queued work and waits for the thread to end; nothing is fed
  // afterwards.
  void Stop();
  // Forgets the queued work inside [data, data + bytes) and waits until the
  // thread is not working there: afterwards the block may be given back.
  void Withdraw(const void* data, std::size_t bytes);

 private:
  struct Range {
    char* begin;
    char* end;
  };
  void Run();

  std::mutex mutex_;
  std::condition_variable wake_;
  std::condition_variable idle_;
  std::deque<Range> queue_;
  Range busy_{nullptr, nullptr};
  bool stopping_ = false;
  std::thread thread_;
};

}  // namespace pulsor
