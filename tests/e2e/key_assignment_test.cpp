// The key assignment panel of the real program in demo mode: a --script gives a mouse button a
// media function and a keyboard key a combination, saves both to the devices, and takes pictures
// of the two pages with their labels and markers; the profile files under $XDG_DATA_HOME hold the
// new codes.
#include <gtest/gtest.h>
#include <json/reader.h>
#include <json/value.h>
#include <stdlib.h>
#include <sys/wait.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>

#include "os/testing/private_session_bus.h"

namespace {

namespace fs = std::filesystem;

// The stored assignment of key n in the selected profile of a device folder.
std::optional<int> StoredAssignment(const std::string& folder, int key) {
    Json::Value list;
    std::ifstream in(folder + "ProfileList.ini");
    if (!Json::Reader().parse(in, list)) return std::nullopt;
    const Json::Value& entries = list["profilelist"];
    const int selected = list["profileselect"].asInt();
    if (selected < 0 || selected >= static_cast<int>(entries.size())) return std::nullopt;
    Json::Value profile;
    std::ifstream p(folder + entries[selected]["profileUUID"].asString() + ".Json");
    if (!Json::Reader().parse(p, profile)) return std::nullopt;
    for (const Json::Value& section : profile["Device"]) {
        const Json::Value& keys = section["KeyList"];
        if (keys.isArray() && key < static_cast<int>(keys.size()))
            return keys[key]["Assignment"].asInt();
    }
    return std::nullopt;
}

TEST(KeyAssignmentE2E, AScriptAssignsAMediaButtonAndAKeyCombination) {
    os::testing::PrivateSessionBus bus;
    if (!bus.ok()) GTEST_SKIP() << "no private session bus: " << bus.error();
    char tmpl[] = "/tmp/brasvik-e2e-keyset-XXXXXX";
    const std::string dir = ::mkdtemp(tmpl);
    ::setenv("XDG_DATA_HOME", (dir + "/data").c_str(), 1);
    ::setenv("XDG_CONFIG_HOME", (dir + "/config").c_str(), 1);
    const fs::path shots = fs::path(BRASVIK_BINARY_DIR) / "screenshots" / "keyset";
    fs::create_directories(shots);

    // Pages: 0 keyboard, 1 mouse. Mouse button 3 plays and pauses; keyboard key 64 (A) becomes
    // the Copy combination (right Ctrl + C). A script's key step reaches the window's controls,
    // not the desktop's keyboard, so key capture is left to the panel and device bar tests.
    const std::string script = std::string("window MainWnd\n") +
                               "wait-visible device_item[1] yes\n"
                               "wait-visible device_item[0] yes\n"
                               "wait 1000\n"
                               "click device_select[1]\n"
                               "click key_Op_tab[1]\n"
                               "click key_3[1]\n"
                               "select keyset_function_combo[1] 7\n"
                               "select keyset_media_combo[1] 1\n"
                               "click key_butt_prosave[1]\n"
                               "screenshot " +
                               (shots / "e2e_mouse.png").string() + "\n" +
                               "click device_select[0]\n"
                               "click key_Op_tab[0]\n"
                               "click key_64[0]\n"
                               "select keyset_function_combo[0] 11\n"
                               "select keyset_combokey_combo[0] 4\n"
                               "click key_butt_prosave[0]\n"
                               "screenshot " +
                               (shots / "e2e_keyboard.png").string() + "\n" + "quit\n";
    std::ofstream(dir + "/run.script") << script;
    const std::string command = "timeout 120 '" + std::string(BRASVIK_BINARY_DIR) +
                                "/brasvik-m402' --demo=kb,ms --headless --script '" + dir +
                                "/run.script' 2>'" + dir + "/run.err'";
    const int status = std::system(command.c_str());
    std::ifstream errFile(dir + "/run.err");
    const std::string err((std::istreambuf_iterator<char>(errFile)), {});
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << err;

    const std::string data = dir + "/data/Brasvik M402/";
    EXPECT_EQ(StoredAssignment(data + "mouse/", 3), 0x30CD00);
    EXPECT_EQ(StoredAssignment(data + "keyboard/", 64), 0x201006);

    ::unsetenv("XDG_DATA_HOME");
    ::unsetenv("XDG_CONFIG_HOME");
    fs::remove_all(dir);
}

}  // namespace
