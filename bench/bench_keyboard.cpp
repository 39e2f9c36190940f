// The keyboard model: the live frame of the streamed modes built and handed to the channel of a
// simulated keyboard (per push, and the allocations per push: none expected), and the program's
// CPU with the keyboard page shown over 30 s, in the costliest preview modes and streaming in
// mode 29.
//
// Targets: a push (frame build plus hand-off) below 20 us without allocating; the program below
// 3 % of one core with the keyboard page shown, streaming included.
// FIXME: the page case measures 24 to 32 % of a core (modes 19, 12 and 29 at the fastest speed):
// about three quarters of it is the page's repaint of the key and LED buttons (Cairo, Pango,
// pixman) some 24 times a second; the previews, the stream and the model take a few percent.

#include <benchmark/benchmark.h>
#include <stdlib.h>
#include <sys/resource.h>

#include <filesystem>
#include <memory>
#include <string>

#include "app/app_globals.h"
#include "app/device_bar/device_bar.h"
#include "app/main_wnd.h"
#include "counting_allocator.h"
#include "device/keyboard/quendal_keyboard_device.h"
#include "device/testing/collection_path.h"
#include "os/event.h"
#include "os/folders.h"
#include "os/hid/hid_platform.h"
#include "os/message_loop.h"
#include "os/session_bus.h"
#include "os/testing/private_session_bus.h"
#include "os/testing/xvfb_display.h"
#include "sim/demo.h"
#include "sim/firmware.h"
#include "sim/simulated_device.h"
#include "toolkit/backend/sdl_backend.h"
#include "toolkit/paint_manager_ui.h"
#include "toolkit/resource_manager.h"
#include "toolkit/test_driver.h"

