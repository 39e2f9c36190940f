#include "device/mouse_pad/lighting_block_device.h"

#include <array>

#include "device/light_catalogue.h"
#include "os/debug_output.h"
#include "os/folders.h"
#include "profile/profile_list.h"

namespace device {

CLightingBlockDevice::CLightingBlockDevice(std::unique_ptr<profile::CBasicProfiledata> profile)
    : profile_(std::move(profile)) {}

CLightingBlockDevice::~CLightingBlockDevice() {
    // The preview steps work on this object's members: they end before the members go.
    StopThreads();
}

// ---- Profile ----

std::string CLightingBlockDevice::CurrentProfileId() const {
    if (!profileFileName_.empty()) return profileFileName_;
    profile::ProfileList list;
    list.SetDeviceKind(kind_);
    list.SetFolders(UserDataFolder(), DefaultTemplatePath());
    if (!list.Init()) return {};
    return list.CurrentProfileId();
}

void CLightingBlockDevice::BindProfileFiles() {
    if (dataFolderName_.empty()) return;  // not bound to a page set yet
    const std::string folder = UserDataFolder();
    profile_->SetDefaultPath(DefaultTemplatePath());
    const std::string id = CurrentProfileId();
    if (!id.empty())
        profile_->SetProfilePath(folder + id +
                                 std::string(profile::ProfileList::kProfileExtension));
    profile_->SetLightLibraryPath(folder + lightControlName_ + kLightLibraryExtension);
}

int CLightingBlockDevice::LoadProfile() {
    BindProfileFiles();
    if (profile_->GetProfilePath().empty()) {
        os::DebugOutput(std::string(GetClass()) + ": no profile to load\n");
        return 0;
    }
    profile_->LoadSection(profile_->GetProfilePath());
    profile_->LoadLightLibrary(profile_->GetLightLibraryPath());
    LoadLightingFromProfile();
    return 1;
}

void CLightingBlockDevice::ReloadProfile() {
    LoadProfile();
    RefreshPage();
}

std::string CLightingBlockDevice::GetProfileName() {
    return profile_->GetProfileName();
}

void CLightingBlockDevice::SaveProfile() {
    if (profile_->GetProfilePath().empty()) return;
    if (!profile_->Save())
        os::DebugOutput(std::string(GetClass()) + ": the profile " + profile_->GetProfilePath() +
                        " was not saved\n");
}

int CLightingBlockDevice::LoadLightingFromProfile() {
    const profile::LightingRecord record = profile_->ReadLightInfo();
    CQuendalUSBDevice::SetLightingRecord(record);
    ApplyLightingRecord(block_, record);
    SetAreaEffects(profile_->ReadEffectFrames());
    return 1;
}

void CLightingBlockDevice::SetLightingRecord(const profile::LightingRecord& record) {
    CQuendalUSBDevice::SetLightingRecord(record);
    profile_->WriteLightInfo(record);
}

// ---- Catalogue and page ----

void CLightingBlockDevice::SetLightVariant(int variant) {
    if (variant != lightVariant_) catalogueLoaded_ = false;
    CQuendalUSBDevice::SetLightVariant(variant);
}

void CLightingBlockDevice::LoadLightingCatalogue() {
    const LightModeList modes =
        ReadLightCatalogue(os::DefaultDataFolder() + kLightCatalogueFile, lightVariant_);
    lightModeNames_ = modes.names;
    lightModeVisible_ = modes.visible;
    lightModeValues_ = modes.values;
    catalogueLoaded_ = true;
}

void CLightingBlockDevice::RefreshPage() {
    if (!catalogueLoaded_) LoadLightingCatalogue();
    ILightingView* view = LightingView();
    if (view == nullptr) return;
    view->SetModeList(lightModeNames_, lightModeVisible_, kMaxLevel, kMaxLevel);
    view->ShowLighting(GetLightingRecord());
    Invalidate();
}

bool CLightingBlockDevice::BuildPage() {
    // The page comes from its skin file; it is whole when both panels are in it.
    return LightingView() != nullptr && ProfilePanel() != nullptr;
}

// ---- Device ----

void CLightingBlockDevice::ConnectLighting() {
    if (!catalogueLoaded_) LoadLightingCatalogue();
    if (command_.IsOpen() && command_.ReadDeviceInfo(deviceInfo_.bytes.data()) != kResultOk)
        os::DebugOutput(std::string(GetClass()) + ": the device information was not read\n");
    LoadProfile();
}

void CLightingBlockDevice::OnConnected() {
    ConnectLighting();
    RefreshPage();
    StartPreviewThread();
}

void CLightingBlockDevice::SyncFromDevice() {
    SetPreviewPaused(false);
    if (!catalogueLoaded_) LoadLightingCatalogue();
    const int result = ReadLightingBlock(command_, modeCodes(), block_);
    if (result == kResultOk) {
        // What the device holds is what the page and the profile show from now on.
        profile::LightingRecord record = GetLightingRecord();
        StoreInLightingRecord(block_, record);
        SetLightingRecord(record);
        SaveProfile();
        RefreshPage();
    } else if (command_.IsOpen()) {
        os::DebugOutput(std::string(GetClass()) + ": the lighting block was not read (" +
                        std::to_string(result) + "); the page keeps what it shows\n");
    }
    if (mainWindow_ != 0)
        os::SendMessage(mainWindow_, kActiveIndexMessage, block_[LightingBlock::kActive], 0);
}

int CLightingBlockDevice::WriteDeviceSettings(int profileSlot, int, int, int, int) {
    if (!command_.IsOpen()) return kResultNothing;
    if (!catalogueLoaded_) LoadLightingCatalogue();
    // The record is what the device gets: the lighting panel and the synchronised lighting both
    // set it before they write.
    ApplyLightingRecord(block_, GetLightingRecord());
    const int result = WriteLightingBlock(command_, block_, modeCodes(), profileSlot);
    if (result != kResultOk)
        os::DebugOutput(std::string(GetClass()) + ": the lighting block was not written (" +
                        std::to_string(result) + ")\n");
    return result;
}

void CLightingBlockDevice::RefreshPowerStatus() {
    ReadAndShowPowerStatus();
}

// ---- Preview ----

CQuendalUSBDevice::PreviewStep CLightingBlockDevice::PreviewStepFor(int modeIndex) const {
    using Step = PreviewStep;
    // The preview of each light mode index; modes beyond the table play the profile's area
    // effects.
    static constexpr std::array<Step, 9> kModeSteps = {
        Step::kDeviceA,      // 0 wave (step A)
        Step::kSpectrum,     // 1
        Step::kBreathing,    // 2
        Step::kStatic,       // 3
        Step::kBlink,        // 4
        Step::kAreaEffects,  // 5 the profile's own effect
        Step::kDeviceC,      // 6 wide ripple (step C)
        Step::kDeviceB,      // 7 narrow ripple (step B)
        Step::kOff,          // 8
    };
    if (modeIndex < 0 || modeIndex >= static_cast<int>(kModeSteps.size()))
        return PreviewStep::kAreaEffects;
    return kModeSteps[static_cast<size_t>(modeIndex)];
}

void CLightingBlockDevice::RunDevicePreviewStep(int which) {
    const PreviewParams p = RecordParams();
    switch (which) {
        case 0:
            return PadStepA(preview_, previewState_, p);
        case 1:
            return PadStepB(preview_, previewState_, p);
        case 2:
            return PadStepC(preview_, previewState_, p);
        default:
            return PreviewOff();
    }
}

}  // namespace device
