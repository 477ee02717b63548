#pragma once
// What a person waits for after an input, in real time: how long the user-interface thread
// stays away from its event loop (the window answers no key, no click and paints nothing
// meanwhile), and how long until the result is there. A timer asks for a turn of the loop
// every millisecond; the longest time between two of its turns, from the input on, is the
// longest freeze. The thread's own processor time is counted beside it.
#include <benchmark/benchmark.h>

#include <QElapsedTimer>
#include <QTimer>

#include <algorithm>
#include <ctime>
#include <map>
#include <string>

namespace bench_wait {

inline qint64 ThreadCpuNs()
{
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return qint64(t.tv_sec) * 1000000000 + t.tv_nsec;
}

// One input waited for: the longest freeze, the time until the result was there, and the
// interface thread's processor time meanwhile, in milliseconds.
struct Wait {
    double freezeMs = 0;
    double resultMs = 0;
    double cpuMs = 0;
    // The output panes built their text again whole, rather than changing the part that
    // changed.
    bool panesRebuilt = false;
};

class EventLoopWatch {
public:
    EventLoopWatch()
    {
        m_timer.setTimerType(Qt::PreciseTimer);
        m_timer.setInterval(1);
        QObject::connect(&m_timer, &QTimer::timeout, [this] { Turn(); });
    }

    // The input is given now: the stretch away from the loop starts with it.
    void Start()
    {
        m_clock.start();
        m_cpuStart = ThreadCpuNs();
        m_last = 0;
        m_longest = 0;
        m_timer.start();
    }

    // Called back in the loop when the result is there (the stretch under way counts too).
    Wait Stop()
    {
        m_timer.stop();
        const qint64 now = m_clock.nsecsElapsed();
        return {double(std::max(m_longest, now - m_last)) / 1e6, double(now) / 1e6,
                double(ThreadCpuNs() - m_cpuStart) / 1e6};
    }

private:
    void Turn()
    {
        const qint64 now = m_clock.nsecsElapsed();
        m_longest = std::max(m_longest, now - m_last);
        m_last = now;
    }

    QTimer m_timer;
    QElapsedTimer m_clock;
    qint64 m_cpuStart = 0;
    qint64 m_last = 0;
    qint64 m_longest = 0;
};

// The waits of each kind of input over a benchmark's iterations, reported as their means and
// their worst: `<input>_freeze_ms`, `<input>_<result>_ms` (the result waited for: "ldd" when
// the LDD pane shows it, "shown" when the window shows it), `<input>_cpu_ms`.
class Waits {
public:
    void Add(const std::string& input, const std::string& result, const Wait& wait)
    {
        Sum& sum = m_sums[input];
        sum.result = result;
        ++sum.count;
        sum.freeze += wait.freezeMs;
        sum.freezeMax = std::max(sum.freezeMax, wait.freezeMs);
        sum.waited += wait.resultMs;
        sum.waitedMax = std::max(sum.waitedMax, wait.resultMs);
        sum.cpu += wait.cpuMs;
        sum.rebuilt += wait.panesRebuilt ? 1 : 0;
    }

    void Report(benchmark::State& state) const
    {
        for (const auto& [input, sum] : m_sums) {
            if (sum.count == 0)
                continue;
            state.counters[input + "_freeze_ms"] = sum.freeze / sum.count;
            state.counters[input + "_freeze_max_ms"] = sum.freezeMax;
            state.counters[input + "_" + sum.result + "_ms"] = sum.waited / sum.count;
            state.counters[input + "_" + sum.result + "_max_ms"] = sum.waitedMax;
            state.counters[input + "_cpu_ms"] = sum.cpu / sum.count;
            state.counters[input + "_rebuilt"] = double(sum.rebuilt) / sum.count;
        }
    }

private:
    struct Sum {
        std::string result;
        int count = 0;
        double freeze = 0, freezeMax = 0, waited = 0, waitedMax = 0, cpu = 0;
        int rebuilt = 0;
    };
    std::map<std::string, Sum> m_sums;
};

} // namespace bench_wait
