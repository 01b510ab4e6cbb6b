#include "engine/platform/FileSyncer.h"

#include <fcntl.h>
#include <unistd.h>

#include <utility>

namespace engine {

FileSyncer::FileSyncer(std::filesystem::path file) : file_(std::move(file)), thread_([this] { Run(); }) {}

FileSyncer::~FileSyncer() {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    stop_ = true;  // the thread flushes what is asked before it stops
  }
  wake_.notify_one();
  thread_.join();
}

void FileSyncer::Request() {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    ++requested_;
  }
  wake_.notify_one();
}

void FileSyncer::Drain() {
  std::unique_lock<std::mutex> lock(mutex_);
  const uint64_t target = requested_;
  done_.wait(lock, [&] { return flushed_ >= target; });
}

uint64_t FileSyncer::flushes() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return flushes_;
}

void FileSyncer::Run() {
  std::unique_lock<std::mutex> lock(mutex_);
  for (;;) {
    wake_.wait(lock, [&] { return stop_ || requested_ > flushed_; });
    if (requested_ == flushed_) return;  // stopping, and nothing is waiting
    const uint64_t target = requested_;
    lock.unlock();
    // Opened for each flush: the journal may have been emptied, removed or made anew since the last.
    const int fd = open(file_.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd >= 0) {
      fdatasync(fd);
      close(fd);
    }
    lock.lock();
    flushed_ = target;
    ++flushes_;
    done_.notify_all();
  }
}

}  // namespace engine
