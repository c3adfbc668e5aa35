#pragma once
#include <atomic>
#include <memory>
#include <string>
#include <thread>

#include "online/OnlineClient.h"
#include "online/SteamCallbacks.h"
#include "online/SteamTypes.h"

// The online client's entry points. Init starts the installed client
// (OfflineClient unless SetClient chose another); when it answers false,
// every later call of SteamAPI, SteamUser, SteamFriends and SteamUserStats
// returns at once with an empty answer and the client is asked nothing more.
class SteamAPI {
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
    static SteamAPICall_t NewCall();
    static void PostCallResult(SteamAPICall_t call, const SteamCallbackData& data, bool ioFailure = false);
    static void PostCallback(const SteamCallbackData& data);

    // Shuts down, drops every waiting result and puts the offline client back.
    static void Reset();

    // A result whose holder is not yet bound (a request made on another thread
    // binds just after it returns) waits this many RunCallbacks before it is dropped.
    static constexpr int UNCLAIMED_KEEP_RUNS = 120;
    // Waiting results beyond this are dropped as they arrive.
    static constexpr int MAX_QUEUED = 1024;

private:
    friend class SteamCallbackHolder;
    static void Register(SteamCallbackHolder* holder);
    static void Unregister(SteamCallbackHolder* holder);

    inline static std::atomic<bool> initialized = false;
};

class SteamUser {
public:
    static CSteamID GetSteamID();
};

class SteamFriends {
public:
    static std::string GetPersonaName();
    static std::string GetFriendPersonaName(CSteamID user);
};
