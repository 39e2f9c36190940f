#include "device/mouse/quendal_mouse_device.h"

#include <algorithm>
#include <array>

#include "device/light_catalogue.h"
#include "device/mouse/mouse_log.h"
#include "device/mouse/mouse_memory_images.h"
#include "device/mouse/mouse_profile_settings.h"
#include "device/mouse/mouse_settings_block.h"
#include "hid/supported_device.h"
#include "os/folders.h"
#include "profile/profile_list.h"

namespace device {

namespace {

using profile::LightingRecord;

void Log(const std::string& text) {
    mouse::LogMouseProblem(nullptr, text);
}

}  // namespace

CQuendalMouseDevice::CQuendalMouseDevice() {
    SetDeviceKind(hid::kKindMouse);
    buttonMap_.fill(mouse::kButtonAbsent);
    macros_.SetEventLimit(profile::MacroStore::kMouseEventLimit);
}

CQuendalMouseDevice::~CQuendalMouseDevice() {
    // The threads work on this object: they end before its members go.
    StopThreads();
}

std::string_view CQuendalMouseDevice::GetClass() const {
    return "QuendalMouseDevice";
}

// ---- Reaching the mouse ----

bool CQuendalMouseDevice::IsLinked() {
    if (!command_.IsOpen() || command_.mode() != DeviceChannel::kReceiver) return false;
    // The receiver answers for both partners at once; only this one's byte counts.
    uint8_t partners[2] = {0, 0};
    return command_.QueryLink(partners) && partners[1] == 0xFF;
}

bool CQuendalMouseDevice::Reachable() {
    if (!command_.IsOpen()) return false;
    return command_.mode() != DeviceChannel::kReceiver || IsLinked();
}

// ---- Connection ----

void CQuendalMouseDevice::OnConnected() {
    // 1. The information block and the button table.
    bool tableRead = false;
    if (Reachable()) {
        DeviceInfoBlock info;
        if (command_.ReadDeviceInfo(info.bytes.data()) != kResultOk) {
            Log("the device information could not be read");
        } else {
            deviceInfo_ = info;
            scale_ = mouse::DpiScale::FromInfo(info);
            std::array<uint8_t, kKeyTableSize> table{};
            if (command_.SetBlockSize(static_cast<uint16_t>(info.keyCount() * 3)) != 1) {
                Log("the mouse reports " + std::to_string(info.keyCount()) + " keys, too many");
            } else if (command_.ReadKeyTable(table.data()) != kResultOk) {
                Log("the key table could not be read");
            } else {
                keyTable_ = table;
                buttonMap_ = mouse::BuildButtonMap(keyTable_, info.keyCount());
                tableRead = true;
            }
        }
    }
    Page().SetDpiRanges();
    // 2. The selected profile.
    LoadProfile();
    // 3. What the profile wants and the mouse lacks goes to the mouse; then the mouse's own
    //    values come into the profile.
    if (tableRead &&
        mouse::PlaceReassignedButtons(buttonMap_, keyTable_, deviceInfo_.keyCount(), keys_) > 0)
        Log("buttons found by their assignment instead of their factory entry");
    if (settingsPending_) {
        WriteSettingsNow();
    } else {
        ReadSettingsIntoProfile();
    }
    if (keysPending_) WriteModelKeyAssignments(0);
    if (macrosPending_) WriteMacros(GetMacroList());
    RefreshPage();
    // 4.
    if (command_.IsOpen()) StartPreviewThread();
}

void CQuendalMouseDevice::SyncFromDevice() {
    ReadSettingsIntoProfile();
    RefreshPage();
}

int CQuendalMouseDevice::ReadSettingsIntoProfile() {
    EnsureProfile();
    // Without the mouse nothing is read and nothing in the profile changes.
    if (!Reachable()) return 0;
    uint8_t active = 0;
    if (command_.ReadSettings(&active, 1, 0) != kResultOk) return 0;
    const std::optional<uint16_t> address = mouse::ProfileBlockAddress(active);
    if (!address) return 0;
    mouse::SettingsBlock bytes{};
    if (command_.ReadSettings(bytes.data(), static_cast<uint32_t>(bytes.size()), *address) !=
        kResultOk)
        return 0;
    activeProfileIndex_ = active;
    const mouse::MouseSettings wanted = mouse::SettingsFromProfile(profile_);
    const mouse::MouseSettings read = mouse::DecodeSettingsBlock(bytes, lightModeValues_, wanted);
    mouse::ApplyReadToProfile(profile_, read);
    CQuendalUSBDevice::SetLightingRecord(read.lighting);
    activeDpiStage_ = read.activeStage;
    SaveProfile();
    // The stages stay the profile's: a mouse that holds others is brought to them, in the block
    // it runs and with its first byte as it was, so that a profile the mouse chose itself (its
    // own button) stays chosen.
    const size_t stages = std::min<size_t>(wanted.stages.size(), mouse::kDpiStageCount);
    if (!std::equal(wanted.stages.begin(), wanted.stages.begin() + static_cast<ptrdiff_t>(stages),
                    read.stages.begin()))
        WriteDeviceSettings(active, bytes[0], 1, 0, 0);
    return 1;
}

void CQuendalMouseDevice::RefreshPowerStatus() {
    if (!command_.IsOpen()) return;
    if (command_.mode() == DeviceChannel::kReceiver && !IsLinked()) return;
    if (powerIndicator_)
        powerIndicator_->ShowWirelessSign(command_.mode() == DeviceChannel::kReceiver);
    ReadAndShowPowerStatus();
}

int CQuendalMouseDevice::SleepMinutes() {
    return mouse::SleepMinutes(profile_.ReadMouseSystem());
}

// ---- Profile ----

void CQuendalMouseDevice::BindProfileFiles() {
    const std::string folder = UserDataFolder();
    std::string id = profileFileName_;
    if (id.empty()) {
        // The main window names no profile: the one the profile list selects.
        profile::ProfileList list;
        list.SetDeviceKind(kind_);
        list.SetFolders(folder, DefaultTemplatePath());
        if (list.Init()) id = list.CurrentProfileId();
    }
    profile_.SetDefaultPath(DefaultTemplatePath());
    profile_.SetProfilePath(folder + id + ".Json");
    profile_.LoadSection(folder + id + ".Json");
    profileBound_ = true;
}

std::string CQuendalMouseDevice::GetProfileName() {
    return profile_.GetProfileName();
}

void CQuendalMouseDevice::SaveProfile() {
    if (!profile_.Save()) Log("the profile could not be saved");
}

int CQuendalMouseDevice::LoadProfile() {
    if (!catalogueLoaded_) LoadLightingCatalogue();
    if (!profileBound_) BindProfileFiles();
    keys_ = profile_.ReadKeyList();
    LoadLightingFromProfile();
    profile_.ReadDpiStages();
    activeDpiStage_ = profile_.GetActiveDpiStage();
    return 1;
}

void CQuendalMouseDevice::EnsureProfile() {
    if (!profileBound_) LoadProfile();
}

void CQuendalMouseDevice::ReloadProfile() {
    profileBound_ = false;
    LoadProfile();
    RefreshPage();
}

int CQuendalMouseDevice::LoadLightingFromProfile() {
    CQuendalUSBDevice::SetLightingRecord(profile_.ReadLightInfo());
    return 1;
}

void CQuendalMouseDevice::SetLightingRecord(const LightingRecord& record) {
    EnsureProfile();
    CQuendalUSBDevice::SetLightingRecord(record);
    profile_.WriteLightInfo(record);
}

void CQuendalMouseDevice::LoadLightingCatalogue() {
    const LightModeList modes =
        ReadLightCatalogue(os::DefaultDataFolder() + kLightCatalogueFile, lightVariant_);
    lightModeNames_ = modes.names;
    lightModeVisible_ = modes.visible;
    lightModeValues_ = modes.values;
    catalogueLoaded_ = true;
    if (ILightingView* view = LightingView())
        view->SetModeList(modes.names, modes.visible, mouse::kHighestLightLevel,
                          mouse::kHighestLightLevel);
}

void CQuendalMouseDevice::RefreshPage() {
    EnsureProfile();
    // A stage the mouse chose itself (its DPI button) becomes the profile's.
    const int active = activeDpiStage_;
    if (active != profile_.GetActiveDpiStage()) {
        profile_.SetActiveDpiStage(active);
        SaveProfile();
    }
    const profile::MouseSystemSettings system = profile_.ReadMouseSystem();
    mouse::MousePage page = Page();
    page.ShowStages(profile_.ReadDpiStages(), profile_.GetActiveDpiStage(), scale_);
    page.ShowReportRate(system.reportStage);
    page.ShowPointer(system);
    page.ShowSettings(system);
    if (ILightingView* view = LightingView()) view->ShowLighting(GetLightingRecord());
    RelabelKeys();
    Invalidate();
}

void CQuendalMouseDevice::SetFunctionTab(int tab) {
    CQuendalUSBDevice::SetFunctionTab(tab);
    Page().HideHint();
}

void CQuendalMouseDevice::SelectKey(int index) {
    // The base shows the button's assignment (GetKeyAssignment) in the key-set panel.
    CQuendalUSBDevice::SelectKey(index);
}

std::optional<profile::KeyAssignmentPair> CQuendalMouseDevice::GetKeyAssignment(int key) {
    if (key < 0 || key >= static_cast<int>(keys_.size())) return std::nullopt;
    return keys_[key];
}

void CQuendalMouseDevice::ApplyKeyAssignment(const profile::KeyAssignmentPair& pair) {
    const int key = GetSelectedKey();
    if (key < 0 || key >= static_cast<int>(keys_.size())) return;
    // Stored in the profile document; the save button writes the device and the file.
    keys_[key].current.code = pair.current.code;
    profile_.WriteKeyList(keys_);
    RelabelKeys();
}

// ---- Settings block ----

int CQuendalMouseDevice::WriteDeviceSettings(int profileSlot, int activeValue, int, int, int) {
    EnsureProfile();
    mouse::MouseSettings settings = mouse::SettingsFromProfile(profile_);
    settings.active = static_cast<uint8_t>(std::clamp(activeValue, 0, 0xFF));
    const mouse::SettingsBlock block = mouse::EncodeSettingsBlock(settings, lightModeValues_);
    const std::optional<uint16_t> address = mouse::ProfileBlockAddress(profileSlot);
    if (!address) return kResultNothing;
    if (!Reachable()) {
        settingsPending_ = true;
        return kResultNothing;
    }
    const int r =
        command_.WriteSettings(block.data(), static_cast<uint32_t>(block.size()), *address);
    settingsPending_ = r != kResultOk;
    if (settingsPending_)
        Log("the settings did not reach the mouse (" + std::to_string(r) +
            "); the next connection writes them");
    return r;
}

void CQuendalMouseDevice::WriteSettingsNow() {
    WriteDeviceSettings(0, 0, 1, 0, 0);
}

// ---- Buttons and macros ----

profile::MacroStore& CQuendalMouseDevice::Macros() {
    const std::string folder = UserDataFolder();
    if (folder != macroFolder_) {
        macros_.SetFolder(folder);
        macroFolder_ = folder;
    }
    macros_.LoadList();
    return macros_;
}

std::vector<std::string> CQuendalMouseDevice::GetMacroList() {
    EnsureProfile();
    keys_ = profile_.ReadKeyList();
    profile::MacroStore& store = Macros();
    const mouse::KeyTableWrite w = mouse::BuildKeyTable(
        std::span<const uint8_t>(keyTable_.data(), deviceInfo_.keyCount() * size_t{3}), buttonMap_,
        keys_, store.Count());
    return mouse::MacroIdsOfSlots(store, w.macroSlots);
}

void CQuendalMouseDevice::ValidateMacroKeys() {
    EnsureProfile();
    keys_ = profile_.ReadKeyList();
    if (!mouse::RepairMacroKeys(keys_, Macros().Count())) return;
    profile_.WriteKeyList(keys_);
    SaveProfile();
    WriteModelKeyAssignments(0);
}

int CQuendalMouseDevice::WriteKeyAssignments(int bank,
                                             const std::vector<profile::KeyAssignmentPair>& keys) {
    if (!Reachable()) {
        keysPending_ = true;
        return kResultNothing;
    }
    DeviceInfoBlock info;
    if (command_.ReadDeviceInfo(info.bytes.data()) != kResultOk) {
        keysPending_ = true;
        return kResultNothing;
    }
    const size_t used = std::min<size_t>(info.keyCount() * size_t{3}, keyTable_.size());
    const mouse::KeyTableWrite w = mouse::BuildKeyTable(
        std::span<const uint8_t>(keyTable_.data(), used), buttonMap_, keys, Macros().Count());
    std::array<uint8_t, kKeyTableSize> table = keyTable_;
    std::copy(w.table.begin(), w.table.end(), table.begin());
    const int r = command_.WriteKeyTable(table.data(), bank);
    keysPending_ = r != kResultOk;
    if (keysPending_)
        Log("the buttons did not reach the mouse (" + std::to_string(r) +
            "); the next connection writes them");
    else
        keyTable_ = table;
    return r;
}

int CQuendalMouseDevice::WriteModelKeyAssignments(int bank) {
    EnsureProfile();
    keys_ = profile_.ReadKeyList();
    return WriteKeyAssignments(bank, keys_);
}

int CQuendalMouseDevice::WriteMacros(const std::vector<std::string>& macros) {
    if (!Reachable()) {
        macrosPending_ = true;
        return -1;
    }
    DeviceInfoBlock info;
    if (command_.ReadDeviceInfo(info.bytes.data()) != kResultOk) {
        macrosPending_ = true;
        return -1;
    }
    const MemoryImage image = mouse::MacroImage(Macros(), macros, info);
    if (const std::optional<int> refused = RefusedMacroResult(image)) {
        macrosPending_ = false;
        return *refused;
    }
    if (command_.mode() == DeviceChannel::kReceiver && !IsLinked()) {
        macrosPending_ = true;
        return -1;
    }
    const int r =
        command_.WriteMacroData(image.bytes.data(), static_cast<uint32_t>(image.bytes.size()));
    macrosPending_ = r != kResultOk;
    if (macrosPending_) {
        Log("the macros did not reach the mouse (" + std::to_string(r) +
            "); the next connection writes them");
        return -1;
    }
    return 0;
}

int CQuendalMouseDevice::WriteShootMemory() {
    if (!Reachable()) return kResultNothing;
    const MemoryImage image = mouse::ShootImage(UserDataFolder(), os::DefaultDataFolder());
    if (image.status != MemoryImage::Status::kBuilt) return kResultNothing;
    const int r =
        command_.WriteShootData(image.bytes.data(), static_cast<uint32_t>(image.bytes.size()));
    if (r != kResultOk)
        Log("the shoot presets did not reach the mouse (" + std::to_string(r) + ")");
    return r == kResultOk ? 1 : kResultNothing;
}

// ---- Preview ----

CQuendalUSBDevice::PreviewStep CQuendalMouseDevice::PreviewStepFor(int modeIndex) const {
    switch (modeIndex) {
        case 0:
            return PreviewStep::kStatic;
        case 1:
            return PreviewStep::kBreathing;
        case 2:
            return PreviewStep::kDeviceA;
        case 3:
            return PreviewStep::kSpectrum;
        case 4:
            return PreviewStep::kDeviceB;
        case 5:
            return PreviewStep::kBreathingFourColours;
        case 6:
            return PreviewStep::kOff;
        case 7:
            return PreviewStep::kDeviceC;
        case 8:
            return PreviewStep::kBlinkFourColours;
        case 10:
            return PreviewStep::kBlink;
        default:
            return PreviewStep::kAreaEffects;
    }
}

void CQuendalMouseDevice::RunDevicePreviewStep(int which) {
    const PreviewParams p = RecordParams();
    switch (which) {
        case 0:
            return mouse::PreviewWave(preview_, previewState_, p);
        case 1:
            return mouse::PreviewWaveColours(preview_, previewState_, p);
        default:
            return mouse::PreviewReactive(preview_, previewState_, p);
    }
}

void CQuendalMouseDevice::OnListenerReactive() {
    if (GetLightingRecord()[LightingRecord::kMode] == 7) mouse::TriggerReactive(previewState_);
}

// ---- Routes of the main window ----

void CQuendalMouseDevice::StoreStages(const std::vector<profile::DpiStage>& stages, int active) {
    profile_.WriteDpiStages(stages);
    profile_.SetActiveDpiStage(active);
    activeDpiStage_ = active;
    Page().ShowStages(profile_.ReadDpiStages(), active, scale_);
    // The mouse first, then the file: the save waits for the disk, the mouse need not.
    WriteSettingsNow();
    SaveProfile();
}

void CQuendalMouseDevice::StoreSystem(const profile::MouseSystemSettings& system, bool toDevice) {
    profile_.WriteMouseSystem(system);
    mouse::MousePage page = Page();
    page.ShowReportRate(system.reportStage);
    page.ShowPointer(system);
    page.ShowSettings(system);
    if (toDevice) WriteSettingsNow();
    SaveProfile();
}

void CQuendalMouseDevice::StoreStagePosition(int stage, int position) {
    EnsureProfile();
    std::vector<profile::DpiStage> stages = profile_.ReadDpiStages();
    if (!mouse::SetStageFromSlider(stages, stage, position)) return;
    StoreStages(stages, profile_.GetActiveDpiStage());
}

void CQuendalMouseDevice::SetDpiStageEnabled(int stage, bool enabled) {
    EnsureProfile();
    if (stage < 0 || stage >= mouse::kDpiStageCount) return;
    std::vector<profile::DpiStage> stages = profile_.ReadDpiStages();
    if (stages.size() <= static_cast<size_t>(stage)) stages.resize(static_cast<size_t>(stage) + 1);
    int active = profile_.GetActiveDpiStage();
    if (!enabled && mouse::SoleEnabledStage(stages) == stage) {
        // The last enabled stage stays on.
        Page().ShowStages(stages, active, scale_);
        return;
    }
    stages[static_cast<size_t>(stage)].enabled = enabled ? 1 : 0;
    if (!enabled && active == stage) {
        // The mouse runs an enabled stage: the first one left takes over.
        for (size_t i = 0; i < stages.size() && i < mouse::kDpiStageCount; ++i) {
            if (stages[i].enabled != 0) {
                active = static_cast<int>(i);
                break;
            }
        }
    }
    StoreStages(stages, active);
}

void CQuendalMouseDevice::SelectDpiStage(int stage, bool selected) {
    EnsureProfile();
    if (!selected || stage < 0 || stage >= mouse::kDpiStageCount) return;
    std::vector<profile::DpiStage> stages = profile_.ReadDpiStages();
    if (stages.size() <= static_cast<size_t>(stage)) stages.resize(static_cast<size_t>(stage) + 1);
    // The active stage is one the mouse can be in.
    stages[static_cast<size_t>(stage)].enabled = 1;
    StoreStages(stages, stage);
}

void CQuendalMouseDevice::SetPollingRateOption(int option, bool selected) {
    EnsureProfile();
    if (!selected || option < 0 || option >= mouse::kReportRateStageCount) return;
    profile::MouseSystemSettings system = profile_.ReadMouseSystem();
    system.reportStage = static_cast<uint16_t>(option);
    StoreSystem(system, true);
}

void CQuendalMouseDevice::SetPointerPrecision(bool on) {
    EnsureProfile();
    profile::MouseSystemSettings system = profile_.ReadMouseSystem();
    system.pointerPrecision = on ? 1 : 0;
    StoreSystem(system, false);
}

void CQuendalMouseDevice::SetScrollsPage(bool on) {
    EnsureProfile();
    profile::MouseSystemSettings system = profile_.ReadMouseSystem();
    system.scrollPage = on ? 1 : 0;
    StoreSystem(system, false);
}

void CQuendalMouseDevice::SetMouseDeviceOption(int option, bool selected) {
    if (selected) Page().ShowSubPage(option);
}

void CQuendalMouseDevice::SetDpiStageValue(int stage, int position) {
    StoreStagePosition(stage, position);
}

void CQuendalMouseDevice::RefreshDpiStage(int stage) {
    if (const std::optional<int> position = Page().StageSliderValue(stage))
        Page().ShowStagePosition(stage, *position, scale_);
}

void CQuendalMouseDevice::SetDpiStageText(int stage, const std::string& text, bool) {
    StoreStagePosition(stage, scale_.TextToEncoded(text));
}

void CQuendalMouseDevice::ChooseDpiColour(int stage) {
    EnsureProfile();
    // FIXME: the colour picker window opens here once it exists; until then a click gives the
    // stage the next of the lighting panel's swatch colours.
    ILightingView* view = LightingView();
    if (view == nullptr || stage < 0 || stage >= mouse::kDpiStageCount) return;
    std::vector<profile::DpiStage> stages = profile_.ReadDpiStages();
    if (stages.size() <= static_cast<size_t>(stage)) stages.resize(static_cast<size_t>(stage) + 1);
    profile::DpiStage& s = stages[static_cast<size_t>(stage)];
    constexpr int kSwatches = 13;
    const uint32_t colour =
        view->GetColourOption((view->FindColourOption(s.red, s.green, s.blue) + 1) % kSwatches);
    s.red = static_cast<uint8_t>(colour >> 16);
    s.green = static_cast<uint8_t>(colour >> 8);
    s.blue = static_cast<uint8_t>(colour);
    StoreStages(stages, profile_.GetActiveDpiStage());
}

void CQuendalMouseDevice::SetPointerSpeed(int value) {
    EnsureProfile();
    profile::MouseSystemSettings system = profile_.ReadMouseSystem();
    mouse::SetPointerSlider(system, mouse::PointerSlider::kPointerSpeed, value);
    StoreSystem(system, false);
}

void CQuendalMouseDevice::SetScrollSpeed(int value) {
    EnsureProfile();
    profile::MouseSystemSettings system = profile_.ReadMouseSystem();
    mouse::SetPointerSlider(system, mouse::PointerSlider::kScrollSpeed, value);
    StoreSystem(system, false);
}

void CQuendalMouseDevice::SetDoubleClickSpeed(int value) {
    EnsureProfile();
    profile::MouseSystemSettings system = profile_.ReadMouseSystem();
    mouse::SetPointerSlider(system, mouse::PointerSlider::kDoubleClick, value);
    StoreSystem(system, false);
}

void CQuendalMouseDevice::SelectSetting(SettingList list, int index) {
    EnsureProfile();
    const std::optional<int> value = Page().SettingValueAt(list, index);
    if (!value) {
        Log(std::string(mouse::SettingComboName(list)) + " has no value at item " +
            std::to_string(index));
        return;
    }
    profile::MouseSystemSettings system = profile_.ReadMouseSystem();
    mouse::SettingField(system, list) = static_cast<uint16_t>(*value);
    StoreSystem(system, true);
}

}  // namespace device
