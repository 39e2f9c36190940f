#include "device/keyboard/quendal_keyboard_device.h"

// Sections: construction and page; connection and reads; profile; settings writes; key table
// and macros; lighting (record, custom map, painting, fill); live stream; previews and key
// events; audio; system page routes.

#include <algorithm>

#include "device/key_selection_view.h"
#include "device/keyboard/keyboard_key_table.h"
#include "device/keyboard/keyboard_page.h"
#include "device/light_catalogue.h"
#include "device/memory_image.h"
#include "hid/supported_device.h"
#include "keys/assignment_catalogue.h"
#include "os/diagnostics_log.h"
#include "os/folders.h"
#include "profile/profile_list.h"
#include "toolkit/paint_manager_ui.h"

namespace device {

namespace {

using Byte = profile::LightingRecord::Byte;
using keyboard::kLedCount;
using keyboard::kProgramKeyCount;
using keyboard::kUnmapped;

// The lighting tab of the page's function tabs.
constexpr int kLightingTab = 1;

bool SplitKeyName(const std::string& name, int* index) {
    constexpr std::string_view kPrefix = "key_";
    if (name.size() <= kPrefix.size() || name.size() > kPrefix.size() + 3) return false;
    if (!toolkit::EqualsNoCase(std::string_view(name).substr(0, kPrefix.size()), kPrefix))
        return false;
    int n = 0;
    for (size_t i = kPrefix.size(); i < name.size(); ++i) {
        if (name[i] < '0' || name[i] > '9') return false;
        n = n * 10 + (name[i] - '0');
    }
    *index = n;
    return true;
}

bool Inside(const toolkit::CControlUI* control, const toolkit::CControlUI* root) {
    for (; control != nullptr; control = control->GetParent())
        if (control == root) return true;
    return false;
}

}  // namespace

// ==== Construction and page ====

CQuendalKeyboardDevice::CQuendalKeyboardDevice() {
    SetDeviceKind(hid::kKindKeyboard);
    profile_.SetDeviceSlot(0);
    macros_.SetEventLimit(profile::MacroStore::kKeyboardEventLimit);
}

CQuendalKeyboardDevice::~CQuendalKeyboardDevice() {
    // The threads work on this object: they end before its members go.
    StopThreads();
    if (notifierAdded_ && GetManager() != nullptr) GetManager()->RemoveNotifier(this);
}

std::string_view CQuendalKeyboardDevice::GetClass() const {
    return "QuendalKeyboardDevice";
}

void CQuendalKeyboardDevice::DoInit() {
    CQuendalUSBDevice::DoInit();
    // The page hears its own key clicks and rubber bands to paint the custom map; the main
    // window routes the same notifications to the key-set panel.
    if (!notifierAdded_ && GetManager() != nullptr)
        notifierAdded_ = GetManager()->AddNotifier(this);
}

void CQuendalKeyboardDevice::Notify(toolkit::TNotifyUI& msg) {
    CQuendalUSBDevice::Notify(msg);
    if (msg.pSender == nullptr || !Inside(msg.pSender, this)) return;
    if (msg.sType == "click") {
        int key = -1;
        if (SplitKeyName(msg.pSender->GetName(), &key) && PaintsOnClick()) PaintKey(key);
    } else if (msg.sType == "click_select_end") {
        if (PaintsOnClick()) PaintBandSelection();
    }
}

bool CQuendalKeyboardDevice::PaintsOnClick() {
    return GetFunctionTab() == kLightingTab && LightingRecordCopy()[Byte::kMode] == kCustomMapMode;
}

void CQuendalKeyboardDevice::BindPageControls() {
    CQuendalUSBDevice::BindPageControls();
    if (GetPageName().empty()) return;
    profile_.SetDefaultPath(DefaultTemplatePath());
    LoadLightingCatalogue();
    RefreshPage();
}

bool CQuendalKeyboardDevice::BuildPage() {
    // The page comes whole from its skin file; binding finds its buttons and panels.
    BindPageControls();
    return !keyButtons().empty();
}

void CQuendalKeyboardDevice::LoadLightingCatalogue() {
    const LightModeList modes =
        ReadLightCatalogue(os::DefaultDataFolder() + kLightCatalogueFile, GetLightVariant());
    lightModeNames_ = modes.names;
    lightModeVisible_ = modes.visible;
    lightModeValues_ = modes.values;
    ReadMacroList();
    profile_.LoadLightLibrary(UserDataFolder() + kLightLibraryName + ".config");
    if (ILightingView* view = LightingView())
        view->SetModeList(lightModeNames_, lightModeVisible_, keyboard::kMaxLevel,
                          keyboard::kMaxLevel);
}

void CQuendalKeyboardDevice::RefreshPage() {
    const profile::LightingRecord record = LightingRecordCopy();
    if (ILightingView* view = LightingView()) {
        view->ShowLighting(record);
        view->ShowAudioLighting(audioLighting_);
    }
    keyboard::ShowSystemSettings(*this, system_);
    RelabelKeys();
}

void CQuendalKeyboardDevice::RelabelKeys() {
    // The base labels the caps that changed and marks them, and restores a cap's printed legend
    // when its key gets its default back.
    CQuendalUSBDevice::RelabelKeys();
}

std::optional<profile::KeyAssignmentPair> CQuendalKeyboardDevice::GetKeyAssignment(int key) {
    if (key < 0 || key >= static_cast<int>(keyList_.size())) return std::nullopt;
    return keyList_[key];
}

void CQuendalKeyboardDevice::ApplyKeyAssignment(const profile::KeyAssignmentPair& pair) {
    SetKeyAssignment(GetSelectedKey(), pair.current.code);
}

// ==== Connection and reads ====

void CQuendalKeyboardDevice::OnConnected() {
    if (!command_.IsOpen()) return;
    streamHalted_ = false;
    frameSent_ = false;
    if (lightModeValues_.empty()) LoadLightingCatalogue();
    hid::HidDevice& cable = command_.directHandle();
    if (command_.mode() == DeviceChannel::kDirect && cable.VendorId() == kPromptVendorId &&
        cable.ProductId() == kPromptProductId && cable.VersionNumber() < kPromptBelowVersion &&
        GetMainWindow() != 0) {
        // Posted, not sent: the prompt is a modal box, which must not run inside this read.
        os::PostMessage(GetMainWindow(), kFirmwareVersionMessage, cable.ProductId(),
                        cable.VersionNumber());
    }
    ReadInfoAndKeys();
    LoadProfile();
    ReadSettingsFromDevice();
    RefreshPage();
    StartPreviewThread();
}

bool CQuendalKeyboardDevice::ReadInfoAndKeys() {
    if (!command_.IsOpen()) return false;
    if (command_.ReadDeviceInfo(deviceInfo_.bytes.data()) != kResultOk) return false;
    const int size = deviceInfo_.keyCount() * 3;
    if (command_.SetBlockSize(static_cast<uint16_t>(size)) != 1) {
        os::AppendLog("keyboard: a key table of " + std::to_string(deviceInfo_.keyCount()) +
                      " keys is more than the model holds; the keys are not read");
        return false;
    }
    keyTable_.fill(0);
    ledTable_.fill(0);
    if (command_.ReadKeyTable(keyTable_.data()) != kResultOk) return false;
    if (command_.ReadLedIndexTable(ledTable_.data()) != kResultOk) return false;
    const uint16_t block = command_.blockSize();
    maps_ = keyboard::BuildKeyMaps(std::span<const uint8_t>(keyTable_).first(block),
                                   std::span<const uint8_t>(ledTable_).first(block / 3));
    std::copy(maps_.keyToDevice.begin(), maps_.keyToDevice.end(), keyToDeviceIndex_.begin());
    std::copy(maps_.keyToLed.begin(), maps_.keyToLed.end(), keyToLed_.begin());
    return true;
}

void CQuendalKeyboardDevice::ReadSettingsFromDevice() {
    const profile::LightingRecord current = LightingRecordCopy();
    if (command_.IsOpen()) {
        uint8_t active = 0;
        keyboard::SettingsBlock block{};
        if (command_.ReadSettings(&active, 1, 0) == kResultOk &&
            command_.ReadSettings(block.data(), keyboard::kSettingsBlockSize,
                                  keyboard::SettingsBlockAddress(active)) == kResultOk) {
            const keyboard::DecodedSettings d =
                keyboard::DecodeSettingsBlock(block, current, system_, lightModeValues_);
            if (d.outOfRange != 0)
                os::AppendLog("keyboard: " + std::to_string(d.outOfRange) +
                              " settings out of their range were brought into it");
            activeProfileIndex_ = std::min<int>(active, keyboard::kMaxActiveIndex);
            keptBytes_ = d.keptBytes;
            system_ = d.system;
            ApplyRecord(d.record, d.record[Byte::kMode] == kCustomMapMode);
        }
    }
    profile_.WriteKeyboardSystem(system_);
    profile_.WriteLightInfo(LightingRecordCopy());
    profile_.Save();
}

void CQuendalKeyboardDevice::SyncFromDevice() {
    if (ReloadProfileFirst()) {
        ClearReloadProfileFirst();
        LoadProfile();
    }
    ReadSettingsFromDevice();
    RefreshPage();
}

void CQuendalKeyboardDevice::RefreshPowerStatus() {
    if (!command_.IsOpen()) return;
    if (powerIndicator_)
        powerIndicator_->ShowWirelessSign(command_.mode() == DeviceChannel::kReceiver);
    ReadAndShowPowerStatus();
}

bool CQuendalKeyboardDevice::IsLinked() {
    if (!command_.IsOpen() || command_.mode() != DeviceChannel::kReceiver) return false;
    // The receiver answers for both partners at once; only this one's byte counts.
    uint8_t partners[2] = {0, 0};
    return command_.QueryLink(partners) && partners[0] == 0xFF;
}

// ==== Profile ====

void CQuendalKeyboardDevice::BindProfileFiles() {
    const std::string folder = UserDataFolder();
    std::string id = GetProfileFileName();
    if (id.empty()) {
        // Before the profile panel applied one, the list's selected profile.
        profile::ProfileList list;
        list.SetDeviceKind(GetDeviceKind());
        list.SetFolders(folder, DefaultTemplatePath());
        if (list.Init()) id = list.CurrentProfileId();
    }
    if (!id.empty()) profile_.SetProfilePath(folder + id + ".Json");
    profile_.SetLightLibraryPath(folder + kLightLibraryName + ".config");
}

int CQuendalKeyboardDevice::LoadProfile() {
    BindProfileFiles();
    const bool bound = !profile_.GetProfilePath().empty();
    if (bound) profile_.LoadSection(profile_.GetProfilePath());
    keyList_ = profile_.ReadKeyList();
    // A profile with fewer keys than the page (or none) gives the rest their own defaults.
    for (size_t i = keyList_.size(); i < kProgramKeyCount; ++i) {
        profile::KeyAssignmentPair pair;
        pair.current = {static_cast<uint16_t>(i), keys::ProgramKeyTable[i]};
        pair.defaultAssignment = pair.current;
        keyList_.push_back(pair);
    }
    system_ = profile_.ReadKeyboardSystem();
    profile_.ReadCustomGroupIndex();
    profile_.ReadLightList();
    LoadLightingFromProfile();
    SetAudioLighting(profile_.ReadAudioLightInfo());
    profile_.LoadLightLibrary(profile_.GetLightLibraryPath());
    SetAreaEffects(profile_.ReadEffectFrames());
    return bound ? 1 : 0;
}

int CQuendalKeyboardDevice::LoadLightingFromProfile() {
    ApplyRecord(profile_.ReadLightInfo(), false);
    return 1;
}

void CQuendalKeyboardDevice::SaveProfile() {
    if (!profile_.Save()) os::DebugOutput("keyboard: the profile could not be saved\n");
}

std::string CQuendalKeyboardDevice::GetProfileName() {
    return profile_.GetProfileName();
}

void CQuendalKeyboardDevice::ReloadProfile() {
    // The default template's section takes the place of the profile's; the rest of the profile
    // file (its name and identifier) stays.
    const Json::Value fresh = profile_.LoadScratchSection(DefaultTemplatePath());
    BindProfileFiles();
    if (!profile_.GetProfilePath().empty() && fresh.isObject())
        profile_.WriteSection(fresh, profile_.GetProfilePath());
    LoadProfile();
    RefreshPage();
    ApplyLightMap();
}

void CQuendalKeyboardDevice::SetLightVariant(int variant) {
    CQuendalUSBDevice::SetLightVariant(variant);
    profile_.SetDeviceSlot(std::clamp(variant, 0, profile::CBasicProfiledata::kMaxIndex));
}

void CQuendalKeyboardDevice::SetKeyAssignment(int key, const keys::AssignmentCode& code) {
    if (key < 0 || key >= static_cast<int>(keyList_.size())) return;
    keyList_[key].current.code = code;
    profile_.WriteKeyList(keyList_);
    RelabelKeys();
}

// ==== Settings writes ====

int CQuendalKeyboardDevice::WriteDeviceSettings(int profileSlot, int activeValue, int, int, int) {
    if (!command_.IsOpen()) return kResultNothing;
    const keyboard::SettingsBlock block =
        keyboard::EncodeSettingsBlock(LightingRecordCopy(), system_, lightModeValues_, keptBytes_,
                                      static_cast<uint8_t>(activeValue));
    return command_.WriteSettings(block.data(), keyboard::kSettingsBlockSize,
                                  keyboard::SettingsBlockAddress(profileSlot));
}

void CQuendalKeyboardDevice::WriteSystemSettings() {
    profile_.WriteKeyboardSystem(system_);
    SaveProfile();
    WriteDeviceSettings(0, 0, 1, 0, 0);
}

// ==== Key table and macros ====

int CQuendalKeyboardDevice::WriteKeyAssignments(
    int bank, const std::vector<profile::KeyAssignmentPair>& keys) {
    if (!command_.IsOpen()) return kResultNothing;
    const int info = command_.ReadDeviceInfo(deviceInfo_.bytes.data());
    if (info != kResultOk) return info;
    const size_t size = std::min<size_t>(deviceInfo_.keyCount() * 3u, keyTable_.size());
    const keyboard::KeyboardKeyTableWrite write = keyboard::BuildKeyboardKeyTable(
        std::span<const uint8_t>(keyTable_).first(size), maps_, keys, macros_.Count());
    std::array<uint8_t, kKeyTableSize> table = keyTable_;
    std::copy(write.table.begin(), write.table.end(), table.begin());
    const int r = command_.WriteKeyTable(table.data(), bank);
    if (r == kResultOk) keyTable_ = table;
    return r;
}

int CQuendalKeyboardDevice::WriteModelKeyAssignments(int bank) {
    return WriteKeyAssignments(bank, keyList_);
}

std::vector<std::string> CQuendalKeyboardDevice::MacroIdsInSlotOrder() const {
    const size_t size = std::min<size_t>(deviceInfo_.keyCount() * 3u, keyTable_.size());
    const keyboard::KeyboardKeyTableWrite write = keyboard::BuildKeyboardKeyTable(
        std::span<const uint8_t>(keyTable_).first(size), maps_, keyList_, macros_.Count());
    std::vector<std::string> ids;
    for (int index : write.macroSlots) ids.push_back(macros_.List()[index].id);
    return ids;
}

void CQuendalKeyboardDevice::ReadMacroList() {
    // The folder follows the data-folder name, which the main window may set after creation.
    macros_.SetFolder(UserDataFolder());
    macros_.LoadList();
}

std::vector<std::string> CQuendalKeyboardDevice::GetMacroList() {
    ReadMacroList();
    return MacroIdsInSlotOrder();
}

int CQuendalKeyboardDevice::WriteMacros(const std::vector<std::string>& macros) {
    if (!command_.IsOpen()) return kResultNothing;
    if (command_.ReadDeviceInfo(deviceInfo_.bytes.data()) != kResultOk) return -1;
    const std::vector<profile::MacroStore::Entry>& list = macros_.List();
    std::vector<std::vector<ImageEvent>> entries;
    entries.reserve(macros.size());
    for (const std::string& id : macros) {
        const auto it = std::find_if(list.begin(), list.end(), [&](auto& e) { return e.id == id; });
        if (it == list.end()) {
            os::AppendLog("keyboard: macro " + id + " is not in the macro list; it stays empty");
            entries.emplace_back();
            continue;
        }
        const int index = static_cast<int>(it - list.begin());
        entries.push_back(ImageEventsOf(macros_.LoadEvents(index), macros_.MacroFilePath(index)));
    }
    const MemoryImage image = BuildMemoryImage(entries, {.capacity = MacroCapacity(deviceInfo_)});
    if (const std::optional<ImageRefusal> refusal = RefusalOf(image)) {
        os::AppendLog("keyboard: the macro memory image is refused (" +
                      std::string(refusal->messageKey) + ", " + std::to_string(refusal->value) +
                      "); nothing is written");
    }
    if (const std::optional<int> refused = RefusedMacroResult(image)) return *refused;
    const int r =
        command_.WriteMacroData(image.bytes.data(), static_cast<uint32_t>(image.bytes.size()));
    return r == kResultOk ? 0 : -1;
}

void CQuendalKeyboardDevice::ValidateMacroKeys() {
    ReadMacroList();
    if (!keyboard::ForgetMissingMacros(keyList_, macros_.Count())) return;
    profile_.WriteKeyList(keyList_);
    SaveProfile();
    WriteModelKeyAssignments(0);
}

// ==== Lighting ====

void CQuendalKeyboardDevice::SetLightingRecord(const profile::LightingRecord& record) {
    ApplyRecord(record, false);
    profile_.WriteLightInfo(record);
    // The user chose the lighting: a stream that stopped may start again.
    streamHalted_ = false;
}

void CQuendalKeyboardDevice::ApplyRecord(const profile::LightingRecord& record, bool force) {
    const int before = LightingRecordCopy()[Byte::kMode];
    CQuendalUSBDevice::SetLightingRecord(record);
    const int mode = record[Byte::kMode];
    if (mode != before || force) keyboardPreview_.RequestSetUp(mode);
    if (mode == kCustomMapMode && (mode != before || force)) ShowCustomGroupColours();
    if (keyboard::IsStreamedMode(mode) && mode != before) frameSent_ = false;
}

void CQuendalKeyboardDevice::ShowCustomGroupColours() {
    const int group = LightingRecordCopy()[Byte::kLightPage];
    const std::vector<profile::KeyColour> colours =
        profile_.ReadCustomGroupColoursNoFill(group, kProgramKeyCount);
    for (int i = 0; i < GetLedCount() && i < static_cast<int>(colours.size()); ++i) {
        const LedColour now = GetLedColour(i).value_or(LedColour{});
        SetLedColour(i, {colours[i].red, colours[i].green, colours[i].blue, now.brightness});
    }
}

std::vector<LedColour> CQuendalKeyboardDevice::KeyColours() const {
    std::vector<LedColour> colours(kProgramKeyCount);
    for (int i = 0; i < kProgramKeyCount; ++i) colours[i] = preview_.Led(i).value_or(LedColour{});
    return colours;
}

std::vector<Rgb> CQuendalKeyboardDevice::Palette() {
    std::vector<Rgb> palette;
    ILightingView* view = LightingView();
    if (view == nullptr) return palette;
    palette.reserve(kSwatchCount);
    for (int n = 0; n < kSwatchCount; ++n) {
        const uint32_t c = view->GetColourOption(n);
        palette.push_back(
            {static_cast<uint8_t>(c >> 16), static_cast<uint8_t>(c >> 8), static_cast<uint8_t>(c)});
    }
    return palette;
}

keyboard::PaintChoice CQuendalKeyboardDevice::ChoosePaintColour() {
    const profile::LightingRecord record = LightingRecordCopy();
    ILightingView* view = LightingView();
    const keyboard::PaintChoice choice = keyboard::ChoosePaint(
        Palette(), {record[Byte::kRed], record[Byte::kGreen], record[Byte::kBlue]},
        view ? view->GetPaintColourIndex() : paintIndex_);
    paintIndex_ = choice.paintIndex;
    return choice;
}

void CQuendalKeyboardDevice::SetKeyColour(int key, Rgb colour) {
    const LedColour now = GetLedColour(key).value_or(LedColour{});
    SetLedColour(key, {colour.red, colour.green, colour.blue, now.brightness});
}

void CQuendalKeyboardDevice::KeepPaintedColours() {
    ILightingView* view = LightingView();
    if (view == nullptr || view->GetCustomGroup() < 0) return;
    StoreKeyColours();
    SaveProfile();
    WriteCustomMap(KeyColours());
}

void CQuendalKeyboardDevice::StoreKeyColours() {
    std::vector<profile::KeyColour> list(kProgramKeyCount);
    for (int i = 0; i < kProgramKeyCount; ++i) {
        const LedColour c = preview_.Led(i).value_or(LedColour{});
        list[i] = {c.red, c.green, c.blue, 255};
    }
    profile_.WriteCustomGroupIndex(LightingRecordCopy()[Byte::kLightPage]);
    profile_.WriteCustomGroupColours(list);
}

int CQuendalKeyboardDevice::WriteCustomMap(std::span<const LedColour> keyColours) {
    if (!command_.IsOpen() || WritesPaused()) return kResultNothing;
    const std::vector<Rgb> palette = Palette();
    const keyboard::LightMap map = keyboard::BuildLightMap(keyColours, maps_, palette);
    const int r =
        command_.WriteLightMap(map.data(), keyboard::kLightMapSize,
                               LightingRecordCopy()[Byte::kLightPage], keyboard::kLightPageSize);
    NoteFailedWrite(r, "custom map");
    return r;
}

void CQuendalKeyboardDevice::ApplyLightMap() {
    LoadLightingFromProfile();
    ShowCustomGroupColours();
    WriteCustomMap(KeyColours());
}

void CQuendalKeyboardDevice::SelectCustomGroup(int group) {
    if (group < 0 || group > keyboard::kMaxLightPage) return;
    profile::LightingRecord record = LightingRecordCopy();
    record[Byte::kLightPage] = static_cast<uint8_t>(group);
    SetLightingRecord(record);
    profile_.WriteCustomGroupIndex(group);
    ShowCustomGroupColours();
    if (record[Byte::kMode] == kCustomMapMode) WriteCustomMap(KeyColours());
}

void CQuendalKeyboardDevice::PaintKey(int key) {
    if (LightingRecordCopy()[Byte::kMode] != kCustomMapMode || key < 0 || key >= GetLedCount())
        return;
    SetKeyColour(key, ChoosePaintColour().colour);
    KeepPaintedColours();
}

void CQuendalKeyboardDevice::PaintBandSelection() {
    std::vector<int> keys;
    for (int i = 0; i < GetKeyCount() && i < GetLedCount(); ++i) {
        auto* button = dynamic_cast<IKeySelectionView*>(keyButtons()[i]);
        if (button != nullptr && button->IsBandSelected()) keys.push_back(i);
    }
    if (keys.empty()) return;
    // The band is painted at once and written in one map.
    const Rgb colour = ChoosePaintColour().colour;
    for (int key : keys) SetKeyColour(key, colour);
    KeepPaintedColours();
}

void CQuendalKeyboardDevice::FillKeyColours(bool on) {
    profile::LightingRecord record = LightingRecordCopy();
    keyboard::PaintChoice choice = keyboard::kPaintOff;
    if (on) {
        choice = ChoosePaintColour();
        // The single colour becomes the palette's.
        if (choice.paintIndex > 0 && (record[Byte::kRed] != choice.colour.red ||
                                      record[Byte::kGreen] != choice.colour.green ||
                                      record[Byte::kBlue] != choice.colour.blue)) {
            record[Byte::kRed] = choice.colour.red;
            record[Byte::kGreen] = choice.colour.green;
            record[Byte::kBlue] = choice.colour.blue;
            SetLightingRecord(record);
        }
    }
    paintIndex_ = choice.paintIndex;
    for (int i = 0; i < kFillLedCount && i < GetLedCount(); ++i) SetKeyColour(i, choice.colour);
    if (record[Byte::kMode] != kCustomMapMode) return;
    if (ILightingView* view = LightingView(); view != nullptr && view->GetCustomGroup() >= 0) {
        // Kept with the profile, as painting keeps it: the fill survives the next load.
        StoreKeyColours();
        SaveProfile();
    }
    WriteUniformMap();
}

void CQuendalKeyboardDevice::WriteUniformMap() {
    if (!command_.IsOpen() || WritesPaused()) return;
    const keyboard::LightMap map = keyboard::UniformLightMap(paintIndex_);
    const int r =
        command_.WriteLightMap(map.data(), keyboard::kLightMapSize,
                               LightingRecordCopy()[Byte::kLightPage], keyboard::kLightPageSize);
    NoteFailedWrite(r, "uniform map");
}

// ==== Live stream ====

bool CQuendalKeyboardDevice::WritesPaused() const {
    return os::MonotonicMs() < writesPausedUntilMs_;
}

void CQuendalKeyboardDevice::NoteFailedWrite(int result, const char* what) {
    if (result == kResultOk) return;
    // The pause keeps a failing keyboard from being asked again at once; the UI thread does not
    // wait for it.
    writesPausedUntilMs_ = os::MonotonicMs() + kFailedWritePauseMs;
    os::DebugOutput(std::string("keyboard: ") + what + " not written (" + std::to_string(result) +
                    ")\n");
}

int CQuendalKeyboardDevice::PushLiveColours() {
    const int changed = CQuendalUSBDevice::PushLiveColours();
    if (GetLightingSwitch() != 0) StreamLiveFrame();
    return changed;
}

bool CQuendalKeyboardDevice::StreamsLiveFrame() const {
    return CQuendalUSBDevice::StreamsLiveFrame() ||
           keyboard::IsStreamedMode(LightingRecordCopy()[Byte::kMode]);
}

void CQuendalKeyboardDevice::StreamLiveFrame() {
    if (streamHalted_ || !command_.IsOpen()) return;
    if (!keyboard::IsStreamedMode(LightingRecordCopy()[Byte::kMode])) return;
    // While a command is under way the channel drops live frames: this one waits for the next
    // push instead of counting as sent.
    if (WritesPaused() || command_.busy()) return;
    // Built in place: nothing is allocated per frame. An unchanged frame that reached the
    // keyboard is not sent again.
    keyboard::LiveFrame next;
    keyboard::BuildLiveFrame(preview_, maps_, next);
    if (frameSent_ && next == frame_) return;
    frame_ = next;
    const int r = command_.StreamKeyColours(frame_.data(), keyboard::kLiveFrameSize);
    frameSent_ = r == kResultOk;
    if (r == ErrWriteFailed || r == ErrNoDevice) {
        // The keyboard went (unplugged, or no longer linked to the receiver): the stream stops
        // here, once, rather than failing every few milliseconds until the removal comes.
        streamHalted_ = true;
        os::AppendLog("keyboard: the live colours stopped: the keyboard does not answer (" +
                      std::to_string(r) + ")");
        return;
    }
    NoteFailedWrite(r, "live frame");
}

// ==== Previews and key events ====

CQuendalUSBDevice::PreviewStep CQuendalKeyboardDevice::PreviewStepFor(int modeIndex) const {
    switch (modeIndex) {
        case 3:
            return PreviewStep::kSpectrum;
        case 4:
            return PreviewStep::kBreathing;
        case 5:
            return PreviewStep::kStatic;
        case 17:
            return PreviewStep::kOff;
        case 23:
            return PreviewStep::kBlink;
        case 26:
            return PreviewStep::kBreathingFourColours;
        case 27:
            return PreviewStep::kBlinkFourColours;
        default:
            return keyboard::KeyboardPreview::HasStep(modeIndex) ? PreviewStep::kDeviceA
                                                                 : PreviewStep::kAreaEffects;
    }
}

void CQuendalKeyboardDevice::RunDevicePreviewStep(int) {
    const profile::LightingRecord r = LightingRecordCopy();
    keyboardPreview_.Step(r[Byte::kMode], PreviewParams::FromRecord(r), r[Byte::kExtraMode],
                          previewNow());
}

void CQuendalKeyboardDevice::ResetShow() {
    keyboardPreview_.RequestSetUp(LightingRecordCopy()[Byte::kMode]);
}

void CQuendalKeyboardDevice::OnListenerKeyEvent(int key, int kind) {
    OnDeviceKeyEvent(key, kind);
}

void CQuendalKeyboardDevice::OnDeviceKeyEvent(int deviceKey, int kind) {
    keyboardPreview_.PushDeviceKeyEvent(maps_, deviceKey, kind);
}

void CQuendalKeyboardDevice::OnProgramKeyEvent(int programKey, int kind) {
    keyboardPreview_.PushKeyEvent(programKey, kind);
}

// ==== Audio ====

void CQuendalKeyboardDevice::SetAudioLighting(const profile::AudioLightingRecord& record) {
    CQuendalUSBDevice::SetAudioLighting(record);
    profile_.WriteAudioLightInfo(record);
    keyboardPreview_.SetAudioVisualisation(record.mode);
}

void CQuendalKeyboardDevice::FeedAudioLevels(const int32_t* levels, int count) {
    if (levels == nullptr || count <= 0) return;
    // The mode on the page, which a device read or the lighting panel set last.
    if (LightingRecordCopy()[Byte::kMode] != kMusicMode ||
        audioLighting_.mode != kLevelVisualisation)
        return;
    const auto n = static_cast<size_t>(std::min(count, keyboard::kAudioMaxLevels));
    keyboardPreview_.SetAudioBarHeight(keyboard::AudioBarHeight(std::span(levels, n)));
}

void CQuendalKeyboardDevice::FeedAudioBands(const uint8_t* bands, int count) {
    if (bands == nullptr || count <= 0) return;
    const auto n = static_cast<size_t>(std::min(count, keyboard::KeyboardPreview::kAudioBands));
    keyboardPreview_.FeedAudioBands(std::span(bands, n));
}

// ==== System page routes ====

void CQuendalKeyboardDevice::SetRepeatDelayOption(int option, bool selected) {
    if (!selected || option < 0 || option >= keyboard::kRepeatDelayOptions) return;
    // A Windows-side value: stored with the profile, never sent to the keyboard.
    system_.repeatDelay = static_cast<uint16_t>(option);
    profile_.WriteKeyboardSystem(system_);
    SaveProfile();
    keyboard::ShowSystemSettings(*this, system_);
}

void CQuendalKeyboardDevice::SetRepeatRate(int value) {
    system_.repeat = static_cast<uint16_t>(std::clamp(value, 0, 0xFFFF));
    profile_.WriteKeyboardSystem(system_);
    SaveProfile();
}

void CQuendalKeyboardDevice::SetKeyboardFlag(KeyboardFlag flag, bool selected) {
    const uint16_t v = selected ? 1 : 0;
    switch (flag) {
        case KeyboardFlag::kWinLock:
            system_.winFlag = v;
            break;
        case KeyboardFlag::kW:
            system_.wFlag = v;
            break;
        case KeyboardFlag::kSix:
            system_.key6Flag = v;
            break;
    }
    WriteSystemSettings();
}

}  // namespace device
