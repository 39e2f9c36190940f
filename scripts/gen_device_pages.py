#!/usr/bin/env python3
"""Writes the four device pages under data/skin/XML/DeviceXml/.

A page is the device model's own control tree: the device picture (the "SelectPanel") with the
key buttons "key_" N and, in the light container "tilmo_light", the LED buttons "light_" N; the
power display "device_power_Layout"; the row of function tabs; and the two tab layouts whose
pages the feature panels fill ("device_function_switch" holds "device_key_function_switch" as
its page 0, see CQuendalUSBDevice::SetFunctionTab).

The key and LED positions come from device_geometry.py, which the picture generator
(gen_device_images.py) shares, so buttons and pictures line up. Run both after changing a design
and commit what they write.
"""

import os
from xml.sax.saxutils import quoteattr

import device_geometry as g

OUT = os.path.join(g.ROOT, "data", "skin", "XML", "DeviceXml")

# Page area of the main window at 96 DPI: 1000 x 640 minus title bar, device bar, status bar
# and the area's inset.
PAGE_WIDTH, PAGE_HEIGHT = 964, 438

HEADER = """<?xml version="1.0" encoding="utf-8"?>
<!-- Written by scripts/gen_device_pages.py from scripts/device_geometry.py; edit those and run
     the script again. -->
<!-- %s -->
<Window>
  <Font id="20" name="Noto Sans" size="10"/>
  <Font id="21" name="Noto Sans" size="13"/>
  <Font id="22" name="Noto Sans" size="14" bold="true"/>
  <Font id="23" name="Noto Sans" size="12"/>
  <Font id="24" name="Noto Sans" size="8"/>
  <Font id="25" name="Noto Sans" size="7"/>
  <Style name="device_area" value="bkcolor=&quot;#C81C1F25&quot; bordercolor=&quot;#FF2C3038&quot; bordersize=&quot;1&quot; borderround=&quot;8,8&quot; inset=&quot;16,12,16,12&quot; childpadding=&quot;8&quot;"/>
  <Style name="device_area_title" value="height=&quot;22&quot; font=&quot;22&quot; textcolor=&quot;#FFE8EAED&quot;"/>
  <Style name="device_tab" value="width=&quot;100&quot; height=&quot;32&quot; font=&quot;21&quot; textcolor=&quot;#FF9AA1AC&quot; hottextcolor=&quot;#FFFFFFFF&quot; selectedtextcolor=&quot;#FFFFFFFF&quot; bkcolor=&quot;#FF1E2128&quot; hotbkcolor=&quot;#FF2A2E36&quot; selectedbkcolor=&quot;#FF2F7CF6&quot; borderround=&quot;6,6&quot;"/>
  <Style name="kb_key" value="font=&quot;20&quot; textcolor=&quot;#FFD5D9E0&quot; hottextcolor=&quot;#FFFFFFFF&quot; pushedtextcolor=&quot;#FF8FB6FF&quot; bkcolor=&quot;#F0202329&quot; hotbkcolor=&quot;#F02E333C&quot; bordercolor=&quot;#FF3A3F48&quot; bordersize=&quot;1&quot; borderround=&quot;4,4&quot; keysetimage=&quot;file='device/key_marker.png' dest='0,0,6,6'&quot;"/>
  <Style name="kb_light" value="mouse=&quot;false&quot; lightimage=&quot;file='device/key_light.png' corner='8,8,8,8'&quot;"/>
  <Style name="spot_key" value="bkcolor=&quot;#00000000&quot; hotbkcolor=&quot;#402F7CF6&quot; bordercolor=&quot;#002F7CF6&quot; borderround=&quot;6,6&quot; keysetimage=&quot;file='device/key_marker.png' dest='0,0,6,6'&quot;"/>
  <Style name="dot_light" value="mouse=&quot;false&quot; lightimage=&quot;file='device/led_light.png'&quot;"/>
"""

FOOTER = """</Window>
"""

# (option name, tab number, language id)
TABS = {
    "deng": ("deng_Op_tab", 1, "function_tab_lighting"),
    "key": ("key_Op_tab", 2, "function_tab_keys"),
    "macro": ("macro_Op_tab", 3, "function_tab_macro"),
    "system": ("system_Op_tab", 4, "function_tab_system"),
    "cursor": ("cursor_Op_tab", 5, "function_tab_cursor"),
    "voice": ("6533_voice_Op_tab", 6, "function_tab_voice"),
    "magic": ("magic_Op_tab", 7, "function_tab_magic"),
    "virtual": ("Virtual7.1_Op_tab", 8, "function_tab_virtual71"),
    "otherset": ("otherset_Op_tab", 9, "function_tab_otherset"),
}

# The areas the feature panels fill: (name, language id of the heading). The area of a tab
# that a device does not have stays in the tab layout, empty and never shown, so that the page
# indices of both switches mean the same on every page.
AREAS = {
    "profile": ("device_profile_area", "device_area_profile"),
    "deng": ("device_light_area", "function_tab_lighting"),
    "key": ("device_key_area", "function_tab_keys"),
    "macro": ("device_macro_area", "function_tab_macro"),
    "system": ("device_system_area", "function_tab_system"),
    "cursor": ("device_cursor_area", "function_tab_cursor"),
    "voice": ("device_voice_area", "function_tab_voice"),
    "magic": ("device_magic_area", "function_tab_magic"),
    "virtual": ("device_virtual71_area", "function_tab_virtual71"),
    "otherset": ("device_otherset_area", "function_tab_otherset"),
}


