#include "device/mouse/mouse_memory_images.h"

#include <algorithm>
#include <filesystem>

#include "device/mouse/mouse_log.h"
#include "profile/json_file.h"

namespace device::mouse {

std::vector<std::string> MacroIdsOfSlots(const profile::MacroStore& store,
                                         const std::vector<int>& slots) {
    std::vector<std::string> ids;
    for (int macro : slots) {
        if (macro < 0 || macro >= store.Count()) {
            LogMouseProblem(nullptr, "macro " + std::to_string(macro) + " is not in the list");
            continue;
        }
        ids.push_back(store.List()[static_cast<size_t>(macro)].id);
    }
    return ids;
}

MemoryImage MacroImage(const profile::MacroStore& store, const std::vector<std::string>& ids,
                       const DeviceInfoBlock& info) {
    std::vector<std::vector<ImageEvent>> entries;
    entries.reserve(ids.size());
    const std::vector<profile::MacroStore::Entry>& list = store.List();
    for (const std::string& id : ids) {
        const auto found =
            std::find_if(list.begin(), list.end(), [&](const auto& e) { return e.id == id; });
        if (found == list.end()) {
            LogMouseProblem(nullptr, "macro " + id + " is not in the list; its slot stays empty");
            entries.emplace_back();
            continue;
        }
        const int index = static_cast<int>(found - list.begin());
        entries.push_back(ImageEventsOf(store.LoadEvents(index), found->name));
    }
    return BuildMemoryImage(entries, {.capacity = MacroCapacity(info)});
}

MemoryImage ShootImage(const std::string& userFolder, const std::string& defaultFolder) {
    profile::JsonFile file;
    std::vector<std::vector<ImageEvent>> entries;
    for (int preset = 0; preset < kShootEntryCount; ++preset) {
        const std::string name = ShootFileName(preset);
        std::string path = userFolder + name;
        Json::Value doc = std::filesystem::exists(path) ? file.Read(path) : Json::Value();
        if (!doc.isObject()) {
            path = defaultFolder + name;
            doc = file.Read(path);
        }
        if (!doc.isObject()) LogMouseProblem(nullptr, "no shoot file " + name + "; it stays empty");
        entries.push_back(ImageEventsOf(profile::MacroStore::EventsOf(doc, path), path));
    }
    // The shoot memory has no size of its own in the information block: the 16-bit fields bound
    // it.
    return BuildMemoryImage(entries, {});
}

}  // namespace device::mouse
