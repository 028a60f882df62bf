# Spikes: a strip 1 unit long (x) of two rows of steel spikes on a plate,
# made to tile end to end. The origin is the middle of the plate's underside.
#
#   blender -b --factory-startup -P tools/art/spikes.py [-- OUTPUT_FOLDER]

import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import common  # noqa: E402
import props  # noqa: E402
from common import material  # noqa: E402

common.reset_scene()
PLATE = material("SpikesPlate", "#4A505C", roughness=0.7)
STEEL = material("SpikesSteel", "#D8DCE2", roughness=0.3, metallic=0.7)
BASE = material("SpikesBase", "#8A939F", roughness=0.5, metallic=0.5)

LENGTH, DEPTH, PLATE_H, SPIKE_H, COUNT = 1.0, 0.6, 0.08, 0.34, 5
root = props.node("Spikes")
strip = common.PartMesh("Strip")
strip.box((0, 0, PLATE_H / 2), (LENGTH, DEPTH, PLATE_H), PLATE, None)
step = LENGTH / COUNT
for row, y in enumerate((-0.15, 0.15)):
    for i in range(COUNT):
        x = -LENGTH / 2 + step * (i + 0.5)
        h = SPIKE_H * (1.0 if row == 0 else 0.85)
        strip.cylinder((x, y, PLATE_H), (x, y, PLATE_H + 0.03), 0.075, BASE, None, segments=8)
        strip.cylinder((x, y, PLATE_H + 0.03), (x, y, PLATE_H + h), 0.07, STEEL, None, segments=8, radius2=0.002)
props.place(strip, root)
common.export(common.output_path("Spikes"), animations=False)
