#pragma once
// What a person waits for after an input, in real time: how long the user-interface thread
// stays away from its event loop (the window answers no key, no click and paints nothing
// meanwhile), and how long until the result is there. A timer asks for a turn of the loop
// every millisecond; a time between two of its turns longer than kBusyNs is a stretch away
// from the loop. Stretches that follow one another with the loop back for less than kJoinNs
// between them count as one freeze: in so short a return the loop serves the timers and
// posted work, but a key or a ping from the window system waits through both (the program
// benchmark's ping probe sees them as one). The longest freeze from the input on is reported;
// the thread's own processor time is counted beside it.
#include <benchmark/benchmark.h>

#include <QElapsedTimer>
#include <QtGlobal>
#include <QTimer>

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <map>
#include <string>
#include <vector>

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
        m_freezeStart = 0;
        m_freezeEnd = -kJoinNs - 1;
        m_timer.start();
    }

    // Called back in the loop when the result is there (the stretch under way counts too).
    Wait Stop()
    {
        m_timer.stop();
        Turn();
        return {double(m_longest) / 1e6, double(m_last) / 1e6, double(ThreadCpuNs() - m_cpuStart) / 1e6};
    }

    static constexpr qint64 kBusyNs = 3000000;
    static constexpr qint64 kJoinNs = 3000000;

private:
    void Turn()
    {
        const qint64 now = m_clock.nsecsElapsed();
        if (now - m_last > kBusyNs) {
            // A stretch from the last turn to this one, joined to the freeze before it when the
            // loop came back only briefly between them.
            if (m_last - m_freezeEnd >= kJoinNs)
                m_freezeStart = m_last;
            m_freezeEnd = now;
            m_longest = std::max(m_longest, now - m_freezeStart);
        } else {
            m_longest = std::max(m_longest, now - m_last);
        }
        m_last = now;
    }

    QTimer m_timer;
    QElapsedTimer m_clock;
    qint64 m_cpuStart = 0;
    qint64 m_last = 0;
    qint64 m_longest = 0;
    // The freeze under way or last ended: from its first stretch's start to its last's end.
    qint64 m_freezeStart = 0;
    qint64 m_freezeEnd = 0;
};

// The values of one figure over a benchmark's iterations: their median (the middle one, half
// the runs being slower and half faster, which a run slowed by the rest of the machine moves
// little), their smallest and their largest.
class Spread {
public:
    void Add(double value) { m_values.push_back(value); }

    double Median() const
    {
        if (m_values.empty())
            return 0;
        std::vector<double> sorted = m_values;
        std::sort(sorted.begin(), sorted.end());
        const std::size_t half = sorted.size() / 2;
        return sorted.size() % 2 ? sorted[half] : (sorted[half - 1] + sorted[half]) / 2;
    }
    double Min() const { return m_values.empty() ? 0 : *std::min_element(m_values.begin(), m_values.end()); }
    double Max() const { return m_values.empty() ? 0 : *std::max_element(m_values.begin(), m_values.end()); }

    // `<name>_ms` the median, `<name>_min_ms` and `<name>_max_ms`.
    void Report(benchmark::State& state, const std::string& name) const
    {
        state.counters[name + "_ms"] = Median();
        state.counters[name + "_min_ms"] = Min();
        state.counters[name + "_max_ms"] = Max();
    }

private:
    std::vector<double> m_values;
};

// The waits of each kind of input over a benchmark's iterations, reported as their means and
// their worst: `<input>_freeze_ms`, `<input>_<result>_ms` (the result waited for: "ldd" when
// the LDD pane shows it, "shown" when the window shows it), `<input>_cpu_ms`; or, by
// ReportSpread, as their medians beside their smallest and largest.
class Waits {
public:
    void Add(const std::string& input, const std::string& result, const Wait& wait)
    {
        Sum& sum = m_sums[input];
        // With BENCH_ROUNDS set, each round is written out as well, to find the slow ones.
        if (qEnvironmentVariableIsSet("BENCH_ROUNDS"))
            std::fprintf(stderr, "round %s: freeze %.1f ms, %s %.1f ms, processor %.1f ms\n", input.c_str(),
                         wait.freezeMs, result.c_str(), wait.resultMs, wait.cpuMs);
        sum.result = result;
        ++sum.count;
        sum.freeze += wait.freezeMs;
        sum.freezeMax = std::max(sum.freezeMax, wait.freezeMs);
        sum.waited += wait.resultMs;
        sum.waitedMax = std::max(sum.waitedMax, wait.resultMs);
        sum.cpu += wait.cpuMs;
        sum.rebuilt += wait.panesRebuilt ? 1 : 0;
        sum.freezes.Add(wait.freezeMs);
        sum.results.Add(wait.resultMs);
        sum.cpus.Add(wait.cpuMs);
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

    // `<input>_freeze_ms` and `<input>_<result>_ms` the medians, each beside its `_min_ms` and
    // `_max_ms`; `<input>_cpu_ms` the median.
    void ReportSpread(benchmark::State& state) const
    {
        for (const auto& [input, sum] : m_sums) {
            if (sum.count == 0)
                continue;
            sum.freezes.Report(state, input + "_freeze");
            sum.results.Report(state, input + "_" + sum.result);
            state.counters[input + "_cpu_ms"] = sum.cpus.Median();
            state.counters[input + "_rebuilt"] = double(sum.rebuilt) / sum.count;
        }
    }

    // The median time until the result of `input` was there; 0 when none was waited for.
    double MedianResultMs(const std::string& input) const
    {
        const auto found = m_sums.find(input);
        return found == m_sums.end() ? 0 : found->second.results.Median();
    }

private:
    struct Sum {
        std::string result;
        int count = 0;
        double freeze = 0, freezeMax = 0, waited = 0, waitedMax = 0, cpu = 0;
        int rebuilt = 0;
        Spread freezes, results, cpus;
    };
    std::map<std::string, Sum> m_sums;
};

} // namespace bench_wait
