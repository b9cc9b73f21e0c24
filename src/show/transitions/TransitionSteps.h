#pragma once

#include <QtGlobal>

#include <coroutine>
#include <exception>
#include <optional>
#include <utility>

// A transition as a sequence of steps: each step draws and then names its pause, as the divisor of
// the Dissolve Delay (Pacing::PauseMilliseconds), before the next one. The transition's code reads
// as it always has, with `co_yield divisor` where it used to pause, so its steps and their order
// stay exactly what they were; the show's timer decides when the next step runs, and input, paints
// and a close are handled between steps by the ordinary event loop.
//
// Nothing runs until the first Step(). A step that throws passes its error to the caller of Step().
class TransitionSteps {
public:
    struct promise_type {
        qint16 Divisor = 0;
        std::exception_ptr Error;

        TransitionSteps get_return_object() { return TransitionSteps(Handle::from_promise(*this)); }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        std::suspend_always yield_value(qint16 divisor) noexcept {
            Divisor = divisor;
            return {};
        }
        void return_void() noexcept {}
        void unhandled_exception() noexcept { Error = std::current_exception(); }
    };
    using Handle = std::coroutine_handle<promise_type>;

    TransitionSteps() = default;
    TransitionSteps(TransitionSteps&& other) noexcept : Coroutine(std::exchange(other.Coroutine, {})) {}
    TransitionSteps& operator=(TransitionSteps&& other) noexcept {
        if (this != &other) {
            if (Coroutine) Coroutine.destroy();
            Coroutine = std::exchange(other.Coroutine, {});
        }
        return *this;
    }
    TransitionSteps(const TransitionSteps&) = delete;
    TransitionSteps& operator=(const TransitionSteps&) = delete;
    ~TransitionSteps() {
        if (Coroutine) Coroutine.destroy();
    }

    // Runs the next step: the divisor of the pause that follows it, or nothing once the transition
    // has drawn all it draws.
    std::optional<qint16> Step() {
        if (Done()) return std::nullopt;
        Coroutine.resume();
        if (Coroutine.promise().Error) std::rethrow_exception(std::exchange(Coroutine.promise().Error, {}));
        if (Coroutine.done()) return std::nullopt;
        return Coroutine.promise().Divisor;
    }
    bool Done() const { return !Coroutine || Coroutine.done(); }

    // A transition built of smaller ones takes their steps as its own: for (qint16 d : Part(c)) co_yield d;
    class Iterator {
    public:
        explicit Iterator(TransitionSteps* steps) : Steps(steps) { Advance(); }
        Iterator() = default;
        qint16 operator*() const { return Current; }
        Iterator& operator++() {
            Advance();
            return *this;
        }
        bool operator==(const Iterator& other) const { return Steps == other.Steps; }

    private:
        void Advance() {
            const std::optional<qint16> next = Steps ? Steps->Step() : std::nullopt;
            if (next) Current = *next;
            else Steps = nullptr;
        }
        TransitionSteps* Steps = nullptr;
        qint16 Current = 0;
    };
    Iterator begin() { return Iterator(this); }
    Iterator end() { return Iterator(); }

private:
    explicit TransitionSteps(Handle coroutine) : Coroutine(coroutine) {}
    Handle Coroutine;
};