namespace {

using R = profile::LightingRecord;

double CpuSeconds() {
    rusage ru{};
    getrusage(RUSAGE_SELF, &ru);
    return ru.ru_utime.tv_sec + ru.ru_stime.tv_sec +
           (ru.ru_utime.tv_usec + ru.ru_stime.tv_usec) / 1e6;
}

int64_t RunFor(os::MessageLoop& loop, int ms) {
    int64_t turns = 0;
    for (int64_t until = os::MonotonicMs() + ms; os::MonotonicMs() < until; ++turns)
        loop.RunOnce(static_cast<int>(until - os::MonotonicMs()));
    return turns;
}

// A private user data folder for the run.
struct TempHome {
    TempHome() {
        char tmpl[] = "/tmp/brasvik-bench-XXXXXX";
        dir = ::mkdtemp(tmpl);
        setenv("XDG_DATA_HOME", (dir + "/data").c_str(), 1);
        setenv("XDG_CONFIG_HOME", (dir + "/config").c_str(), 1);
    }
    ~TempHome() { std::filesystem::remove_all(dir); }
    std::string dir;
};

// One push of the device bar's live-colour timer in mode 29 on a keyboard model connected to
// the simulated keyboard by cable: a changed LED, the LED buttons, the frame and its hand-off to
// the channel, which sends it in seven frames to the simulated firmware and waits for each answer.
void BM_KeyboardLivePush(benchmark::State& state) {
    const bool channelOnly = state.range(0) != 0;
    TempHome home;
    os::MessageLoop loop;
    os::hid::SelectBackends(os::hid::kBackendVirtual);
    auto kb = std::make_shared<sim::Firmware>(sim::Kind::kKeyboard);
    sim::SimulatedDevice plug(kb);
    if (!plug.Plug()) return state.SkipWithError("the simulated keyboard did not plug");
    device::CQuendalKeyboardDevice model;
    model.SetDataFolderName("keyboard");
    model.SetKeyCount(170);
    model.SetLedCount(170);
    device::DeviceChannel& ch = model.commandChannel();
    const std::string path =
        device::testing::CollectionPath(0x22AB, device::testing::kCommandUsagePage);
    if (path.empty() || !ch.directHandle().Open(path, true, true, true, false))
        return state.SkipWithError("no command collection");
    ch.SetOpen(true);
    ch.SetConnectionType(1);
    model.OnConnected();
    model.StopPreviewThread();
    model.SetLightingSwitch(1);
    R r = model.GetLightingRecord();
    r[R::kMode] = 29;
    model.SetLightingRecord(r);
    model.PushLiveColours();  // the first push lays the lists out
    uint8_t tick = 0;
    const long before = t_allocations;
    const long allBefore = g_allocations.load();
    device::keyboard::LiveFrame frame{};
    for (auto _ : state) {
        if (channelOnly) {
            frame[0] = ++tick;
            benchmark::DoNotOptimize(
                ch.StreamKeyColours(frame.data(), device::keyboard::kLiveFrameSize));
        } else {
            model.SetLedColour(64, {++tick, 0, 0, 255});
            benchmark::DoNotOptimize(model.PushLiveColours());
        }
    }
    // The UI thread's own; the simulated keyboard's thread allocates for its frames.
    state.counters["allocations_per_push"] =
        benchmark::Counter(static_cast<double>(t_allocations - before) / state.iterations());
    state.counters["allocations_incl_sim"] = benchmark::Counter(
        static_cast<double>(g_allocations.load() - allBefore) / state.iterations());
}
BENCHMARK(BM_KeyboardLivePush)->Arg(0);
// The same pushes with the model out of the way: the 342 bytes straight to the channel. The
// difference to the case above is the model's own share (frame build, LED buttons, hand-off).
BENCHMARK(BM_KeyboardLivePush)->Arg(1);

// The program with only the keyboard, its page shown, in light mode arg 0 for 30 s.
void BM_KeyboardPage30s(benchmark::State& state) {
    const int mode = static_cast<int>(state.range(0));
    os::testing::XvfbDisplay xvfb;
    if (!xvfb.ok()) return state.SkipWithError(("no X display: " + xvfb.error()).c_str());
    os::testing::PrivateSessionBus privateBus;
    if (!privateBus.ok()) return state.SkipWithError("no private session bus");
    TempHome home;
    setenv("BRASVIK_DPI", "96", 1);
    {
        os::MessageLoop loop;
        if (!toolkit::InstallSdlBackend(loop)) return state.SkipWithError("no SDL display");
        const std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe");
        toolkit::CPaintManagerUI::SetResourcePath(
            (self.parent_path().parent_path() / "skin").string() + "/");
        toolkit::CResourceManager::GetInstance().LoadResource("res.xml");
        app::RegisterTitleMessage();
        app::RegisterOtherMessages();
        os::hid::SelectBackends(os::hid::kBackendVirtual);
        sim::Demo demo("");
        std::string error;
        demo.PlugKinds("kb", &error);
        os::SessionBus bus;
        bus.Connect(loop);
        {
            app::CMainWnd wnd(bus);
            wnd.Create(0, app::kAppTitle, app::CMainWnd::kStyle, 0, 0, 0,
                       app::CMainWnd::kCreateWidth, app::CMainWnd::kCreateHeight);
            for (int64_t until = os::MonotonicMs() + 20000;
                 os::MonotonicMs() < until && !(wnd.wakeCount() > 0 && wnd.deviceBar() &&
                                                wnd.deviceBar()->VisibleItemCount() == 1);)
                loop.RunOnce(20);
            device::CQuendalKeyboardDevice* keyboard = nullptr;
            if (wnd.deviceBar())
                wnd.deviceBar()->ForEachDevice([&](device::CQuendalUSBDevice& d) {
                    if (auto* k = dynamic_cast<device::CQuendalKeyboardDevice*>(&d)) keyboard = k;
                });
            if (keyboard == nullptr || wnd.deviceBar()->VisibleItemCount() != 1) {
                state.SkipWithError("the keyboard did not come up");
            } else {
                R r = keyboard->GetLightingRecord();
                r[R::kMode] = static_cast<uint8_t>(mode);
                r[R::kBrightness] = 4;
                r[R::kSpeed] = 4;
                r[R::kColourful] = 1;
                // Kept in the profile and the keyboard, where the reads that follow find it.
                keyboard->SetLightingRecord(r);
                keyboard->SaveProfile();
                keyboard->WriteDeviceSettings(0, 0, 1, 0, 0);
                // The music modes follow the audio companion's bands, which come about every
                // 20 ms while music plays.
                std::unique_ptr<os::FunctionTarget> feeder;
                os::HWND feed = 0;
                uint8_t beat = 0;
                int fed = 0;
                if (mode == 29) {
                    profile::AudioLightingRecord audio = keyboard->GetAudioLighting();
                    audio.mode = 0;  // band by band
                    keyboard->SetAudioLighting(audio);
                    feeder = std::make_unique<os::FunctionTarget>(
                        [&](uint32_t, os::WPARAM, os::LPARAM) -> os::LRESULT {
                            beat = static_cast<uint8_t>(beat + 37);
                            const uint8_t bands[6] = {beat,
                                                      static_cast<uint8_t>(beat * 3),
                                                      static_cast<uint8_t>(255 - beat),
                                                      static_cast<uint8_t>(beat / 2),
                                                      static_cast<uint8_t>(beat ^ 0x5A),
                                                      static_cast<uint8_t>(beat + 90)};
                            keyboard->FeedAudioBands(bands, 6);
                            ++fed;
                            return 0;
                        });
                    feed = os::CreateTarget(feeder.get());
                    os::SetTimer(feed, 1, 20);
                }
                RunFor(loop, 2000);
                // The reads and profile loads at start-up are over: the mode is set once more
                // (the benchmark's program folder has no default profile to load it from).
                keyboard->SetLightingRecord(r);
                RunFor(loop, 500);
                const char* env = std::getenv("BRASVIK_BENCH_SECONDS");
                const int seconds = env != nullptr && std::atoi(env) > 0 ? std::atoi(env) : 30;
                const device::keyboard::LiveFrame first = keyboard->streamedFrame();
                double cpu = 0;
                const uint64_t paintsBefore = wnd.GetPaintManager().GetPaintCount();
                for (auto _ : state) {
                    const double before = CpuSeconds();
                    RunFor(loop, seconds * 1000);
                    cpu += CpuSeconds() - before;
                }
                state.counters["cpu_percent_of_core"] =
                    benchmark::Counter(cpu * 100 / seconds / state.iterations());
                state.counters["paints_per_s"] = benchmark::Counter(
                    static_cast<double>(wnd.GetPaintManager().GetPaintCount() - paintsBefore) /
                    seconds / state.iterations());
                state.counters["streaming"] =
                    benchmark::Counter(keyboard->streamedFrame() != first ? 1 : 0);
                state.counters["bands_fed_per_s"] = benchmark::Counter(fed / (seconds + 2.0));
                state.counters["mode"] =
                    benchmark::Counter(keyboard->GetLightingRecord()[R::kMode]);
                if (feed != 0) os::DestroyTarget(feed);
            }
            wnd.Close(0);
            RunFor(loop, 500);
        }
        toolkit::UninstallSdlBackend();
    }
}
// 19 (raindrops) and 12 (twinkle) are the costliest steps; 29 streams the music bars.
BENCHMARK(BM_KeyboardPage30s)
    ->ArgNames({"mode"})
    ->Arg(19)
    ->Arg(12)
    ->Arg(29)
    ->Iterations(1)
    ->Unit(benchmark::kSecond)
    ->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
