#pragma once
#include <functional>
#include <mutex>
#include <utility>

#include "onlineclient/OnlineTypes.h"

// Holders through which results reach the game. Both run their handler only
// inside OnlineAPI::RunCallbacks, on the main thread.
//
// CallResult<T>: bound to one request's call handle at a time with Set();
// it receives that request's result record of type T (and an I/O-failure
// flag) once, then is free for the next request. Binding a new handle drops
// the old binding.
//
// Callback<T>: receives every broadcast record of type T while it lives.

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
    virtual std::function<void()> Claim(OnlineCallHandle call, const OnlineCallbackData& data, bool ioFailure) = 0;

    friend class OnlineAPI;
};

template <class T>
class CallResult : public OnlineCallbackHolder {
public:
    using Handler = std::function<void(T*, bool)>;

    CallResult() = default;
    ~CallResult() override = default;

    void Set(OnlineCallHandle call, Handler handler) {
        std::lock_guard lock(mutex);
        boundCall = call;
        this->handler = call == INVALID_CALL ? Handler() : std::move(handler);
    }
    template <class P>
    void Set(OnlineCallHandle call, P* obj, void (P::*func)(T*, bool)) {
        Set(call, [obj, func](T* result, bool ioFailure) { (obj->*func)(result, ioFailure); });
    }
    // Static managers bind plain functions.
    void Set(OnlineCallHandle call, void (*func)(T*, bool)) { Set(call, Handler(func)); }

    void Cancel() { Set(INVALID_CALL, Handler()); }
    bool IsActive() const {
        std::lock_guard lock(mutex);
        return boundCall != INVALID_CALL;
    }

protected:
    std::function<void()> Claim(OnlineCallHandle call, const OnlineCallbackData& data, bool ioFailure) override {
        const T* result = std::get_if<T>(&data);
        if (!result || call == INVALID_CALL)
            return {};
        std::lock_guard lock(mutex);
        if (call != boundCall)
            return {};
        boundCall = INVALID_CALL;
        return [h = std::move(handler), r = *result, ioFailure]() mutable { h(&r, ioFailure); };
    }

private:
    mutable std::mutex mutex;
    OnlineCallHandle boundCall = INVALID_CALL;
    Handler handler;
};

template <class T>
class Callback : public OnlineCallbackHolder {
public:
    using Handler = std::function<void(T*)>;

    explicit Callback(Handler handler) : handler(std::move(handler)) {}
    template <class P>
    Callback(P* obj, void (P::*func)(T*)) : handler([obj, func](T* r) { (obj->*func)(r); }) {}
    ~Callback() override = default;

protected:
    std::function<void()> Claim(OnlineCallHandle call, const OnlineCallbackData& data, bool) override {
        const T* result = std::get_if<T>(&data);
        if (!result || call != INVALID_CALL || !handler)
            return {};
        return [h = handler, r = *result]() mutable { h(&r); };
    }

private:
    const Handler handler;
};