def attrs(**kw):
    return " ".join("%s=%s" % (k.rstrip("_").replace("__", "."), quoteattr(str(v)))
                    for k, v in kw.items())


def rect(r):
    return "%d,%d,%d,%d" % tuple(int(round(v)) for v in r)


# The panels that ship, by area: the skin file each area includes.
PANELS = {
    "profile": "XML\\CustomControlXML\\DeviceProfile.xml",
    "deng": "XML\\CustomControlXML\\LightControl.xml",
    "key": "XML\\CustomControlXML\\KeySetControl.xml",
    "macro": "XML\\CustomControlXML\\MacroControl.xml",
}


def headset_audio(indent):
    """The headset's own audio controls in its virtual 7.1 area (CQuendalDE6533Device fills
    them): the speaker volume with its level and range, mute, virtual surround, and the reason
    when the audio side could not start."""
    pad = " " * indent
    caption = ('font="23" textcolor="#FF9AA1AC" disabledtextcolor="#FF565C66" '
               'endellipsis="true"')
    check = ('height="24" font="23" textcolor="#FFD5D8DD" disabledtextcolor="#FF565C66" '
             'align="left" textpadding="24,0,0,0" endellipsis="true" '
             'normalimage="file=\'setwnd/check_off.png\' dest=\'0,3,18,21\'" '
             'hotimage="file=\'setwnd/check_off_hot.png\' dest=\'0,3,18,21\'" '
             'selectedimage="file=\'setwnd/check_on.png\' dest=\'0,3,18,21\'" '
             'disabledimage="file=\'setwnd/check_disabled.png\' dest=\'0,3,18,21\'"')
    slider = ('height="22" min="0" max="100" step="1" thumbsize="14,14" '
              'bkimage="file=\'light/slider_rail.png\' corner=\'4,0,4,0\'" '
              'foreimage="file=\'light/slider_fill.png\' corner=\'4,0,4,0\'" '
              'thumbimage="file=\'light/slider_thumb.png\'" '
              'thumbhotimage="file=\'light/slider_thumb.png\'" '
              'thumbpushedimage="file=\'light/slider_thumb.png\'"')
    lines = [
        '<VerticalLayout name="hs_audio_layout" childpadding="10">',
        '  <HorizontalLayout height="22" childpadding="8">',
        '    <Label name="hs_volume_title" width="120" %s resourcetext="true" '
        'text="headset_volume_text"/>' % caption,
        '    <Slider name="hs_volume_slider" %s/>' % slider,
        '    <Label name="hs_volume_value" width="84" align="right" font="23" '
        'textcolor="#FFE8EAED" disabledtextcolor="#FF565C66" text="--"/>',
        '  </HorizontalLayout>',
        '  <HorizontalLayout height="20" childpadding="8">',
        '    <Label name="hs_volume_range_title" width="120" %s resourcetext="true" '
        'text="headset_volume_range_text"/>' % caption,
        '    <Label name="hs_volume_range" font="23" textcolor="#FF9AA1AC" '
        'disabledtextcolor="#FF565C66" text="--"/>',
        '  </HorizontalLayout>',
        '  <Option name="hs_mute_option" %s resourcetext="true" text="headset_mute_text"/>'
        % check,
        '  <Option name="hs_surround_option" %s resourcetext="true" '
        'text="headset_surround_text"/>' % check,
        '  <Label name="hs_audio_status" height="22" font="23" textcolor="#FFFF6B6B" '
        'visible="false"/>',
        '  <Text name="hs_audio_status_detail" height="40" font="23" textcolor="#FF9AA1AC" '
        'resourcetext="true" text="headset_audio_unavailable_text" visible="false"/>',
        '  <Control/>',
        '</VerticalLayout>',
    ]
    return "".join("%s%s\n" % (pad, line) for line in lines)


# Areas whose controls the page itself holds, not a panel file.
INLINE = {
    "virtual": headset_audio,
}


def area(key, indent, used, extra="", titled=True, panels=None):
    """panels: the page's own content by area, (function of the indent, titled)."""
    name, title = AREAS[key]
    pad = " " * indent
    if used and key in PANELS:
        extra += '%s  <Include source="%s"/>\n' % (pad, PANELS[key])
    if used and panels and key in panels:
        content, titled = panels[key]
        extra += content(indent + 2)
    if used and key in INLINE:
        extra += INLINE[key](indent + 2)
    if not used:
        return '%s<VerticalLayout name="%s_unused" visible="false"/>\n' % (pad, name)
    heading = ""
    if titled:
        heading = ('%s  <Label name="%s_title" style="device_area_title" resourcetext="true" '
                   'text="%s"/>\n') % (pad, name, title)
    return ('%s<VerticalLayout name="%s" style="device_area">\n%s%s'
            '%s</VerticalLayout>\n') % (pad, name, heading, extra, pad)


def profile_area(indent, titled):
    """The profile area and its panel; where the area is short the panel goes without the
    heading."""
    return area("profile", indent, True, "", titled)


