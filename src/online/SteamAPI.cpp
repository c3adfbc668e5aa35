#include "online/SteamAPI.h"

#include <mutex>
#include <vector>

#include "online/OfflineClient.h"

namespace {
struct QueuedResult {
    SteamAPICall_t call = k_uAPICallInvalid;   // k_uAPICallInvalid for a broadcast callback
    SteamCallbackData data;
    bool ioFailure = false;
    int age = 0;                               // RunCallbacks seen without a bound holder
};

// Function-local so that holders living in other files' statics can register
// during start-up and unregister at exit in either order.
struct HolderList {
    std::mutex lock;
    std::vector<SteamCallbackHolder*> holders;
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

SteamCallbackHolder::SteamCallbackHolder() { SteamAPI::Register(this); }
SteamCallbackHolder::~SteamCallbackHolder() { SteamAPI::Unregister(this); }

void SteamAPI::Register(SteamCallbackHolder* holder) {
    HolderList& list = Holders();
    std::lock_guard lock(list.lock);
    list.holders.push_back(holder);
}

void SteamAPI::Unregister(SteamCallbackHolder* holder) {
    HolderList& list = Holders();
    std::lock_guard lock(list.lock);
    std::erase(list.holders, holder);
}

bool SteamAPI::SetClient(std::unique_ptr<OnlineClient> c) {
    if (IsInitialized())
        return false;
    client = c ? std::move(c) : std::make_unique<OfflineClient>();
    return true;
}

OnlineClient* SteamAPI::Client() { return IsInitialized() ? client.get() : nullptr; }

bool SteamAPI::Init() {
    if (IsInitialized())
        return true;
    mainThread = std::this_thread::get_id();
    bool ok = client->Init();
    initialized.store(ok, std::memory_order_release);
    return ok;
}

void SteamAPI::Shutdown() {
    if (IsInitialized()) {
        initialized.store(false, std::memory_order_release);
        client->Shutdown();
    }
    std::lock_guard lock(queueLock);
    queue.clear();
    unclaimed.clear();
}

void SteamAPI::Reset() {
    Shutdown();
    client = std::make_unique<OfflineClient>();
    mainThread = {};
}

SteamAPICall_t SteamAPI::NewCall() { return nextCall.fetch_add(1, std::memory_order_relaxed); }

void SteamAPI::PostCallResult(SteamAPICall_t call, const SteamCallbackData& data, bool ioFailure) {
    if (call == k_uAPICallInvalid)
        return;
    std::lock_guard lock(queueLock);
    if (static_cast<int>(queue.size()) < MAX_QUEUED)
        queue.push_back({call, data, ioFailure, 0});
}

void SteamAPI::PostCallback(const SteamCallbackData& data) {
    std::lock_guard lock(queueLock);
    if (static_cast<int>(queue.size()) < MAX_QUEUED)
        queue.push_back({k_uAPICallInvalid, data, false, 0});
}

void SteamAPI::RunCallbacks() {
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
            for (SteamCallbackHolder* h : list.holders) {
                auto run = h->Claim(item.call, item.data, item.ioFailure);
                if (!run)
                    continue;
                runs.push_back(std::move(run));
                if (item.call != k_uAPICallInvalid)
                    break;   // a request's result goes to one holder only
            }
        }
        if (runs.empty() && item.call != k_uAPICallInvalid && ++item.age < UNCLAIMED_KEEP_RUNS)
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

CSteamID SteamUser::GetSteamID() { return SteamAPI::IsInitialized() ? client->GetSteamID() : CSteamID(); }

std::string SteamFriends::GetPersonaName() { return SteamAPI::IsInitialized() ? client->GetPersonaName() : ""; }

std::string SteamFriends::GetFriendPersonaName(CSteamID user) {
    return SteamAPI::IsInitialized() ? client->GetFriendPersonaName(user) : "";
}
