/*
 * Runs work on one std::thread and passes its results back as queued calls on this object's
 * thread. A run that returns by itself ends in complete(), a stopped one in stopAndWait().
 */
#include "app/services/BackgroundRun.h"

#include <QMetaObject>

#ifdef __linux__
#include <sys/resource.h>
#include <unistd.h>
#endif

namespace trelok {

namespace {

// The worker and the threads it starts (which inherit the setting) yield to the
// user-interface thread, so that the window stays responsive while every core computes.
void LowerThisThreadsPriority()
{
#ifdef __linux__
    constexpr int kWorkerNiceness = 5;
    setpriority(PRIO_PROCESS, static_cast<id_t>(gettid()), kWorkerNiceness);
#endif
}

}  // namespace

BackgroundRun::BackgroundRun(QObject* parent)
    : QObject(parent)
{
}

BackgroundRun::~BackgroundRun() { stopAndWait(); }

void BackgroundRun::start(Work work, std::function<void()> finished)
{
    // Assigning to a std::thread that is still joinable would terminate the program.
    stopAndWait();
    cancelled_ = false;
    running_ = true;
    worker_ = std::thread([this, work = std::move(work), finished = std::move(finished)] {
        LowerThisThreadsPriority();
        work(cancelled_);
        post([this, finished] { complete(finished); });
    });
}

void BackgroundRun::stopAndWait()
{
    if (!worker_.joinable()) return;
    cancelled_ = true;
    worker_.join();
    // Raised after the join, so whatever the stopped run posted carries the old number: a call
    // posted under 0 finds 1 and is skipped.
    ++generation_;
    running_ = false;
}

void BackgroundRun::post(std::function<void()> fn)
{
    QMetaObject::invokeMethod(
        this,
        [this, fn = std::move(fn), generation = generation_.load()] {
            if (generation == generation_) fn();
        },
        Qt::QueuedConnection);
}

void BackgroundRun::complete(const std::function<void()>& finished)
{
    // The worker queues this call as its last step, so the wait is short.
    if (worker_.joinable()) worker_.join();
    running_ = false;
    if (finished) finished();
    emit this->finished();
}

}  // namespace trelok