def function_switch(tabs, indent, panels=None):
    """The two tab layouts; page numbers as CQuendalUSBDevice::SetFunctionTab selects them."""
    pad = " " * indent
    kb_or_ms = "key" in tabs
    key_pages = ["deng", "macro" if "macro" in tabs else "virtual", "cursor",
                 "system" if kb_or_ms else None, "otherset"]
    fn_pages = [None, "key" if kb_or_ms else "voice",
                None if kb_or_ms else ("magic" if "magic" in tabs else "system")]
    def page(key, name, inner):
        if key is None:
            return '%s<VerticalLayout name="%s" visible="false"/>\n' % (" " * inner, name)
        return area(key, inner, key in tabs, panels=panels)

    out = '%s<TabLayout name="device_function_switch">\n' % pad
    out += '%s  <TabLayout name="device_key_function_switch">\n' % pad
    for i, key in enumerate(key_pages):
        out += page(key, "device_key_function_page_%d" % i, indent + 4)
    out += '%s  </TabLayout>\n' % pad
    for i, key in enumerate(fn_pages[1:], start=1):
        out += page(key, "device_function_page_%d" % i, indent + 2)
    out += '%s</TabLayout>\n' % pad
    return out


def tab_row(tabs, group, indent):
    pad = " " * indent
    out = '%s<HorizontalLayout name="device_function_tabs" height="32" childpadding="6">\n' % pad
    for key in tabs:
        name, _, text = TABS[key]
        sel = ' selected="true"' if key == "deng" else ""
        out += '%s  <Option name="%s" style="device_tab" group="%s" resourcetext="true" text="%s"%s/>\n' % (
            pad, name, group, text, sel)
    out += '%s  <Control/>\n%s</HorizontalLayout>\n' % (pad, pad)
    return out


def power_layout(indent, visible, column=0):
    """The power display. In a column of its own (column = its width) the whole column is the
    layout, so that the panels beside it take its room when the device has no battery."""
    pad = " " * indent
    hidden = "" if visible else ' visible="false"'
    row = ('%s<HorizontalLayout %sheight="34" bkcolor="#C81C1F25" '
           'bordercolor="#FF2C3038" bordersize="1" borderround="8,8" inset="12,0,12,0" '
           'childpadding="8"%s>\n'
           '%s  <Control width="22" height="14" padding="0,10,0,0" '
           'bkimage="file=\'power/powered.png\'"/>\n'
           '%s  <Label name="device_power_title" font="23" textcolor="#FF9AA1AC" '
           'resourcetext="true" text="device_power_title"/>\n'
           '%s</HorizontalLayout>\n')
    if not column:
        return row % (pad, 'name="device_power_Layout" ', hidden, pad, pad, pad)
    inner = pad + "  "
    return ('%s<VerticalLayout name="device_power_Layout" width="%d"%s>\n' % (pad, column, hidden) +
            row % (inner, "", "", inner, inner, inner) +
            '%s  <Control/>\n%s</VerticalLayout>\n' % (pad, pad))


def text_test(indent):
    # The pages resolve language texts by handing the id to this label and reading it back.
    return '%s<Label name="text_test" resourcetext="true" visible="false"/>\n' % (" " * indent)


def keyboard_index_comment(indent):
    """Which key each index is, for the reader of the page."""
    pad = " " * indent
    names = []
    pad_left = g.kb_rect(g.PAD, 0, 1, 1)[0]
    middle = g.kb_rect(7.5, 0, 1, 1)[0]
    for index, r, legend, shape in g.keyboard_keys():
        if r is None:
            name = "none"
        elif shape == "dial":
            name = "volume dial"
        elif legend == "":
            name = "Space"
        elif r[0] >= pad_left and legend not in ("Calc", "Vol-", "Vol+", "Mute"):
            name = "pad " + legend
        elif legend in ("Shift", "Ctrl", "Alt", "Win"):
            name = ("L" if r[0] < middle else "R") + legend
        else:
            name = legend
        names.append("%d %s" % (index, name))
    lines = [", ".join(names[i:i + 12]) for i in range(0, len(names), 12)]
    text = ("%s<!-- key_N / light_N: row N of the program key table (src/keys/assignment_tables.h), "
            "placed by its default assignment; rows that name no key stay hidden.\n" % pad)
    text += "".join("%s     %s\n" % (pad, line.replace("--", "- -")) for line in lines)
    return text.rstrip("\n") + " -->\n"


def keyboard_panel(indent):
    pad = " " * indent
    keys = g.keyboard_keys()
    out = keyboard_index_comment(indent)
    out += ('%s<SelectPanel name="SelectPanel" width="%d" height="%d" '
           'bkimage="file=\'device/keyboard.png\'">\n') % (pad, g.KB_WIDTH, g.KB_HEIGHT)
    out += ('%s  <Container name="tilmo_light" float="true" pos="0,0,%d,%d" mouse="false" '
            'mousechild="false">\n') % (pad, g.KB_WIDTH, g.KB_HEIGHT)
    for index, r, _, shape in keys:
        if r is None:
            out += '%s    <DeviceKeyButton name="light_%d" visible="false"/>\n' % (pad, index)
            continue
        # The light shines round the key cap; the dial has a ring of its own.
        light = r
        extra = ""
        if shape == "dial":
            extra = ' lightimage="file=\'device/dial_light.png\'"'
        out += '%s    <DeviceKeyButton name="light_%d" float="true" pos="%s" style="kb_light"%s/>\n' % (
            pad, index, rect(light), extra)
    out += '%s  </Container>\n' % pad
    for index, r, legend, shape in keys:
        if r is None:
            out += '%s  <DeviceKeyButton name="key_%d" visible="false"/>\n' % (pad, index)
            continue
        cap = (r[0] + 2, r[1] + 2, r[2] - 2, r[3] - 2)
        if shape == "dial":
            knob = (r[0] + 4, r[1] + 4, r[2] - 4, r[3] - 4)
            out += ('%s  <DeviceKeyButton name="key_%d" float="true" pos="%s" style="kb_key" '
                    'borderround="10,10" bkimage="file=\'device/dial.png\'"/>\n') % (
                        pad, index, rect(knob))
            continue
        # Long legends on one-unit caps take the small font, as printed key caps do.
        width = sum(2 if ord(ch) > 0x2000 else 1 for ch in legend)
        small = ""
        if r[2] - r[0] <= g.KB_UNIT and (width >= 4 or legend == "Num"):
            small = ' font="%d"' % (25 if width >= 5 else 24)
        out += '%s  <DeviceKeyButton name="key_%d" float="true" pos="%s" style="kb_key" text=%s%s/>\n' % (
            pad, index, rect(cap), quoteattr(legend), small)
    out += '%s</SelectPanel>\n' % pad
    return out


