#pragma once

#include <QtGlobal>

#include <atomic>
#include <thread>
#include <vector>

// Takes the pages of a large block of fresh memory ahead of the caller, who fills the block
// from its start. The system clears every page before it hands it out, which costs more than
// filling it; here that clearing runs on two threads of their own, piece by piece just ahead of
// the caller, until the block is done or they are stopped.
class PageWarmer {
  public:
    // The caller has filled the block up to `filled` so far.
    PageWarmer(char* block, qsizetype size, qsizetype filled);
    ~PageWarmer() { stop(); }
    PageWarmer(const PageWarmer&) = delete;
    PageWarmer& operator=(const PageWarmer&) = delete;

    // The caller has filled the block up to `filled`.
    void reached(qsizetype filled) { filled_.store(filled, std::memory_order_relaxed); }
    void stop();

  private:
    void run(char* block, qsizetype size, int first);

    std::atomic<qsizetype> filled_{0};
    std::atomic<bool> stopped_{false};
    std::vector<std::thread> threads_;
};
