#pragma once
#include <atomic>
#include <memory>
#include <string>
#include <thread>

#include "onlineclient/OnlineClient.h"
#include "onlineclient/OnlineCallbacks.h"
#include "onlineclient/OnlineTypes.h"

// The online client's entry points. Init starts the installed client
// (OfflineClient unless SetClient chose another); when it answers false,
// every later call of OnlineAPI, OnlineUser, OnlineFriends and OnlineUserStats
// returns at once with an empty answer and the client is asked nothing more.
class OnlineAPI {
public:
    // True when the client runs with a logged-in user. Records the calling
    // thread as the main thread: only it delivers results.
    static bool Init();
    // Delivers every result and callback that arrived since the last call,
    // to the holders bound to them. Main thread only; a call from another
    // thread delivers nothing.
    static void RunCallbacks();
    static void Shutdown();

    static bool IsInitialized() { return initialized.load(std::memory_order_acquire); }

    // Installs the client that Init will start; refused (false) while one runs.
    static bool SetClient(std::unique_ptr<OnlineClient> client);
    // The running client, or nullptr when Init did not succeed.
    static OnlineClient* Client();

    // For clients: a fresh request handle, and the ways to hand back results.
    // Both posts may be made from any thread; nothing runs until RunCallbacks.
    static OnlineCallHandle NewCall();
    static void PostCallResult(OnlineCallHandle call, const OnlineCallbackData& data, bool ioFailure = false);
    static void PostCallback(const OnlineCallbackData& data);

    // Shuts down, drops every waiting result and puts the offline client back.
    static void Reset();

    // A result whose holder is not yet bound (a request made on another thread
    // binds just after it returns) waits this many RunCallbacks before it is dropped.
    static constexpr int UNCLAIMED_KEEP_RUNS = 120;
    // Waiting results beyond this are dropped as they arrive.
    static constexpr int MAX_QUEUED = 1024;

private:
    friend class OnlineCallbackHolder;
    static void Register(OnlineCallbackHolder* holder);
    static void Unregister(OnlineCallbackHolder* holder);

    inline static std::atomic<bool> initialized = false;
};

class OnlineUser {
public:
    static OnlineUserID GetOnlineID();
};

class OnlineFriends {
public:
    static std::string GetPersonaName();
    static std::string GetFriendPersonaName(OnlineUserID user);
};