def dot_leds(leds, size, indent, width, height):
    pad = " " * indent
    out = ('%s<Container name="tilmo_light" float="true" pos="0,0,%d,%d" mouse="false" '
           'mousechild="false">\n') % (pad, width, height)
    for led in leds:
        index, x, y = led[0], led[1], led[2]
        if len(led) > 3:
            w, h = (g.PAD_LED_W, g.PAD_LED_H) if led[3] else (g.PAD_LED_H, g.PAD_LED_W)
            extra = ' lightimage="file=\'device/strip_light_%s.png\'"' % ("h" if led[3] else "v")
        else:
            w = h = size
            extra = ""
        r = (x - w / 2, y - h / 2, x + w / 2, y + h / 2)
        out += '%s  <DeviceKeyButton name="light_%d" float="true" pos="%s" style="dot_light"%s/>\n' % (
            pad, index, rect(r), extra)
    out += '%s</Container>\n' % pad
    return out


def write(name, comment, root_class, root_name, body, styles=""):
    text = HEADER % comment + styles
    text += '  <%s name="%s">\n%s  </%s>\n' % (root_class, root_name, body, root_class)
    text += FOOTER
    with open(os.path.join(OUT, name), "w", encoding="utf-8") as f:
        f.write(text)


def wide_page(picture_row_name, panel, tabs, group, battery, picture_height, contents=None):
    """Picture across the top with the power display and profile beside it; tabs; panels."""
    body = '    <VerticalLayout childpadding="10">\n'
    body += '      <HorizontalLayout name="%s" height="%d" childpadding="12">\n' % (
        picture_row_name, picture_height)
    body += panel(8)
    body += '        <VerticalLayout childpadding="8">\n'
    body += power_layout(10, battery)
    body += profile_area(10, True)
    body += '        </VerticalLayout>\n'
    body += '      </HorizontalLayout>\n'
    body += tab_row(tabs, group, 6)
    body += function_switch(tabs, 6, {k: (f, True) for k, f in (contents or {}).items()})
    body += text_test(6)
    body += '    </VerticalLayout>\n'
    return body


# The keyboard's system page: the repeat settings, which stay on the computer (the rate slider,
# the delay options with their time, a field to try them and its reset), a button to the
# system's own keyboard settings, and the three switches the keyboard keeps (Windows-key lock,
# the W flag, 6-key rollover).
KB_SYSTEM_STYLES = """  <Style name="kb_sys_caption" value="font=&quot;23&quot; textcolor=&quot;#FF9AA1AC&quot; endellipsis=&quot;true&quot;"/>
  <Style name="kb_sys_value" value="font=&quot;23&quot; textcolor=&quot;#FFE8EAED&quot; endellipsis=&quot;true&quot;"/>
  <Style name="kb_sys_slider" value="height=&quot;22&quot; min=&quot;0&quot; max=&quot;31&quot; step=&quot;1&quot; thumbsize=&quot;14,14&quot; bkimage=&quot;file='light/slider_rail.png' corner='4,0,4,0'&quot; foreimage=&quot;file='light/slider_fill.png' corner='4,0,4,0'&quot; thumbimage=&quot;file='light/slider_thumb.png'&quot; thumbhotimage=&quot;file='light/slider_thumb.png'&quot; thumbpushedimage=&quot;file='light/slider_thumb.png'&quot;"/>
  <Style name="kb_sys_radio" value="width=&quot;74&quot; font=&quot;23&quot; textcolor=&quot;#FFD5D8DD&quot; align=&quot;left&quot; textpadding=&quot;22,0,0,0&quot; endellipsis=&quot;true&quot; normalimage=&quot;file='light/radio_off.png' dest='0,3,16,19'&quot; selectedimage=&quot;file='light/radio_on.png' dest='0,3,16,19'&quot;"/>
  <Style name="kb_sys_check" value="height=&quot;22&quot; font=&quot;23&quot; textcolor=&quot;#FFD5D8DD&quot; align=&quot;left&quot; textpadding=&quot;26,0,0,0&quot; endellipsis=&quot;true&quot; normalimage=&quot;file='setwnd/check_off.png' dest='0,2,18,20'&quot; hotimage=&quot;file='setwnd/check_off_hot.png' dest='0,2,18,20'&quot; selectedimage=&quot;file='setwnd/check_on.png' dest='0,2,18,20'&quot;"/>
  <Style name="kb_sys_edit" value="font=&quot;23&quot; textcolor=&quot;#FFE8EAED&quot; bkcolor=&quot;#FF16181D&quot; bordercolor=&quot;#FF3A3F48&quot; bordersize=&quot;1&quot; borderround=&quot;4,4&quot; textpadding=&quot;8,3,8,3&quot; wantreturn=&quot;false&quot;"/>
  <Style name="kb_sys_button" value="font=&quot;23&quot; textcolor=&quot;#FFD5D8DD&quot; hottextcolor=&quot;#FFFFFFFF&quot; bkcolor=&quot;#FF30353D&quot; hotbkcolor=&quot;#FF3C424C&quot; bordercolor=&quot;#FF464C56&quot; bordersize=&quot;1&quot; borderround=&quot;4,4&quot; endellipsis=&quot;true&quot;"/>
"""


