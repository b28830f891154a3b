// The interaction round trip as the browser sees it: an event posted to the front process over
// loopback, routed to the session's worker, taken by the procedure, and the new session state
// back through the front. The binary is its own host (bench_front.h). Reported: the mean (the
// benchmark's time) and, as counters, the median and the 90th percentile of single round
// trips, in microseconds; and, for scale, one exchange with the front alone.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "bench_front.h"

namespace {

using namespace std::chrono_literals;

// The front and one signed-in session with the form open, over a browser's kept connection.
struct Bench {
  benchfront::Front front;
  std::unique_ptr<httplib::Client> browser;
  benchfront::Session session;
  std::string error;

  Bench() {
    if (!front.ok()) {
      error = front.error();
      return;
    }
    browser = std::make_unique<httplib::Client>("127.0.0.1", front.port());
    browser->set_keep_alive(true);  // as a browser keeps its connection
    browser->set_tcp_nodelay(true);
    browser->set_read_timeout(30s);
    session = benchfront::signIn(*browser, "demo", benchfront::kPassword, "01");
    error = session.error;
  }
};

Bench& bench() {
  static Bench b;
  return b;
}

void BM_TypeIntoAFormThroughFrontAndWorker(benchmark::State& state) {
  Bench& b = bench();
  if (!b.error.empty()) {
    state.SkipWithError(b.error.c_str());
    return;
  }
  std::vector<double> micros;
  int i = 0;
  for (auto _ : state) {
    const std::string event = benchfront::typing(b.session.thread, i++);
    const auto start = std::chrono::steady_clock::now();
    auto r = b.browser->Post("/api/event", b.session.headers, event, "application/json");
    micros.push_back(
        std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start)
            .count());
    if (!r || r->status != 200) {
      state.SkipWithError("the event was not answered");
      break;
    }
    benchmark::DoNotOptimize(r->body);
  }
  if (micros.empty()) return;
  std::sort(micros.begin(), micros.end());
  state.counters["median_us"] = micros[micros.size() / 2];
  state.counters["p90_us"] = micros[micros.size() * 9 / 10];
}
BENCHMARK(BM_TypeIntoAFormThroughFrontAndWorker)->UseRealTime();

// One loopback HTTP exchange and nothing else: the shell, which the front answers from memory.
// Two of these (browser to front, front to worker) are the floor of the round trip above.
void BM_ShellFromTheFront(benchmark::State& state) {
  Bench& b = bench();
  if (!b.error.empty()) {
    state.SkipWithError(b.error.c_str());
    return;
  }
  for (auto _ : state) {
    auto r = b.browser->Get("/");
    if (!r || r->status != 200) {
      state.SkipWithError("the shell was not answered");
      break;
    }
    benchmark::DoNotOptimize(r->body);
  }
}
BENCHMARK(BM_ShellFromTheFront)->UseRealTime();

}  // namespace

int main(int argc, char** argv) {
  // Started as the front, a worker or the database set-up: be the `pavrq` command.
  if (const int code = benchfront::runAsHost(argc, argv); code >= 0) return code;
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
