#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "keys/language_lookup.h"

namespace device {

// What a device page needs of a key button to show an assignment: its label, and the marker of
// a key whose assignment differs from its default. The key button control implements it.
class IKeyLabel {
  public:
    virtual ~IKeyLabel() = default;
    virtual void ShowAssignmentLabel(const std::string& text, bool differsFromDefault) = 0;
    // What the button shows now (kept when an assignment has no label of its own).
    virtual std::string ShownLabel() const = 0;
};

// The texts of the language the skin has loaded.
class SkinLanguage : public keys::LanguageLookup {
  public:
    std::optional<std::string> Find(std::string_view key) const override;
};

}  // namespace device