def keyboard_system(indent):
    """Two columns that fit the area's height at every DPI: the repeat settings on the left, the
    keyboard's switches and the system settings button on the right."""
    pad = " " * indent
    inner = pad + "  "
    row = '%s  <HorizontalLayout height="%d" childpadding="8">\n'
    end_row = '%s  </HorizontalLayout>\n' % inner
    caption = '%s    <Label width="120" style="kb_sys_caption" resourcetext="true" text="%s"/>\n'
    out = '%s<HorizontalLayout childpadding="24">\n' % pad
    # Left: the repeat settings.
    out += '%s  <VerticalLayout width="530" childpadding="4">\n' % pad
    out += row % (inner, 24)
    out += caption % (inner, "kb_system_repeat_rate")
    out += '%s    <Label width="40" align="right" style="kb_sys_caption" resourcetext="true" text="kb_system_slow"/>\n' % inner
    out += '%s    <Slider name="repeat_rate_slider" style="kb_sys_slider" padding="0,1,0,0"/>\n' % inner
    out += '%s    <Label width="40" style="kb_sys_caption" resourcetext="true" text="kb_system_fast"/>\n' % inner
    out += end_row
    out += row % (inner, 24)
    out += caption % (inner, "kb_system_repeat_delay")
    for n in range(4):
        out += ('%s    <Option name="repeat_delay_check_%d" style="kb_sys_radio" group="kb_repeat_delay" '
                'text="%d ms"/>\n') % (inner, n, 250 * (n + 1))
    out += end_row
    out += row % (inner, 20)
    out += '%s    <Control width="120"/>\n' % inner
    out += '%s    <Label name="repeat_delay_time_label1" style="kb_sys_value"/>\n' % inner
    out += end_row
    out += row % (inner, 26)
    out += caption % (inner, "kb_system_repeat_try")
    out += '%s    <RichEdit name="repeat_input_richedit" style="kb_sys_edit"/>\n' % inner
    out += ('%s    <Button name="reset_repeat_btn" width="80" style="kb_sys_button" resourcetext="true" '
            'text="kb_system_clear"/>\n') % inner
    out += end_row
    out += '%s  </VerticalLayout>\n' % pad
    # Right: what the keyboard keeps, and the system's own settings.
    out += '%s  <VerticalLayout childpadding="6">\n' % pad
    for name, text in (("winlockflag_option", "kb_system_win_lock"), ("wflag_option", "kb_system_w_flag"),
                       ("6flag_option", "kb_system_six_keys")):
        out += '%s    <Option name="%s" style="kb_sys_check" resourcetext="true" text="%s"/>\n' % (
            pad, name, text)
    out += '%s    <HorizontalLayout height="26">\n' % pad
    out += ('%s      <Button name="windowdeviceset_0" width="240" style="kb_sys_button" resourcetext="true" '
            'text="kb_system_open_settings"/>\n') % pad
    out += '%s    </HorizontalLayout>\n' % pad
    out += '%s  </VerticalLayout>\n' % pad
    out += '%s</HorizontalLayout>\n' % pad
    return out


def tall_page(picture_row_name, panel, tabs, group, battery, hint="", panels=None):
    """Picture on the left; power display, profile, tabs and panels on the right."""
    body = '    <HorizontalLayout childpadding="12">\n'
    body += '      <VerticalLayout name="%s" width="%d" childpadding="6">\n' % (
        picture_row_name, g.MS_WIDTH)
    body += panel(8)
    body += hint
    body += '      </VerticalLayout>\n'
    body += '      <VerticalLayout childpadding="10">\n'
    body += '        <HorizontalLayout height="96" childpadding="10">\n'
    body += profile_area(10, False)
    body += power_layout(10, battery, column=190)
    body += '        </HorizontalLayout>\n'
    body += tab_row(tabs, group, 8)
    body += function_switch(tabs, 8, panels)
    body += text_test(8)
    body += '      </VerticalLayout>\n'
    body += '    </HorizontalLayout>\n'
    return body


def picture(indent, image, width, height, content):
    """The device picture with the buttons content() writes at indent + 2."""
    pad = " " * indent
    return ('%s<SelectPanel name="SelectPanel" width="%d" height="%d" '
            'bkimage="file=\'device/%s\'">\n%s%s</SelectPanel>\n') % (
                pad, width, height, image, content(indent + 2), pad)


