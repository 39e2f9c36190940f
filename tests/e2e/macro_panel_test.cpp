// The macro panel of the real program in demo mode: a --script makes a macro on the keyboard page
// through the main window's routes, and the files under $XDG_DATA_HOME show what it did.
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

namespace {

namespace fs = std::filesystem;

Json::Value ReadJson(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    Json::Value v;
    Json::Reader().parse(in, v);
    return v;
}

TEST(MacroPanelE2E, AScriptMakesAndRenamesAMacroOnTheKeyboardPage) {
    os::testing::PrivateSessionBus bus;
    if (!bus.ok()) GTEST_SKIP() << "no private session bus: " << bus.error();
    char tmpl[] = "/tmp/brasvik-e2e-macro-XXXXXX";
    const std::string dir = ::mkdtemp(tmpl);
    ::setenv("XDG_DATA_HOME", (dir + "/data").c_str(), 1);
    ::setenv("XDG_CONFIG_HOME", (dir + "/config").c_str(), 1);
    std::ofstream(dir + "/run.script") << "window MainWnd\n"
                                          "wait-visible device_item[0] yes\n"
                                          "click macro_Op_tab[0]\n"
                                          "click macro_btn_name_add[0]\n"
                                          "window MsgWnd\n"
                                          "click confirm_btn\n"
                                          "window MainWnd\n"
                                          "expect-text macro_edit_macroname[0] macro_1\n"
                                          "key macro_edit_macroname[0] End\n"
                                          "key macro_edit_macroname[0] Back\n"
                                          "type macro_edit_macroname[0] Jump\n"
                                          "click macro_btn_name_edit[0]\n"
                                          "expect-text macro_edit_macroname[0] macro_Jump\n"
                                          "click macro_inset_moveupkey_btn[0]\n"
                                          "quit\n";
    const std::string command = "timeout 120 '" + std::string(BRASVIK_BINARY_DIR) +
                                "/brasvik-m402' --demo=kb --headless --script '" + dir +
                                "/run.script' 2>'" + dir + "/run.err'";
    const int status = std::system(command.c_str());
    std::ifstream errFile(dir + "/run.err");
    const std::string err((std::istreambuf_iterator<char>(errFile)), {});
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << err;

    // The keyboard's data folder holds the list and the macro's file with the inserted move.
    std::string list;
    for (const auto& entry : fs::recursive_directory_iterator(dir + "/data"))
        if (entry.path().filename() == "macro.config") list = entry.path().string();
    ASSERT_FALSE(list.empty()) << err;
    const Json::Value doc = ReadJson(list);
    ASSERT_EQ(doc["MacroInfo"].size(), 1u);
    EXPECT_EQ(doc["MacroInfo"][0]["MacroName"].asString(), "macro_Jump");
    const std::string macro = fs::path(list).parent_path().string() + "/" +
                              doc["MacroInfo"][0]["Guid"].asString() + ".mac";
    const Json::Value events = ReadJson(macro)["Events"];
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0]["Type"].asInt(), 5);
    EXPECT_EQ(events[0]["Action"].asString(), "down");
    fs::remove_all(dir);
}

TEST(MacroPanelE2E, KeysTypedWhileRecordingReachTheKeyboardsMacroMemory) {
    // FIXME: waits for the keyboard model's macro download (WriteMacros with the macro store's
    // image, branch w22, "keyboard model:"): under Xvfb, start the demo keyboard, record a macro
    // with keys typed through XTest (record button, XTest A down / A up, stop button), save, and
    // find its four-byte events in `brasvik-sim dump keyboard macro`.
    GTEST_SKIP() << "FIXME: needs the keyboard model's macro download";
}

}  // namespace
