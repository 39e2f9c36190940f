// A sound card in software for the headset audio tests: an ALSA control plugin (type
// "brasvik_test") whose controls are what a USB headset's sound card offers, with dB scales:
//
//   "PCM Playback Volume"   2 channels, 0..100, -40.00 dB .. 0.00 dB in 0.40 dB steps
//   "PCM Playback Switch"   2 channels
//   "Mic Capture Volume"    1 channel, 0..64, -16.00 dB .. +16.00 dB in 0.50 dB steps
//   "Mic Capture Switch"    1 channel
//   "Mic Playback Volume"   1 channel, 0..32, -32.00 dB .. 0.00 dB in 1.00 dB steps (sidetone)
//   "Mic Playback Switch"   1 channel
//
// The values live as long as the control handle. A test points ALSA at a configuration of its
// own that names this library (see headset_audio_test.cpp); nothing here touches a real card.
// Built as a loadable module beside the test binaries, never linked into the program.

#include <alsa/asoundlib.h>
#include <alsa/control_external.h>
#include <sys/eventfd.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstring>
#include <new>

namespace {

struct Control {
    const char* name;
    bool isSwitch;
    unsigned channels;
    long max;
    int minCentiDb;   // the dB scale of a volume
    int stepCentiDb;  //
    std::array<long, 2> values;
};

struct Card {
    snd_ctl_ext_t ext{};
    std::array<Control, 6> controls{{
        {"PCM Playback Volume", false, 2, 100, -4000, 40, {50, 50}},
        {"PCM Playback Switch", true, 2, 1, 0, 0, {1, 1}},
        {"Mic Capture Volume", false, 1, 64, -1600, 50, {32, 32}},
        {"Mic Capture Switch", true, 1, 1, 0, 0, {1, 1}},
        {"Mic Playback Volume", false, 1, 32, -3200, 100, {16, 16}},
        {"Mic Playback Switch", true, 1, 1, 0, 0, {0, 0}},
    }};
};

Card* CardOf(snd_ctl_ext_t* ext) {
    return static_cast<Card*>(ext->private_data);
}

Control* ControlOf(snd_ctl_ext_t* ext, snd_ctl_ext_key_t key) {
    Card* card = CardOf(ext);
    return key < card->controls.size() ? &card->controls[key] : nullptr;
}

void Close(snd_ctl_ext_t* ext) {
    Card* card = CardOf(ext);
    if (card->ext.poll_fd >= 0) ::close(card->ext.poll_fd);
    delete card;
}

int ElemCount(snd_ctl_ext_t* ext) {
    return static_cast<int>(CardOf(ext)->controls.size());
}

int ElemList(snd_ctl_ext_t* ext, unsigned int offset, snd_ctl_elem_id_t* id) {
    Card* card = CardOf(ext);
    if (offset >= card->controls.size()) return -EINVAL;
    snd_ctl_elem_id_set_interface(id, SND_CTL_ELEM_IFACE_MIXER);
    snd_ctl_elem_id_set_name(id, card->controls[offset].name);
    return 0;
}

snd_ctl_ext_key_t FindElem(snd_ctl_ext_t* ext, const snd_ctl_elem_id_t* id) {
    const char* name = snd_ctl_elem_id_get_name(id);
    Card* card = CardOf(ext);
    for (size_t i = 0; i < card->controls.size(); ++i)
        if (std::strcmp(card->controls[i].name, name) == 0) return i;
    return SND_CTL_EXT_KEY_NOT_FOUND;
}

int GetAttribute(snd_ctl_ext_t* ext, snd_ctl_ext_key_t key, int* type, unsigned int* acc,
                 unsigned int* count) {
    const Control* c = ControlOf(ext, key);
    if (c == nullptr) return -EINVAL;
    *type = c->isSwitch ? SND_CTL_ELEM_TYPE_BOOLEAN : SND_CTL_ELEM_TYPE_INTEGER;
    *acc = SND_CTL_EXT_ACCESS_READWRITE;
    if (!c->isSwitch) *acc |= SND_CTL_EXT_ACCESS_TLV_READ | SND_CTL_EXT_ACCESS_TLV_CALLBACK;
    *count = c->channels;
    return 0;
}

int GetIntegerInfo(snd_ctl_ext_t* ext, snd_ctl_ext_key_t key, long* imin, long* imax, long* istep) {
    const Control* c = ControlOf(ext, key);
    if (c == nullptr) return -EINVAL;
    *imin = 0;
    *imax = c->max;
    *istep = 1;
    return 0;
}

int ReadInteger(snd_ctl_ext_t* ext, snd_ctl_ext_key_t key, long* value) {
    const Control* c = ControlOf(ext, key);
    if (c == nullptr) return -EINVAL;
    for (unsigned i = 0; i < c->channels; ++i) value[i] = c->values[i];
    return 0;
}

int WriteInteger(snd_ctl_ext_t* ext, snd_ctl_ext_key_t key, long* value) {
    Control* c = ControlOf(ext, key);
    if (c == nullptr) return -EINVAL;
    bool changed = false;
    for (unsigned i = 0; i < c->channels; ++i) {
        if (value[i] < 0 || value[i] > c->max) return -EINVAL;
        changed = changed || c->values[i] != value[i];
        c->values[i] = value[i];
    }
    return changed ? 1 : 0;
}

int ReadEvent(snd_ctl_ext_t*, snd_ctl_elem_id_t*, unsigned int*) {
    return -EAGAIN;  // nothing changes behind the test's back
}

void SubscribeEvents(snd_ctl_ext_t*, int) {}

int Tlv(snd_ctl_ext_t* ext, snd_ctl_ext_key_t key, int opFlag, unsigned int, unsigned int* tlv,
        unsigned int tlvSize) {
    const Control* c = ControlOf(ext, key);
    if (c == nullptr || c->isSwitch || opFlag != 0) return -ENXIO;
    if (tlvSize < 4 * sizeof(unsigned int)) return -ENOMEM;
    tlv[0] = SND_CTL_TLVT_DB_SCALE;
    tlv[1] = 2 * sizeof(unsigned int);
    tlv[2] = static_cast<unsigned int>(c->minCentiDb);
    tlv[3] = static_cast<unsigned int>(c->stepCentiDb);
    return 0;
}

snd_ctl_ext_callback_t MakeCallbacks() {
    snd_ctl_ext_callback_t cb{};  // what a card without them leaves out stays null
    cb.close = Close;
    cb.elem_count = ElemCount;
    cb.elem_list = ElemList;
    cb.find_elem = FindElem;
    cb.get_attribute = GetAttribute;
    cb.get_integer_info = GetIntegerInfo;
    cb.read_integer = ReadInteger;
    cb.write_integer = WriteInteger;
    cb.subscribe_events = SubscribeEvents;
    cb.read_event = ReadEvent;
    return cb;
}

const snd_ctl_ext_callback_t kCallbacks = MakeCallbacks();

}  // namespace