def mouse_panel(indent):
    def content(inner):
        pad = " " * inner
        out = dot_leds(g.mouse_leds(), g.MS_LED_SIZE, inner, g.MS_WIDTH, g.MS_HEIGHT)
        for index, (r, text) in enumerate(g.MS_KEYS):
            out += ('%s<DeviceKeyButton name="key_%d" float="true" pos="%s" style="spot_key" '
                    'resourcetext="true" tooltip="%s"/>\n') % (pad, index, rect(r), text)
        out += ('%s<DeviceKeyButton name="logo" float="true" pos="%s" mouse="false" '
                'lightimage="file=\'device/logo_light.png\'"/>\n') % (pad, rect(g.MS_LOGO))
        return out

    return picture(indent, "mouse.png", g.MS_WIDTH, g.MS_HEIGHT, content)


# ---- The mouse's settings: DPI stages, pointer values, report rate, sleep, debounce, logo ----

def style(name, **kw):
    value = " ".join('%s="%s"' % (k.rstrip("_"), v) for k, v in kw.items())
    return '  <Style name="%s" value=%s/>\n' % (name, quoteattr(value))


COMBO_ARROW = ("normalimage=\"file='setwnd/combo_arrow.png' dest='%d,5,%d,21'\" "
               "hotimage=\"file='setwnd/combo_arrow_hot.png' dest='%d,5,%d,21'\" "
               "pushedimage=\"file='setwnd/combo_arrow_hot.png' dest='%d,5,%d,21'\"")

MOUSE_STYLES = (
    style("ms_caption", font="23", textcolor="#FF9AA1AC", disabledtextcolor="#FF565C66",
          endellipsis="true") +
    style("ms_text", font="23", textcolor="#FFD5D8DD", disabledtextcolor="#FF565C66",
          endellipsis="true") +
    style("ms_check", font="23", textcolor="#FFD5D8DD", disabledtextcolor="#FF565C66",
          align="left", textpadding="24,0,0,0", endellipsis="true",
          normalimage="file='setwnd/check_off.png' dest='0,2,18,20'",
          hotimage="file='setwnd/check_off_hot.png' dest='0,2,18,20'",
          selectedimage="file='setwnd/check_on.png' dest='0,2,18,20'",
          disabledimage="file='setwnd/check_disabled.png' dest='0,2,18,20'") +
    style("ms_radio", font="23", textcolor="#FFD5D8DD", disabledtextcolor="#FF565C66",
          align="left", textpadding="22,0,0,0", endellipsis="true",
          normalimage="file='light/radio_off.png' dest='0,3,16,19'",
          selectedimage="file='light/radio_on.png' dest='0,3,16,19'") +
    style("ms_slider", height="22", thumbsize="14,14", step="1",
          bkimage="file='light/slider_rail.png' corner='4,0,4,0'",
          foreimage="file='light/slider_fill.png' corner='4,0,4,0'",
          thumbimage="file='Control/SliderBar2_Thumb.png'",
          thumbhotimage="file='Control/SliderBar2_Thumb.png'",
          thumbpushedimage="file='Control/SliderBar2_Thumb.png'") +
    style("ms_edit", width="60", font="23", textcolor="#FFE8EAED",
          disabledtextcolor="#FF565C66", bkcolor="#FF16181D", bordercolor="#FF3A3F48",
          bordersize="1", borderround="4,4", textpadding="6,0,6,0", numberonly="true",
          maxchar="5") +
    style("ms_combo", width="132", font="23", textcolor="#FFE8EAED",
          disabledtextcolor="#FF565C66", bkcolor="#FF16181D", bordercolor="#FF3A3F48",
          bordersize="1", borderround="4,4", textpadding="8,0,24,0", itemfont="23",
          itemtextpadding="10,0,10,0", itemtextcolor="#FFD5D8DD", itembkcolor="#FF1E2127",
          itemhotbkcolor="#FF262B33", itemhottextcolor="#FFFFFFFF",
          itemselectedbkcolor="#FF2F5FB3", itemselectedtextcolor="#FFFFFFFF",
          dropboxsize="0,200") +
    style("ms_subtab", width="130", height="26", font="23", textcolor="#FF9AA1AC",
          hottextcolor="#FFFFFFFF", selectedtextcolor="#FFFFFFFF", bkcolor="#FF1E2128",
          hotbkcolor="#FF2A2E36", selectedbkcolor="#FF3A4150", borderround="5,5") +
    style("ms_swatch", width="46", height="16", padding="0,4,0,0", borderround="3,3",
          bordercolor="#FF464C56", bordersize="1") +
    style("ms_button", font="23", textcolor="#FFD5D8DD", hottextcolor="#FFFFFFFF",
          bkcolor="#FF30353D", hotbkcolor="#FF3C424C", bordercolor="#FF464C56",
          bordersize="1", borderround="4,4", endellipsis="true"))

DPI_STAGES = 7
# Report rates of stages 0..4 ("polling_rate_option_" N).
REPORT_RATES = [125, 250, 500, 1000, 2000]
# Combo items: (user data, text or language id). The user data is the value stored and sent.
SLEEP_SHORT = [1, 2, 3, 5, 10]
SLEEP_LONG = [5, 10, 20, 30, 60]
DEBOUNCE_MS = [2, 4, 6, 8, 10, 12]
LOGO_MODES = [(0, "mouse_logo_mode_follow"), (1, "mouse_logo_mode_on"), (2, "mouse_logo_mode_off")]


