#include "onlineclient/OnlineAPI.h"

#include <mutex>
#include <vector>

#include "onlineclient/OfflineClient.h"

namespace {
struct QueuedResult {
    OnlineCallHandle call = INVALID_CALL;   // INVALID_CALL for a broadcast callback
    OnlineCallbackData data;
    bool ioFailure = false;
    int age = 0;                               // RunCallbacks seen without a bound holder
};

// Function-local so that holders living in other files' statics can register
// during start-up and unregister at exit in either order.
struct HolderList {
    std::mutex lock;
    std::vector<OnlineCallbackHolder*> holders;
};
HolderList& Holders() {
    static HolderList list;
    return list;
}

std::mutex queueLock;
std::vector<QueuedResult> queue;           // posted by clients, any thread

// Main thread only (RunCallbacks).
std::vector<QueuedResult> delivering;
std::vector<QueuedResult> unclaimed;
std::vector<std::function<void()>> runs;

std::unique_ptr<OnlineClient> client = std::make_unique<OfflineClient>();
std::thread::id mainThread;
std::atomic<uint64_t> nextCall{1};
}

OnlineCallbackHolder::OnlineCallbackHolder() { OnlineAPI::Register(this); }
OnlineCallbackHolder::~OnlineCallbackHolder() { OnlineAPI::Unregister(this); }

void OnlineAPI::Register(OnlineCallbackHolder* holder) {
    HolderList& list = Holders();
    std::lock_guard lock(list.lock);
    list.holders.push_back(holder);
}

void OnlineAPI::Unregister(OnlineCallbackHolder* holder) {
    HolderList& list = Holders();
    std::lock_guard lock(list.lock);
    std::erase(list.holders, holder);
}

bool OnlineAPI::SetClient(std::unique_ptr<OnlineClient> c) {
    if (IsInitialized())
        return false;
    client = c ? std::move(c) : std::make_unique<OfflineClient>();
    return true;
}

OnlineClient* OnlineAPI::Client() { return IsInitialized() ? client.get() : nullptr; }

bool OnlineAPI::Init() {
    if (IsInitialized())
        return true;
    mainThread = std::this_thread::get_id();
    bool ok = client->Init();
    initialized.store(ok, std::memory_order_release);
    return ok;
}

void OnlineAPI::Shutdown() {
    if (IsInitialized()) {
        initialized.store(false, std::memory_order_release);
        client->Shutdown();
    }
    std::lock_guard lock(queueLock);
    queue.clear();
    unclaimed.clear();
}

void OnlineAPI::Reset() {
    Shutdown();
    client = std::make_unique<OfflineClient>();
    mainThread = {};
}

OnlineCallHandle OnlineAPI::NewCall() { return nextCall.fetch_add(1, std::memory_order_relaxed); }

void OnlineAPI::PostCallResult(OnlineCallHandle call, const OnlineCallbackData& data, bool ioFailure) {
    if (call == INVALID_CALL)
        return;
    std::lock_guard lock(queueLock);
    if (static_cast<int>(queue.size()) < MAX_QUEUED)
        queue.push_back({call, data, ioFailure, 0});
}

void OnlineAPI::PostCallback(const OnlineCallbackData& data) {
    std::lock_guard lock(queueLock);
    if (static_cast<int>(queue.size()) < MAX_QUEUED)
        queue.push_back({INVALID_CALL, data, false, 0});
}

void OnlineAPI::RunCallbacks() {
    if (!IsInitialized() || std::this_thread::get_id() != mainThread)
        return;
    client->RunFrame();

    // Results left over from earlier runs go first, then the new ones in the
    // order they were posted.
    delivering.clear();
    delivering.swap(unclaimed);
    {
        std::lock_guard lock(queueLock);
        for (auto& q : queue)
            delivering.push_back(std::move(q));
        queue.clear();
    }

    HolderList& list = Holders();
    for (auto& item : delivering) {
        runs.clear();
        {
            std::lock_guard lock(list.lock);
            for (OnlineCallbackHolder* h : list.holders) {
                auto run = h->Claim(item.call, item.data, item.ioFailure);
                if (!run)
                    continue;
                runs.push_back(std::move(run));
                if (item.call != INVALID_CALL)
                    break;   // a request's result goes to one holder only
            }
        }
        if (runs.empty() && item.call != INVALID_CALL && ++item.age < UNCLAIMED_KEEP_RUNS)
            unclaimed.push_back(std::move(item));
        // Handlers run with no lock held: they may make new requests and bind holders.
        for (auto& run : runs)
            run();
        if (!IsInitialized())
            break;   // a handler shut the client down
    }
    delivering.clear();
    runs.clear();
    if (!IsInitialized())
        unclaimed.clear();
}

OnlineUserID OnlineUser::GetOnlineID() { return OnlineAPI::IsInitialized() ? client->GetOnlineID() : OnlineUserID(); }

std::string OnlineFriends::GetPersonaName() { return OnlineAPI::IsInitialized() ? client->GetPersonaName() : ""; }

std::string OnlineFriends::GetFriendPersonaName(OnlineUserID user) {
    return OnlineAPI::IsInitialized() ? client->GetFriendPersonaName(user) : "";
}
