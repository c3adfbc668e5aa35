#pragma once
#include <functional>
#include <mutex>
#include <utility>

#include "online/OnlineTypes.h"

// Holders through which results reach the game. Both run their handler only
// inside OnlineAPI::RunCallbacks, on the main thread.
//
// CCallResult<T>: bound to one request's call handle at a time with Set();
// it receives that request's result record of type T (and an I/O-failure
// flag) once, then is free for the next request. Binding a new handle drops
// the old binding.
//
// CCallback<T>: receives every broadcast record of type T while it lives.

class OnlineCallbackHolder {
public:
    OnlineCallbackHolder(const OnlineCallbackHolder&) = delete;
    OnlineCallbackHolder& operator=(const OnlineCallbackHolder&) = delete;

protected:
    OnlineCallbackHolder();
    virtual ~OnlineCallbackHolder();

    // Takes the handler for a record that this holder wants (call handle and
    // type match); returns an empty function otherwise. The caller runs the
    // returned function after releasing the holder list.
    virtual std::function<void()> Claim(OnlineAPICall_t call, const OnlineCallbackData& data, bool ioFailure) = 0;

    friend class OnlineAPI;
};

template <class T>
class CCallResult : public OnlineCallbackHolder {
public:
    using Handler = std::function<void(T*, bool)>;

    CCallResult() = default;
    ~CCallResult() override = default;

    void Set(OnlineAPICall_t call, Handler handler) {
        std::lock_guard lock(mutex);
        boundCall = call;
        this->handler = call == k_uAPICallInvalid ? Handler() : std::move(handler);
    }
    template <class P>
    void Set(OnlineAPICall_t call, P* obj, void (P::*func)(T*, bool)) {
        Set(call, [obj, func](T* result, bool ioFailure) { (obj->*func)(result, ioFailure); });
    }
    // Static managers bind plain functions.
    void Set(OnlineAPICall_t call, void (*func)(T*, bool)) { Set(call, Handler(func)); }

    void Cancel() { Set(k_uAPICallInvalid, Handler()); }
    bool IsActive() const {
        std::lock_guard lock(mutex);
        return boundCall != k_uAPICallInvalid;
    }

protected:
    std::function<void()> Claim(OnlineAPICall_t call, const OnlineCallbackData& data, bool ioFailure) override {
        const T* result = std::get_if<T>(&data);
        if (!result || call == k_uAPICallInvalid)
            return {};
        std::lock_guard lock(mutex);
        if (call != boundCall)
            return {};
        boundCall = k_uAPICallInvalid;
        return [h = std::move(handler), r = *result, ioFailure]() mutable { h(&r, ioFailure); };
    }

private:
    mutable std::mutex mutex;
    OnlineAPICall_t boundCall = k_uAPICallInvalid;
    Handler handler;
};

template <class T>
class CCallback : public OnlineCallbackHolder {
public:
    using Handler = std::function<void(T*)>;

    explicit CCallback(Handler handler) : handler(std::move(handler)) {}
    template <class P>
    CCallback(P* obj, void (P::*func)(T*)) : handler([obj, func](T* r) { (obj->*func)(r); }) {}
    ~CCallback() override = default;

protected:
    std::function<void()> Claim(OnlineAPICall_t call, const OnlineCallbackData& data, bool) override {
        const T* result = std::get_if<T>(&data);
        if (!result || call != k_uAPICallInvalid || !handler)
            return {};
        return [h = handler, r = *result]() mutable { h(&r); };
    }

private:
    const Handler handler;
};
