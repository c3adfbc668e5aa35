/*
 * Starts and stops one video and one audio backend for the process, and passes work from other
 * threads to the thread that called Init. A worker queues a pointer to a job on its own stack and
 * sleeps; the main thread takes it out in DrainMainThreadQueue or ServeMainThreadUntil, runs it
 * and wakes the worker. The queue, the accepting flag and the job flags are shared under
 * queueLock. No job is accepted before Init has finished.
 */
#include "platform/Platform.h"

#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <deque>
#include <filesystem>
#include <mutex>
#include <thread>

#include "platform/AudioBackend.h"
#include "platform/Input.h"
#include "platform/VideoBackend.h"

VideoBackend* CreateNullVideo();
AudioBackend* CreateNullAudio();
VideoBackend* CreateSdlGlVideo();      // nullptr when SDL or OpenGL cannot start
AudioBackend* CreateOpenAlAudio();     // nullptr when no sound device opens

namespace {
std::thread::id mainThread;

struct Job {
    const std::function<void()>* work;
    bool done = false;
    bool cancelled = false;
};
std::mutex queueLock;
std::condition_variable queueDone;
std::condition_variable queueArrived;
std::deque<Job*> queue;
bool accepting = false;
}

bool Platform::Init(BackendKind k) {
    if (video)
        Shutdown();
    // Recorded before the backend is made, because its start-up already asks IsMainThread when it
    // compiles the plain sprite shader.
    mainThread = std::this_thread::get_id();
    kind = k;
    if (k == BackendKind::SdlGl) {
        video = CreateSdlGlVideo();
        if (!video) {
            Platform::Log("Cannot start the video backend");
            return false;
        }
        audio = CreateOpenAlAudio();
        if (!audio) {
            Platform::Log("No sound device: playing silently");
            audio = CreateNullAudio();
        }
    } else {
        video = CreateNullVideo();
        audio = CreateNullAudio();
    }
    device = new GraphicsDevice();
    InputState::Reset();
    {
        std::lock_guard lock(queueLock);
        accepting = true;
    }
    return true;
}

void Platform::Shutdown() {
    {
        std::lock_guard lock(queueLock);
        accepting = false;
        // Marking the jobs done as well as cancelled lets the waiting workers leave.
        // RunOnMainThread then returns false, and the queue keeps no pointer into their stacks.
        for (Job* j : queue) {
            j->cancelled = true;
            j->done = true;
        }
        queue.clear();
    }
    queueDone.notify_all();
    delete device;
    device = nullptr;
    delete audio;
    audio = nullptr;
    delete video;
    video = nullptr;
    vibrationHandler = nullptr;
}

void Platform::Log(std::string_view line) {
    if (logSink != nullptr) {
        logSink(line);
        return;
    }
    std::fwrite(line.data(), 1, line.size(), stderr);
    std::fputc('\n', stderr);
}

bool Platform::IsMainThread() { return std::this_thread::get_id() == mainThread; }

bool Platform::RunOnMainThread(const std::function<void()>& work) {
    if (IsMainThread()) {
        work();
        return true;
    }
    Job job{&work};
    std::unique_lock lock(queueLock);
    // Checked under the lock that Shutdown also takes, so a job cannot enter the queue after it
    // was emptied and wait forever.
    if (!accepting)
        return false;
    queue.push_back(&job);
    queueArrived.notify_one();
    queueDone.wait(lock, [&] { return job.done; });
    return !job.cancelled;
}

void Platform::DrainMainThreadQueue() {
    std::unique_lock lock(queueLock);
    while (!queue.empty()) {
        Job* j = queue.front();
        queue.pop_front();
        // Unlocked while the work runs, so other workers can queue meanwhile; this loop picks up
        // their jobs too.
        lock.unlock();
        (*j->work)();
        lock.lock();
        j->done = true;
        queueDone.notify_all();
    }
}

void Platform::ServeMainThreadUntil(std::chrono::steady_clock::time_point deadline) {
    for (;;) {
        DrainMainThreadQueue();
        std::unique_lock lock(queueLock);
        if (!queueArrived.wait_until(lock, deadline, [] { return !queue.empty(); }))
            return;
    }
}

std::string Platform::ExecutableDir() {
    std::error_code ec;
    auto exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    if (ec)
        return "./";
    return exe.parent_path().string() + "/";
}

BackendKind Platform::KindFromEnvironment() {
    const char* v = std::getenv("ALDRENE_VIDEO");
    if (v && std::string(v) == "null")
        return BackendKind::Null;
    return BackendKind::SdlGl;
}
