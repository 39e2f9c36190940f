#!/usr/bin/env python3
"""Draws the mouse page's DPI slider pictures into data/skin/Control/: the rail of the active
stage's slider and the thumbs of the active and the other stages.

Drawn like the lighting panel's slider (gen_light_images.py): the thumbs at twice their 96 DPI
size, the rail at its own size and stretched along the slider. Run it again after changing a
design and commit the PNGs.
"""

import os

from gen_light_images import disc, rail
from gen_skin_images import write_png

OUT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "data", "skin", "Control")


def main():
    os.makedirs(OUT, exist_ok=True)
    # The active stage: a lighter rail and a thumb filled with the accent colour.
    write_png(os.path.join(OUT, "SliderBar_BK1.png"), 24, 22, rail((84, 92, 106)), alpha=True)
    write_png(os.path.join(OUT, "SliderBar1_Thumb.png"), 28, 28,
              disc(28, (47, 124, 246), ring=(232, 234, 237), ring_width=3), alpha=True)
    # The other stages: a quiet thumb.
    write_png(os.path.join(OUT, "SliderBar2_Thumb.png"), 28, 28,
              disc(28, (150, 156, 166), ring=(58, 63, 72), ring_width=3), alpha=True)
    print("wrote the mouse page's pictures into", os.path.relpath(OUT))


if __name__ == "__main__":
    main()
