#!/usr/bin/env python3
"""Writes the factory shoot (recoil) presets DefaultData/ShootData_0..3.Shoot.

Each preset is a macro document whose "Events" hold 30 bullets of six events: the left button
down and up, then a horizontal and a vertical move ("Action" "down" left / up, "up" right / down;
"Button" the distance), then the two moves' ends. The four guns differ in fire rate and in how
hard and which way they climb. Run it again after changing a preset and commit the files.
"""

import json
import os

OUT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "data", "DefaultData")
BULLETS = 30

# (delay between shots in ms, vertical pull of the first and the last bullet, sideways sway)
GUNS = [(100, 6, 2, 1), (90, 7, 3, 2), (120, 9, 4, 1), (70, 4, 1, 2)]


def bullet(delay, dx, dy):
    left = dx < 0
    return [
        {"Action": "down", "Button": 1, "Delay": 10, "Type": 1},
        {"Action": "up", "Button": 1, "Delay": 0, "Type": 1},
        {"Action": "down" if left else "up", "Button": abs(dx), "Delay": 5, "Type": 4},
        # The pull goes down: "up" on the vertical axis.
        {"Action": "up", "Button": dy, "Delay": delay, "Type": 5},
        {"Action": "down" if left else "up", "Button": 0, "Delay": 0, "Type": 4},
        {"Action": "up", "Button": 0, "Delay": 0, "Type": 5},
    ]


def main():
    for gun, (delay, first, last, sway) in enumerate(GUNS):
        events = []
        for b in range(BULLETS):
            dy = round(first + (last - first) * b / (BULLETS - 1))
            dx = sway * (1 if (b // 5) % 2 else -1) if b >= 5 else 0
            events += bullet(delay, dx, dy)
        path = os.path.join(OUT, "ShootData_%d.Shoot" % gun)
        with open(path, "w", encoding="utf-8") as f:
            json.dump({"Events": events}, f, indent=3)
            f.write("\n")
    print("wrote", len(GUNS), "shoot presets into", os.path.relpath(OUT))


if __name__ == "__main__":
    main()
