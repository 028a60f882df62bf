# The bomb: a round black bomb with a metal cap and a curling fuse, its tip
# glowing. The origin is the ground under it; "Fuse" marks the fuse's tip.
#
#   blender -b --factory-startup -P tools/art/bomb.py [-- OUTPUT_FOLDER]

import math
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import common  # noqa: E402
import props  # noqa: E402
from common import material  # noqa: E402

common.reset_scene()
BODY = material("BombBody", "#23262E", roughness=0.4, metallic=0.3)
SHINE = material("BombShine", "#5D6675", roughness=0.3)
CAP = material("BombCap", "#9AA3AE", roughness=0.35, metallic=0.6)
FUSE = material("BombFuse", "#D8B47A", roughness=0.9)
GLOW = material("BombGlow", "#FFB22E", roughness=0.5)
HOT = material("BombHot", "#FFF1A8", roughness=0.5)

R = 0.26
root = props.node("Bomb")
bomb = common.PartMesh("Body")
bomb.sphere((0, 0, R), (R, R, R), BODY, None, segments=18, rings=12)
# A highlight on the upper front, so the ball reads round at a glance.
bomb.sphere((0.09, -0.17, R + 0.12), (0.05, 0.03, 0.035), SHINE, None, segments=8, rings=6,
            rotation=common.world_rotation((0, 1, 0), -30))
top = 2 * R
bomb.cylinder((0, 0, top - 0.03), (0, 0, top + 0.05), 0.075, CAP, None, segments=12)
bomb.cylinder((0, 0, top + 0.05), (0, 0, top + 0.065), 0.06, CAP, None, segments=12)
# The fuse: a curl of short segments up and to one side.
points = []
for i in range(7):
    t = i / 6
    points.append((0.14 * math.sin(t * 2.2), 0.02 * t, top + 0.06 + 0.2 * t - 0.06 * t * t))
for a, b in zip(points, points[1:]):
    bomb.cylinder(a, b, 0.018, FUSE, None, segments=6)
    bomb.sphere(b, (0.018, 0.018, 0.018), FUSE, None, segments=6, rings=4)
tip = points[-1]
bomb.sphere(tip, (0.045, 0.045, 0.045), GLOW, None, segments=8, rings=6)
bomb.sphere(tip, (0.028, 0.028, 0.028), HOT, None, segments=8, rings=6)
for k in range(5):
    a = 2 * math.pi * k / 5
    d = (math.cos(a) * 0.075, -0.01, math.sin(a) * 0.075)
    bomb.cylinder(tip, (tip[0] + d[0], tip[1] + d[1], tip[2] + d[2]), 0.012, HOT, None, segments=4, radius2=0.001)
props.place(bomb, root)
props.node("Fuse", root, tip)
common.export(common.output_path("Bomb"), animations=False)
