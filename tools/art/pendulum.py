# The pendulum: a steel half-moon blade on an arm hanging down from a pivot.
# The origin is the pivot, at the top; the arm and blade hang along -Z here
# (-Y in the game), and the blade's faces look to the front and back, so it
# swings about the front axis (the game's z) in the plane the stage shows.
#
#   blender -b --factory-startup -P tools/art/pendulum.py [-- OUTPUT_FOLDER]

import math
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import common  # noqa: E402
import props  # noqa: E402
from common import material  # noqa: E402

common.reset_scene()
ARM = material("PendulumArm", "#3A3F47", roughness=0.5, metallic=0.4)
HUB = material("PendulumHub", "#D94B3D", roughness=0.6)
BOLT = material("PendulumBolt", "#F2BE2E", roughness=0.35, metallic=0.6)
BLADE = material("PendulumBlade", "#9AA3AE", roughness=0.3, metallic=0.7)
EDGE = material("PendulumEdge", "#EEF1F5", roughness=0.2, metallic=0.8)

ARM_LENGTH = 1.6
BLADE_R = 0.52
root = props.node("Pendulum")
pend = common.PartMesh("Body")
pend.cylinder((0, -0.09, 0), (0, 0.09, 0), 0.12, HUB, None, segments=14)
pend.cylinder((0, -0.11, 0), (0, 0.11, 0), 0.05, BOLT, None, segments=10)
pend.box((0, 0, -ARM_LENGTH / 2), (0.09, 0.08, ARM_LENGTH), ARM, None)
pend.box((0, 0, -ARM_LENGTH + 0.05), (0.22, 0.1, 0.14), ARM, None)
# The blade: a half-moon hung by its straight top edge from the arm's end,
# with a bright cutting edge standing proud of its round rim.
top_z = -ARM_LENGTH + 0.02
centre_z = top_z + BLADE_R * math.sin(math.radians(10))
outline = []
for i in range(17):
    a = math.radians(-170 + 160 * i / 16)
    outline.append((BLADE_R * math.cos(a), centre_z + BLADE_R * math.sin(a)))
props.prism(pend, outline, -0.03, 0.03, BLADE)
props.prism(pend, [(x * 1.08, centre_z + (z - centre_z) * 1.08) for x, z in outline], -0.012, 0.012, EDGE)
props.place(pend, root)
props.node("Blade", root, (0, 0, centre_z - BLADE_R * 0.8))
common.export(common.output_path("Pendulum"), animations=False)
