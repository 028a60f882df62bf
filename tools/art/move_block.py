# The moving block: a heavy steel cube of 1 unit with yellow and black
# hazard stripes round its sides, bolted corner plates and a warning lamp
# on top. The origin is its centre.
#
#   blender -b --factory-startup -P tools/art/move_block.py [-- OUTPUT_FOLDER]

import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import common  # noqa: E402
import props  # noqa: E402
from common import material  # noqa: E402

common.reset_scene()
STEEL = material("BlockSteel", "#4A505C", roughness=0.6, metallic=0.3)
EDGE = material("BlockEdge", "#2E323A", roughness=0.6, metallic=0.3)
YELLOW = material("BlockYellow", "#F2C52E", roughness=0.7)
BLACK = material("BlockBlack", "#1E2026", roughness=0.8)
BOLT = material("BlockBolt", "#C9CED6", roughness=0.3, metallic=0.7)

S = 1.0
H = S / 2
root = props.node("MoveBlock")
block = common.PartMesh("Block")
block.box((0, 0, 0), (S - 0.06, S - 0.06, S - 0.06), STEEL, None)
# Edge beams on all twelve edges.
for a in (-1, 1):
    for b in (-1, 1):
        block.box((a * (H - 0.04), b * (H - 0.04), 0), (0.08, 0.08, S), EDGE, None)
        block.box((a * (H - 0.04), 0, b * (H - 0.04)), (0.08, S, 0.08), EDGE, None)
        block.box((0, a * (H - 0.04), b * (H - 0.04)), (S, 0.08, 0.08), EDGE, None)
# Stripes round the four sides, two bands.
face_out = H - 0.028
for z in (0.2, -0.2):
    for origin, u in (((0, -face_out, z), (1, 0, 0)), ((0, face_out, z), (-1, 0, 0)),
                      ((face_out, 0, z), (0, 1, 0)), ((-face_out, 0, z), (0, -1, 0))):
        props.stripes(block, origin, u, (0, 0, 1), S - 0.16, 0.2, 6, [YELLOW, BLACK])
# Bolts in the middle of each side.
for d in ((0, -1, 0), (0, 1, 0), (1, 0, 0), (-1, 0, 0)):
    for k in (-0.25, 0.25):
        if d[0] == 0:
            c = (k, d[1] * (H - 0.02), 0)
        else:
            c = (d[0] * (H - 0.02), k, 0)
        tip = tuple(c[i] + d[i] * 0.03 for i in range(3))
        block.cylinder(c, tip, 0.035, BOLT, None, segments=8)
# A warning lamp on top.
block.cylinder((0, 0, H - 0.03), (0, 0, H + 0.03), 0.12, EDGE, None, segments=12)
block.sphere((0, 0, H + 0.03), (0.09, 0.09, 0.08), material("BlockLamp", "#FF5A3C", roughness=0.4), None,
             segments=12, rings=6, keep=lambda co: co.z >= H + 0.029)
props.place(block, root)
common.export(common.output_path("MoveBlock"), animations=False)