def caption(pad, width, text, resource=True, cls="ms_caption"):
    res = ' resourcetext="true"' if resource else ""
    return '%s<Label width="%d" style="%s"%s text=%s/>\n' % (pad, width, cls, res, quoteattr(text))


def combo(pad, name, items):
    out = '%s<Combo name="%s" style="ms_combo" %s>\n' % (pad, name, COMBO_ARROW % ((112, 128) * 3))
    for value, text, resource in items:
        res = ' resourcetext="true"' if resource else ""
        out += '%s  <ListLabelElement height="28" userdata="%d"%s text=%s/>\n' % (
            pad, value, res, quoteattr(text))
    return out + '%s</Combo>\n' % pad


def minutes(values):
    return [(v, "mouse_time_min_%d" % v, True) for v in values]


def mouse_dpi(indent):
    """The DPI stages: page 0 the stages with their slider in positions, page 1 the same stages
    in DPI ("tilmo_" pair). The option row is the area's heading."""
    pad = " " * indent
    out = '%s<HorizontalLayout name="mouse_option_layout" height="26" childpadding="6">\n' % pad
    for n, text in enumerate(["mouse_dpi_stages_text", "mouse_dpi_precise_text"]):
        sel = ' selected="true"' if n == 0 else ""
        out += ('%s  <Option name="mouse_device_seting_option_%d" style="ms_subtab" '
                'group="ms_seting_option" resourcetext="true" text="%s"%s/>\n') % (pad, n, text, sel)
    out += '%s  <Control/>\n%s</HorizontalLayout>\n' % (pad, pad)
    out += '%s<TabLayout name="mouse_device_seting_layout">\n' % pad
    row = pad + "    "
    # Page 0.
    out += '%s  <VerticalLayout childpadding="4">\n' % pad
    out += '%s<HorizontalLayout height="18" childpadding="10">\n' % row
    for width, text in [(48, "mouse_dpi_active_text"), (48, "mouse_dpi_enabled_text"),
                        (40, "mouse_dpi_stage_text"), (46, "mouse_dpi_colour_text")]:
        out += caption(row + "  ", width, text)
    out += '%s  <Control/>\n' % row
    out += caption(row + "  ", 60, "DPI", False)
    out += '%s</HorizontalLayout>\n' % row
    for n in range(DPI_STAGES):
        out += '%s<HorizontalLayout height="24" childpadding="10">\n' % row
        out += ('%s  <Option name="DPI_select_check_%d" width="48" style="ms_radio" '
                'group="ms_dpi_active"/>\n') % (row, n)
        out += '%s  <Option name="DPI_enable_check_%d" width="48" style="ms_check"/>\n' % (row, n)
        out += caption(row + "  ", 40, str(n + 1), False, "ms_text")
        out += '%s  <Button name="DPI_color_option_%d" style="ms_swatch"/>\n' % (row, n)
        out += '%s  <HorizontalLayout name="DPI_layout_%d" childpadding="10">\n' % (row, n)
        out += ('%s    <Slider name="DPI_slider_%d" style="ms_slider" min="0" max="127" '
                'padding="0,1,0,0"/>\n') % (row, n)
        out += '%s    <Edit name="DPI_edit_%d" style="ms_edit"/>\n' % (row, n)
        out += '%s  </HorizontalLayout>\n%s</HorizontalLayout>\n' % (row, row)
    out += '%s  </VerticalLayout>\n' % pad
    # Page 1.
    out += '%s  <VerticalLayout childpadding="4">\n' % pad
    out += '%s<HorizontalLayout height="18" childpadding="10">\n' % row
    out += caption(row + "  ", 40, "mouse_dpi_stage_text")
    out += caption(row + "  ", 300, "mouse_dpi_precise_hint")
    out += '%s  <Control/>\n' % row
    out += caption(row + "  ", 60, "DPI", False)
    out += '%s</HorizontalLayout>\n' % row
    for n in range(DPI_STAGES):
        out += '%s<HorizontalLayout height="24" childpadding="10">\n' % row
        out += caption(row + "  ", 40, str(n + 1), False, "ms_text")
        out += ('%s  <Slider name="tilmo_DPI_slider_%d" style="ms_slider" min="0" max="12800" '
                'step="50" padding="0,1,0,0"/>\n') % (row, n)
        out += '%s  <Edit name="tilmo_DPI_edit_%d" style="ms_edit"/>\n' % (row, n)
        out += '%s</HorizontalLayout>\n' % row
    out += '%s  </VerticalLayout>\n' % pad
    return out + '%s</TabLayout>\n' % pad


