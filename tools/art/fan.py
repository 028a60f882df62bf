# The fan: a drum fan with a wire cage and three blades, blowing along its
# front. It has no stand, so a stage can aim it any way (up from the floor,
# out of a wall). The origin is the middle of its back plate; "Blades"
# spins about the front axis in the loop "Spin" (0.4 s a turn) and "Wind"
# marks the middle of the cage's front, facing the way the air goes.
#
#   blender -b --factory-startup -P tools/art/fan.py [-- OUTPUT_FOLDER]

import math
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import common  # noqa: E402
import props  # noqa: E402
from common import material  # noqa: E402
from mathutils import Vector  # noqa: E402

common.reset_scene()
HOUSING = material("FanHousing", "#2FB3A6", roughness=0.6)
INNER = material("FanInner", "#1F6F68", roughness=0.8)
MOTOR = material("FanMotor", "#3A3F47", roughness=0.5, metallic=0.4)
CAGE = material("FanCage", "#D8DCE2", roughness=0.3, metallic=0.7)
BLADE = material("FanBlade", "#F6F6F6", roughness=0.6)
HUB = material("FanHub", "#D94B3D", roughness=0.5)

R = 0.42  # the drum's outer radius
DEPTH = 0.3
FRONT = -DEPTH - 0.06  # the cage's front (the fan faces -Y here)
BLADE_Y = -0.2
root = props.node("Fan")
body = common.PartMesh("Body")
# The back plate with its motor, the drum round the blades.
body.box((0, -0.02, 0), (0.5, 0.04, 0.5), MOTOR, None)
body.cylinder((0, -0.04, 0), (0, -0.14, 0), 0.13, MOTOR, None, segments=14)
props.ring(body, (0, -DEPTH / 2 - 0.04, 0), (0, 1, 0), R - 0.05, R, DEPTH, HOUSING, segments=24, inner_mat=INNER)
for a in range(0, 360, 90):  # struts from the drum to the motor
    r = math.radians(a + 45)
    body.cylinder((0.1 * math.cos(r), -0.1, 0.1 * math.sin(r)),
                  ((R - 0.05) * math.cos(r), -0.1, (R - 0.05) * math.sin(r)), 0.018, MOTOR, None, segments=6)
# The cage: rings bowing out in front and spokes from a centre badge.
for k, (rr, y) in enumerate(((R - 0.02, FRONT + 0.06), (0.27, FRONT + 0.02), (0.13, FRONT))):
    props.ring(body, (0, y, 0), (0, 1, 0), rr - 0.018, rr, 0.025, CAGE, segments=24)
for a in range(0, 360, 30):
    r = math.radians(a)
    pts = [(0.05, FRONT), (0.13, FRONT), (0.27, FRONT + 0.02), (R - 0.03, FRONT + 0.06)]
    for (r0, y0), (r1, y1) in zip(pts, pts[1:]):
        body.cylinder((r0 * math.cos(r), y0, r0 * math.sin(r)), (r1 * math.cos(r), y1, r1 * math.sin(r)),
                      0.008, CAGE, None, segments=4)
body.cylinder((0, FRONT + 0.01, 0), (0, FRONT - 0.015, 0), 0.06, HUB, None, segments=12)
props.place(body, root)

blades_node = props.node("Blades", root, (0, BLADE_Y, 0))
blades = common.PartMesh("BladeMesh")
blades.cylinder((0, 0.05, 0), (0, -0.06, 0), 0.07, HUB, None, segments=12)
for k in range(3):
    turn = common.world_rotation((0, 1, 0), 120 * k)
    blades.box(turn @ Vector((0, 0, 0.2)), (0.2, 0.02, 0.28), BLADE, None,
               rotation=turn @ common.world_rotation((0, 0, 1), 28))
props.place(blades, blades_node)
props.node("Wind", root, (0, FRONT - 0.02, 0))

clips = props.Clips()
TURN = 12  # frames a turn: 0.4 s
for frame in range(0, TURN + 1, 3):
    clips.key("Spin", blades_node, frame, rotation=(0, -360 * frame / TURN, 0), linear=True)
clips.finish()
common.export(common.output_path("Fan"))
