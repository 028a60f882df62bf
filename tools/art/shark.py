# The shark: a grey shark with a white belly that swims just under the
# water, its fin standing out above it. The origin is on the water's
# surface (the fin above, the body below) and it swims along its front.
# Nodes: "Body" (head, trunk and fins) and "Body/Tail"; the loop "Swim"
# (1.2 s) sways the body and beats the tail, bobbing a little.
#
#   blender -b --factory-startup -P tools/art/shark.py [-- OUTPUT_FOLDER]

import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import common  # noqa: E402
import props  # noqa: E402
from common import material  # noqa: E402

common.reset_scene()
SKIN = material("SharkSkin", "#6F8FA8", roughness=0.6)
BELLY = material("SharkBelly", "#EEF2F5", roughness=0.7)
FIN = material("SharkFin", "#5F7E96", roughness=0.6)
EYE = material("SharkEye", "#15171C", roughness=0.3)
MOUTH = material("SharkMouth", "#8E3A44", roughness=0.8)

ZC = -0.22  # the body's axis, under the surface
TAIL_Y = 0.36
root = props.node("Shark")
body_node = props.node("Body", root)
body = common.PartMesh("BodyMesh")
props.lathe(body, [(-0.74, 0.015, 0.015, ZC - 0.02), (-0.66, 0.09, 0.085, ZC - 0.01), (-0.5, 0.15, 0.14, ZC),
                   (-0.25, 0.19, 0.18, ZC), (0.05, 0.19, 0.18, ZC), (0.3, 0.14, 0.14, ZC),
                   (0.42, 0.1, 0.1, ZC)], SKIN, segments=14, lower_mat=BELLY, split=-0.06)
# The dorsal fin, out of the water, swept back.
fin = [(-0.16, ZC + 0.12), (0.3, ZC + 0.12), (0.2, 0.1), (0.18, 0.24), (0.24, 0.44), (0.06, 0.3),
       (-0.06, 0.14)]
props.prism(body, fin[::-1], -0.025, 0.025, FIN, side=True)
for s in (1.0, -1.0):
    # Pectoral fins, reaching down and back.
    props.prism(body, [(-0.2, ZC - 0.1), (0.02, ZC - 0.12), (0.1, ZC - 0.32)][::-1 if s > 0 else 1],
                s * 0.14, s * 0.17, FIN, side=True)
    body.sphere((0.105 * s, -0.55, ZC + 0.04), (0.022, 0.025, 0.025), EYE, None, segments=8, rings=6)
    for k in range(3):  # gills
        body.box((0.165 * s, -0.36 + 0.05 * k, ZC + 0.0), (0.01, 0.012, 0.1), FIN, None)
body.box((0, -0.6, ZC - 0.085), (0.12, 0.05, 0.012), MOUTH, None)
props.place(body, body_node)

tail_node = props.node("Tail", body_node, (0, TAIL_Y, ZC))
tail = common.PartMesh("TailMesh")
props.lathe(tail, [(-0.04, 0.115, 0.115, 0), (0.22, 0.06, 0.07, 0), (0.38, 0.03, 0.04, 0)], SKIN,
            segments=12, lower_mat=BELLY, split=-0.03)
props.prism(tail, [(0.3, 0.0), (0.48, 0.3), (0.56, 0.3), (0.47, 0.02), (0.52, -0.2), (0.44, -0.2)][::-1],
            -0.02, 0.02, FIN, side=True)
props.place(tail, tail_node)

clips = props.Clips()
FRAMES = 36
for frame in range(0, FRAMES + 1, 4):
    import math
    phase = 2 * math.pi * frame / FRAMES
    clips.key("Swim", body_node, frame, location=(0, 0, 0.025 * math.sin(2 * phase)),
              rotation=(0, 2 * math.sin(phase + 1.0), 6 * math.sin(phase)))
    clips.key("Swim", tail_node, frame, rotation=(0, 0, -22 * math.sin(phase - 1.2)))
clips.finish()
common.export(common.output_path("Shark"))
