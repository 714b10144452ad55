#pragma once
// Runs one long computation off the user-interface thread.
//
// The work receives a cancel flag and hands its results to the user-interface thread through
// post(), in the order posted; when it returns, the finished callback runs on the
// user-interface thread after everything it posted. One run at a time per object.
#include <QObject>

#include <atomic>
#include <functional>
#include <thread>

namespace trelok {

class BackgroundRun : public QObject {
    Q_OBJECT
public:
    explicit BackgroundRun(QObject* parent = nullptr);
    ~BackgroundRun() override;

    using Work = std::function<void(const std::atomic<bool>& cancelled)>;
    void start(Work work, std::function<void()> finished);

    bool isRunning() const { return running_; }
    void cancel() { cancelled_ = true; }
    // Cancels and waits for the worker, dropping what it still posts (used at shut-down).
    void stopAndWait();

    // Called from the worker: runs fn on the user-interface thread.
    void post(std::function<void()> fn);

signals:
    void finished();

private:
    void complete(const std::function<void()>& finished);

    std::thread worker_;
    std::atomic<bool> cancelled_{false};
    bool running_ = false;
    // Posts of an earlier, stopped run are dropped: they carry an older generation.
    std::atomic<unsigned> generation_{0};
};

}  // namespace trelok
