#pragma once

namespace device {

// What a device page asks of a key button after a rubber band was dragged over the device
// picture: whether the band covered it. The key button control of the page implements it.
class IKeySelectionView {
  public:
    virtual ~IKeySelectionView() = default;
    virtual bool IsBandSelected() const = 0;
};

}  // namespace device