def mouse_pointer(indent):
    """The pointer values the profile keeps (the desktop's own settings stay as they are)."""
    pad = " " * indent
    out = ""
    sliders = {"pointer_speed_slider": ("mouse_pointer_speed_text", 1, 20),
               "scroll_speed_slider": ("mouse_scroll_speed_text", 1, 20),
               "double_click_slider": ("mouse_double_click_text", 200, 900)}
    checks = {"pointer_speed_slider": ("pointer_precision_check", "mouse_pointer_precision_text"),
              "scroll_speed_slider": ("scrolls_page_check", "mouse_scrolls_page_text")}
    for name, (text, low, high) in sliders.items():
        out += '%s<HorizontalLayout height="24" childpadding="12">\n' % pad
        out += caption(pad + "  ", 170, text)
        out += ('%s  <Slider name="%s" style="ms_slider" min="%d" max="%d" width="300" '
                'padding="0,1,0,0"/>\n') % (pad, name, low, high)
        out += '%s  <Control/>\n%s</HorizontalLayout>\n' % (pad, pad)
        if name in checks:
            check, label = checks[name]
            out += ('%s<Option name="%s" height="24" padding="182,0,0,0" style="ms_check" '
                    'resourcetext="true" text="%s"/>\n') % (pad, check, label)
    out += '%s<Control/>\n' % pad
    out += '%s<HorizontalLayout height="28" childpadding="12">\n' % pad
    out += '%s  <Text style="ms_caption" resourcetext="true" text="mouse_pointer_note"/>\n' % pad
    out += ('%s  <Button name="windowdeviceset_1" width="190" style="ms_button" '
            'resourcetext="true" text="mouse_system_settings_text"/>\n') % pad
    return out + '%s</HorizontalLayout>\n' % pad


def mouse_otherset(indent):
    """Report rate, sleep timers, debounce and the logo LED: what the settings block carries
    besides lighting and DPI."""
    pad = " " * indent
    out = '%s<HorizontalLayout height="26" childpadding="8">\n' % pad
    out += caption(pad + "  ", 150, "mouse_report_rate_text")
    for n, rate in enumerate(REPORT_RATES):
        out += ('%s  <Option name="polling_rate_option_%d" width="84" style="ms_radio" '
                'group="ms_report_rate" text="%d Hz"/>\n') % (pad, n, rate)
    out += '%s  <Control/>\n%s</HorizontalLayout>\n' % (pad, pad)
    rows = [[("ble_sleep1_combo", "mouse_ble_sleep1_text", minutes(SLEEP_SHORT)),
             ("ble_sleep2_combo", "mouse_ble_sleep2_text", minutes(SLEEP_LONG))],
            [("device_sleep1_combo", "mouse_device_sleep1_text", minutes(SLEEP_SHORT)),
             ("device_sleep2_combo", "mouse_device_sleep2_text", minutes(SLEEP_LONG))],
            [("Anti_Shake_combo_timeSelect", "mouse_debounce_text",
              [(v, "%d ms" % v, False) for v in DEBOUNCE_MS]),
             ("logo_led_mode_combo", "mouse_logo_mode_text",
              [(v, t, True) for v, t in LOGO_MODES])]]
    for r in rows:
        out += '%s<HorizontalLayout height="26" childpadding="8">\n' % pad
        for i, (name, text, items) in enumerate(r):
            if i:
                out += '%s  <Control width="24"/>\n' % pad
            out += caption(pad + "  ", 150, text)
            out += combo(pad + "  ", name, items)
        out += '%s  <Control/>\n%s</HorizontalLayout>\n' % (pad, pad)
    return out


# The mouse page's own content by area, and whether the area keeps its heading.
MOUSE_PANELS = {
    "system": (mouse_dpi, False),
    "cursor": (mouse_pointer, True),
    "otherset": (mouse_otherset, True),
}


def pad_panel(indent):
    return picture(indent, "mousepad.png", g.PAD_WIDTH, g.PAD_HEIGHT,
                   lambda inner: dot_leds(g.pad_leds(), 0, inner, g.PAD_WIDTH, g.PAD_HEIGHT))


def headset_panel(indent):
    return picture(indent, "headset.png", g.HS_WIDTH, g.HS_HEIGHT,
                   lambda inner: dot_leds(g.headset_leds(), g.HS_LED_SIZE, inner, g.HS_WIDTH,
                                          g.HS_HEIGHT))


def main():
    os.makedirs(OUT, exist_ok=True)
    write("keyboarddevice_7322.xml",
          "The keyboard page: a full-size board of 170 program keys (key_N) and their lights "
          "(light_N).",
          "QuendalKeyboardDevice", "keyboarddevice_7322_page",
          wide_page("keyboard_device_key_light", keyboard_panel,
                    ["deng", "key", "macro", "system"], "kb_function_tab", True, g.KB_HEIGHT,
                    {"system": keyboard_system}),
          KB_SYSTEM_STYLES)
    hint = ('        <Text name="device_tishi_info" height="24" align="center" font="23" '
            'textcolor="#FF9AA1AC" resourcetext="true" text="device_tishi_info_text"/>\n')
    write("mousedevice.xml",
          "The mouse page: 11 buttons (key_N) and 15 LEDs (light_N) on the mouse seen from above.",
          "QuendalMouseDevice", "mousedevice_page",
          tall_page("mouse_device_key_light", mouse_panel,
                    ["deng", "key", "macro", "system", "cursor", "otherset"], "ms_function_tab",
                    True, hint, MOUSE_PANELS),
          MOUSE_STYLES)
    write("mousepaddevice.xml",
          "The mouse pad page: the pad's light strip of 15 LEDs (light_N).",
          "QuendalMousePadDevice", "mousepaddevice_page",
          wide_page("mousepad_device_key_light", pad_panel, ["deng"], "pad_function_tab", False,
                    g.PAD_HEIGHT))
    write("de6533device.xml",
          "The headset page: 13 LEDs (light_N) around the two ear cups.",
          "QuendalDE6533Device", "de6533device_page",
          tall_page("de6533_device_key_light", headset_panel,
                    ["deng", "voice", "magic", "virtual"], "hs_function_tab", False))


if __name__ == "__main__":
    main()
