# The stove: a cream cooker 1 unit wide with two gas burners on a dark hob,
# knobs and an oven door at the front. The origin is the ground under its
# middle; "Fire" sits on the hob between the burners, where the flames go.
#
#   blender -b --factory-startup -P tools/art/stove.py [-- OUTPUT_FOLDER]

import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import common  # noqa: E402
import props  # noqa: E402
from common import material  # noqa: E402

common.reset_scene()
BODY = material("StoveBody", "#EDE6D6", roughness=0.6)
TRIM = material("StoveTrim", "#C9CED6", roughness=0.3, metallic=0.6)
HOB = material("StoveHob", "#2E323A", roughness=0.5)
BURNER = material("StoveBurner", "#5A606B", roughness=0.4, metallic=0.5)
RING = material("StoveRing", "#D9542F", roughness=0.5)
GLASS = material("StoveGlass", "#23262E", roughness=0.2)
KNOB = material("StoveKnob", "#D94B3D", roughness=0.6)

W, D, H = 1.0, 0.6, 0.62
HOB_Z = H + 0.04
BURNERS = (-0.24, 0.24)
root = props.node("Stove")
stove = common.PartMesh("Body")
stove.box((0, 0, 0.03), (W - 0.04, D - 0.04, 0.06), HOB, None)  # the plinth
stove.box((0, 0, 0.06 + (H - 0.06) / 2), (W, D, H - 0.06), BODY, None)
stove.box((0, 0, H + 0.02), (W + 0.02, D + 0.02, 0.04), HOB, None)
# A back panel with the knobs' row.
stove.box((0, D / 2 - 0.04, H + 0.12), (W, 0.08, 0.2), BODY, None)
stove.box((0, D / 2 - 0.081, H + 0.12), (W - 0.1, 0.002, 0.12), TRIM, None)
# The oven door: a window framed in trim, and its bar handle.
front = -D / 2
stove.box((0, front - 0.01, 0.3), (W - 0.16, 0.02, 0.38), TRIM, None)
stove.box((0, front - 0.02, 0.29), (W - 0.3, 0.01, 0.22), GLASS, None)
stove.cylinder((-0.3, front - 0.07, 0.52), (0.3, front - 0.07, 0.52), 0.018, TRIM, None, segments=8)
for x in (-0.3, 0.3):
    stove.cylinder((x, front - 0.07, 0.52), (x, front, 0.52), 0.014, TRIM, None, segments=6)
for x in (-0.36, -0.12, 0.12, 0.36):
    stove.cylinder((x, front, H - 0.05), (x, front - 0.05, H - 0.05), 0.04, KNOB, None, segments=10)
    stove.box((x, front - 0.052, H - 0.04), (0.012, 0.006, 0.04), TRIM, None)
# Burners: a base, a red-hot ring and a grate of four bars.
for x in BURNERS:
    stove.cylinder((x, 0, H + 0.04), (x, 0, HOB_Z + 0.02), 0.15, BURNER, None, segments=16)
    stove.cylinder((x, 0, HOB_Z + 0.02), (x, 0, HOB_Z + 0.035), 0.1, RING, None, segments=16)
    stove.cylinder((x, 0, HOB_Z + 0.035), (x, 0, HOB_Z + 0.05), 0.05, BURNER, None, segments=10)
    for a in (0, 90):
        size = (0.36, 0.025, 0.025) if a == 0 else (0.025, 0.36, 0.025)
        stove.box((x, 0, HOB_Z + 0.06), size, HOB, None)
props.place(stove, root)
props.node("Fire", root, (0, 0, HOB_Z + 0.06))
common.export(common.output_path("Stove"), animations=False)
