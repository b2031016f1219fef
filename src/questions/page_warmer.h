#pragma once

#include <QtGlobal>

#include <atomic>
#include <thread>

// Takes the pages of a large block of fresh memory on a thread of its own while the caller
// fills the block from its start. The system clears every page before it hands it out, which
// costs more than filling it; here that clearing runs beside the caller's work, from the far
// end of the block towards the near one, until it meets the caller or is stopped.
class PageWarmer {
  public:
    PageWarmer(char* block, qsizetype size);
    ~PageWarmer() { stop(); }
    PageWarmer(const PageWarmer&) = delete;
    PageWarmer& operator=(const PageWarmer&) = delete;

    // The caller has filled the block up to `filled`.
    void reached(qsizetype filled) { filled_.store(filled, std::memory_order_relaxed); }
    void stop();

  private:
    void run(char* block, qsizetype size);

    std::atomic<qsizetype> filled_{0};
    std::atomic<bool> stopped_{false};
    std::thread thread_;
};
