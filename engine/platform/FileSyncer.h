#pragma once
// FileSyncer: flushes one file's written data to the storage device on a thread of its own, so that
// whoever wrote it does not wait for the device. Request() returns at once; the flush (fdatasync)
// follows as soon as the thread is free, one flush covering every request made before it began.
// The settings store uses it for its write-ahead journal: a commit is in the file (safe from a crash
// of the game) when the write returns, and on the device (safe from a power cut) a moment later.
//
// The file is opened afresh for each flush, so it may be replaced or not exist yet (nothing is done
// then). Drain() waits for every request so far; the destructor drains and stops the thread.
#include <condition_variable>
#include <cstdint>
#include <filesystem>
#include <mutex>
#include <thread>

namespace engine {

class FileSyncer {
 public:
  explicit FileSyncer(std::filesystem::path file);
  ~FileSyncer();
  FileSyncer(const FileSyncer&) = delete;
  FileSyncer& operator=(const FileSyncer&) = delete;

  void Request();  // allocates nothing and never waits for the device
  void Drain();
  uint64_t flushes() const;  // flushes made so far (each may cover several requests)

 private:
  void Run();

  const std::filesystem::path file_;
  mutable std::mutex mutex_;
  std::condition_variable wake_, done_;
  uint64_t requested_ = 0, flushed_ = 0, flushes_ = 0;
  bool stop_ = false;
  std::thread thread_;  // last: it starts once the rest is made
};

}  // namespace engine
