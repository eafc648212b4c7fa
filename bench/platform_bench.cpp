// Quitting with the internet probe still out: a server on the loopback that reads the request
// and never answers. The figure is the time Shutdown (what the game runs at exit) takes.
#include "engine/core/Log.h"
#include "engine/platform/InternetProbe.h"

#include "engine/platform/LoopbackServer.h"

#include <benchmark/benchmark.h>

#include <memory>

namespace {

using engine::InternetProbe;
using platformtest::LoopbackServer;

void QuitWithASilentProbe(benchmark::State& state) {
    engine::Debug::SetEcho(false);
    // The first probe loads the web client: not what is measured here.
    {
        LoopbackServer warm(LoopbackServer::Mode::Answer204);
        InternetProbe::SetUrl(warm.url());
        InternetProbe::Request();
        InternetProbe::WaitForAnswer(15.0);
        InternetProbe::Poll();
    }
    for (auto _ : state) {
        state.PauseTiming();
        auto server = std::make_unique<LoopbackServer>(LoopbackServer::Mode::Hold);
        InternetProbe::SetUrl(server->url());
        InternetProbe::SetTimeout(60.0);
        InternetProbe::Request();
        server->WaitForConnection(10.0);
        state.ResumeTiming();
        InternetProbe::Shutdown();
        state.PauseTiming();
        server.reset();
        state.ResumeTiming();
    }
    InternetProbe::Reset();
}

}  // namespace

BENCHMARK(QuitWithASilentProbe)->Unit(benchmark::kMillisecond)->Iterations(5);

BENCHMARK_MAIN();