extern "C" SND_CTL_PLUGIN_DEFINE_FUNC(brasvik_test) {
    (void)root;
    (void)conf;
    Card* card = new (std::nothrow) Card;
    if (card == nullptr) return -ENOMEM;
    snd_ctl_ext_t& ext = card->ext;
    ext.version = SND_CTL_EXT_VERSION;
    ext.card_idx = 0;
    std::strncpy(ext.id, "BrasvikTest", sizeof ext.id - 1);
    std::strncpy(ext.driver, "brasvik-test", sizeof ext.driver - 1);
    std::strncpy(ext.name, "Headset test card", sizeof ext.name - 1);
    std::strncpy(ext.longname, "Software headset card of the tests", sizeof ext.longname - 1);
    std::strncpy(ext.mixername, "Brasvik test mixer", sizeof ext.mixername - 1);
    ext.poll_fd = eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC);
    ext.callback = &kCallbacks;
    ext.private_data = card;
    ext.tlv.c = Tlv;
    const int err = snd_ctl_ext_create(&ext, name, mode);
    if (err < 0) {
        if (ext.poll_fd >= 0) ::close(ext.poll_fd);
        delete card;
        return err;
    }
    *handlep = ext.handle;
    return 0;
}

extern "C" {
SND_CTL_PLUGIN_SYMBOL(brasvik_test)
}
