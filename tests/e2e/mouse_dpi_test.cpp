// The mouse page of the real program in demo mode: a --script moves stage 0's DPI slider, and both
// the simulated mouse's memory and the profile file hold it; meanwhile the mouse's own DPI button
// (event 0x11XY, sent with brasvik-sim) chooses stage 2, and the profile follows.
#include <gtest/gtest.h>
#include <json/reader.h>
#include <json/value.h>
#include <stdlib.h>
#include <sys/wait.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "os/testing/private_session_bus.h"
#include "sim/firmware.h"

namespace {

namespace fs = std::filesystem;

std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), {});
}

TEST(MouseDpiE2E, AScriptMovesAStageAndTheMouseAndTheProfileHoldIt) {
    os::testing::PrivateSessionBus bus;
    if (!bus.ok()) GTEST_SKIP() << "no private session bus: " << bus.error();
    char tmpl[] = "/tmp/brasvik-e2e-mouse-XXXXXX";
    const std::string dir = ::mkdtemp(tmpl);
    ::setenv("XDG_DATA_HOME", (dir + "/data").c_str(), 1);
    ::setenv("XDG_CONFIG_HOME", (dir + "/config").c_str(), 1);
    const std::string folder = dir + "/data/Brasvik M402/mouse/";

    // Pages: 0 keyboard, 1 mouse, 2 mouse pad, 3 headset.
    std::ofstream(dir + "/run.script") << "window MainWnd\n"
                                          "wait-visible device_item[1] yes\n"
                                          "click system_Op_tab[1]\n"
                                          // Connected: the mouse's DPI scale shows stage 0.
                                          "wait-text DPI_edit_0 500\n"
                                          "value DPI_slider_0 10\n"
                                          "expect-text DPI_edit_0 1100\n"
                                          "wait 4000\n"
                                          "quit\n";
    const std::string bin = std::string(BRASVIK_BINARY_DIR);
    // Once the slider's value is in the profile, the mouse's DPI button chooses stage 2.
    const std::string buttonPress =
        "(for i in $(seq 60); do sleep 0.25; grep -rqs '\"StageDPIX\" : 2570' '" + folder +
        "' && break; done; '" + bin + "/brasvik-sim' event mouse 0x1123 >/dev/null 2>&1) & ";
    const std::string command = buttonPress + "timeout 120 '" + bin +
                                "/brasvik-m402' --demo=ms --headless --script '" + dir +
                                "/run.script' 2>'" + dir + "/run.err'; wait";
    const int status = std::system(command.c_str());
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << ReadFile(dir + "/run.err");

    // The selected profile's file.
    Json::Value list;
    ASSERT_TRUE(Json::Reader().parse(ReadFile(folder + "ProfileList.ini"), list));
    const int selected = list["profileselect"].asInt();
    const std::string id = list["profilelist"][selected]["profileUUID"].asString();
    Json::Value profile;
    ASSERT_TRUE(Json::Reader().parse(ReadFile(folder + id + ".Json"), profile));
    const Json::Value& stages = profile["Device"][0]["DPIStages"];
    EXPECT_EQ(stages["StageDPIs"][0]["StageDPIX"], 2570);
    EXPECT_EQ(stages["StageActive"], 2);

    // The simulated mouse's memory, as the demo kept it: stage 0's X is 10 in both bytes.
    sim::Firmware mouse(sim::Kind::kMouse);
    std::string error;
    ASSERT_TRUE(mouse.LoadImage(ReadFile(dir + "/data/Brasvik M402/Demo/mouse.bin"), &error))
        << error;
    const std::vector<uint8_t> settings = mouse.ReadArea(sim::Area::kSettings);
    EXPECT_EQ(settings[14 + 2], 10);
    EXPECT_EQ(settings[14 + 3], 10);
    // The mouse itself went to profile 3, stage 2 of that profile's block.
    EXPECT_EQ(settings[0], 3);
    EXPECT_EQ(settings[3 * 128 + 12], 2);

    ::unsetenv("XDG_DATA_HOME");
    ::unsetenv("XDG_CONFIG_HOME");
    fs::remove_all(dir);
}

}  // namespace
