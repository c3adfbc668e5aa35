#pragma once
#include <functional>
#include <utility>

// The steps of a frame as they happen (a drawing pass, a manager's update),
// named for whoever watches: tests install a sink to see the order of the
// scene chain or which managers a frame updated. Nothing is installed in
// play, where each step costs one test of an empty function.
class DrawTrace {
public:
    using Sink = std::function<void(const char* step)>;

    static void Install(Sink s) { sink = std::move(s); }
    static void Remove() { sink = nullptr; }
    static void Step(const char* name) {
        if (sink) sink(name);
    }
    // Whether a sink listens (a step whose name must be built costs nothing otherwise).
    static bool Active() { return static_cast<bool>(sink); }

private:
    inline static Sink sink;
};
