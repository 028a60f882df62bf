# The bar handle: a pulley block that runs on the drawn line and a crossbar
# the rider holds. The origin is where the line passes, on top of the wheel;
# the handle travels along its front (-Y here, +Z in the file). The wheel is a
# node of its own ("Wheel") so a view can spin it; the bar's grips are at
# x = +-0.2, 0.5 below the line ("GripLeft", "GripRight" mark them).
#
#   blender -b --factory-startup -P tools/art/handle_bar.py [-- OUTPUT_FOLDER]

import os
import sys

import bpy

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import common  # noqa: E402
from common import material  # noqa: E402

common.reset_scene()

BODY = material("HandleBody", "#F2BE2E", roughness=0.55)
WHEEL = material("HandleWheel", "#3A3F47", roughness=0.6)
METAL = material("HandleMetal", "#C9CED6", roughness=0.3, metallic=0.6)
GRIP = material("HandleGrip", "#D94B3D", roughness=0.85)

WHEEL_RADIUS = 0.085
WHEEL_CENTRE = (0, 0, -WHEEL_RADIUS)
BAR_Z = -0.5

root = bpy.data.objects.new("HandleBar", None)
bpy.context.scene.collection.objects.link(root)

# The wheel with its groove: two flanges and a narrower hub between them.
wheel = common.PartMesh("Wheel")
wheel.cylinder((-0.028, 0, 0), (-0.012, 0, 0), WHEEL_RADIUS + 0.012, WHEEL, None, segments=20)
wheel.cylinder((-0.012, 0, 0), (0.012, 0, 0), WHEEL_RADIUS, WHEEL, None, segments=20)
wheel.cylinder((0.012, 0, 0), (0.028, 0, 0), WHEEL_RADIUS + 0.012, WHEEL, None, segments=20)
wheel.cylinder((-0.034, 0, 0), (0.034, 0, 0), 0.018, METAL, None, segments=10)
wheel_obj = wheel.build()
wheel_obj.parent = root
wheel_obj.location = WHEEL_CENTRE

block = common.PartMesh("Block")
# Side plates around the wheel, rounded at the top.
for s in (1.0, -1.0):
    x = 0.045 * s
    block.box((x, 0, -0.115), (0.016, 0.2, 0.15), BODY, None)
    block.cylinder((x - 0.009, 0, -0.04), (x + 0.009, 0, -0.04), 0.1, BODY, None, segments=16)
    block.cylinder((x * 1.45 - 0.01, 0, -WHEEL_RADIUS), (x * 1.45 + 0.01, 0, -WHEEL_RADIUS), 0.022, METAL, None,
                   segments=10)
block.box((0, 0, -0.2), (0.1, 0.12, 0.05), BODY, None)
# The hanger: a short rod, then two arms down to the bar's ends.
block.cylinder((0, 0, -0.22), (0, 0, -0.30), 0.02, METAL, None, segments=10, smooth=True)
block.sphere((0, 0, -0.31), (0.034, 0.034, 0.034), METAL, None, segments=10, rings=6)
for s in (1.0, -1.0):
    block.cylinder((0, 0, -0.31), (0.27 * s, 0, BAR_Z), 0.016, METAL, None, segments=10, smooth=True)
block.cylinder((-0.3, 0, BAR_Z), (0.3, 0, BAR_Z), 0.022, METAL, None, segments=12, smooth=True)
for s in (1.0, -1.0):
    block.cylinder((0.11 * s, 0, BAR_Z), (0.28 * s, 0, BAR_Z), 0.03, GRIP, None, segments=12, smooth=True)
    block.sphere((0.305 * s, 0, BAR_Z), (0.03, 0.03, 0.03), GRIP, None, segments=10, rings=6)
block_obj = block.build()
block_obj.parent = root

for name, x in (("GripLeft", 0.2), ("GripRight", -0.2)):
    mark = bpy.data.objects.new(name, None)
    bpy.context.scene.collection.objects.link(mark)
    mark.parent = root
    mark.location = (x, 0, BAR_Z)

common.export(common.output_path("HandleBar"), animations=False)
